/*
 * Builds, multiplies and inverts the matrices that carry a point from object space to viewport
 * pixels and back, and adds a little plane geometry. Products and the simple matrices are written
 * out by hand; inverse, look-at and perspective go through GLM by way of ToGlm and FromGlm.
 * Project and Unproject use the same world * view * projection product and mirrored viewport
 * formulas, so the two must change together. Nothing here keeps state between calls.
 */
#include "platform/gfx/Maths.h"

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace platform {

namespace {

// A Matrix stored row by row for row vectors has the same sixteen floats in
// the same order as GLM's column-major matrix for column vectors: each is
// the other's transpose, which is exactly the change of convention.
glm::mat4 ToGlm(const Matrix& m) {
  glm::mat4 g;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) g[i][j] = m.m[i][j];
  }
  return g;
}

Matrix FromGlm(const glm::mat4& g) {
  Matrix m;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m.m[i][j] = g[i][j];
  }
  return m;
}

glm::vec3 ToGlm(const Vec3& v) {
  return {v.x, v.y, v.z};
}

Vec3 NaNVec3() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  return {nan, nan, nan};
}

}  // namespace

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

// Exact comparison without tolerance: a matrix holding NaN is unequal even to itself.
bool operator==(const Matrix& a, const Matrix& b) {
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (a.m[i][j] != b.m[i][j]) return false;
    }
  }
  return true;
}

Matrix MatrixIdentity() {
  return Matrix{};
}

Matrix MatrixTranslation(float x, float y, float z) {
  Matrix r;
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix MatrixScaling(float x, float y, float z) {
  Matrix r;
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

// A quarter turn (c = 0, s = 1) takes (0, 1, 0) to row 1, which is (0, 0, 1): +Y turns toward +Z.
Matrix MatrixRotationX(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r;
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

Matrix MatrixRotationZ(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

std::optional<Matrix> MatrixInverse(const Matrix& m) {
  const glm::mat4 g = ToGlm(m);
  const float det = glm::determinant(g);
  // The inverse divides by the determinant. Scaling by 0 on one axis, for instance, gives 0 and
  // ends here.
  if (det == 0.0f || !std::isfinite(det)) return std::nullopt;
  return FromGlm(glm::inverse(g));
}

Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
  return FromGlm(glm::lookAtLH(ToGlm(eye), ToGlm(at), ToGlm(up)));
}

// The ZO variant yields depth 0..1, which the minZ..maxZ mapping in Project relies on.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  return FromGlm(glm::perspectiveLH_ZO(fovY, aspect, zNear, zFar));
}

// For translations, scalings and rotations w stays 1; after a perspective projection it is the
// view depth, so a point level with the eye divides by 0.
Vec3 TransformCoord(const Vec3& v, const Matrix& m) {
  const auto& a = m.m;
  const float x = v.x * a[0][0] + v.y * a[1][0] + v.z * a[2][0] + a[3][0];
  const float y = v.x * a[0][1] + v.y * a[1][1] + v.z * a[2][1] + a[3][1];
  const float z = v.x * a[0][2] + v.y * a[1][2] + v.z * a[2][2] + a[3][2];
  const float w = v.x * a[0][3] + v.y * a[1][3] + v.z * a[2][3] + a[3][3];
  return {x / w, y / w, z / w};
}

Vec3 Project(const Vec3& v, const Viewport& viewport, const Matrix& projection, const Matrix& view,
             const Matrix& world) {
  const Vec3 ndc = TransformCoord(v, world * view * projection);
  // With an 800 x 600 viewport at the origin, ndc (0.5, 0.5) lands on x = 1.5 * 800 / 2 = 600 and
  // y = 0.5 * 600 / 2 = 150.
  return {viewport.x + (1.0f + ndc.x) * viewport.width / 2.0f,
          viewport.y + (1.0f - ndc.y) * viewport.height / 2.0f,
          viewport.minZ + ndc.z * (viewport.maxZ - viewport.minZ)};
}

Vec3 Unproject(const Vec3& v, const Viewport& viewport, const Matrix& projection,
               const Matrix& view, const Matrix& world) {
  const std::optional<Matrix> inverse = MatrixInverse(world * view * projection);
  // Each of these sizes is a divisor below.
  if (!inverse || viewport.width == 0 || viewport.height == 0 || viewport.maxZ == viewport.minZ) {
    return NaNVec3();
  }
  const Vec3 ndc{(v.x - viewport.x) * 2.0f / viewport.width - 1.0f,
                 1.0f - (v.y - viewport.y) * 2.0f / viewport.height,
                 (v.z - viewport.minZ) / (viewport.maxZ - viewport.minZ)};
  return TransformCoord(ndc, *inverse);
}

Plane PlaneFromPoints(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  const glm::vec3 a = ToGlm(p1);
  const glm::vec3 n = glm::cross(ToGlm(p2) - a, ToGlm(p3) - a);
  const float length = glm::length(n);
  // Points on one line span no plane; the all-zero plane returned makes PlaneIntersectLine answer
  // empty.
  if (length == 0.0f) return {};
  const glm::vec3 unit = n / length;
  return {unit.x, unit.y, unit.z, -glm::dot(unit, a)};
}

std::optional<Vec3> PlaneIntersectLine(const Plane& plane, const Vec3& p1, const Vec3& p2) {
  const glm::vec3 normal{plane.a, plane.b, plane.c};
  const glm::vec3 start = ToGlm(p1);
  const glm::vec3 direction = ToGlm(p2) - start;
  const float along = glm::dot(normal, direction);
  if (along == 0.0f || !std::isfinite(along)) return std::nullopt;
  // t is not limited to 0..1, so the hit may lie outside p1..p2: for the plane z = 0 and points at
  // z = 5 and z = 3, t = -5 / -2 = 2.5.
  const float t = -(glm::dot(normal, start) + plane.d) / along;
  const glm::vec3 hit = start + t * direction;
  return Vec3{hit.x, hit.y, hit.z};
}

}  // namespace platform
