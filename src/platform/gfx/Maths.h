#pragma once

// Vector and matrix maths of the renderer and the camera, in the convention
// the engine's drawing code is written in: row vectors (v' = v * M), a
// left-handed frame, depth 0..1 after projection. A Matrix is stored row by
// row, m[row][column], so m[3][0..2] is a translation. A * B applies A
// first, then B.

#include <optional>

namespace platform {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // identity
};

// ax + by + cz + d = 0, (a, b, c) of unit length when made from points.
struct Plane {
  float a = 0, b = 0, c = 0, d = 0;
};

struct Viewport {
  float x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
};

Matrix operator*(const Matrix& a, const Matrix& b);
bool operator==(const Matrix& a, const Matrix& b);

Matrix MatrixIdentity();
Matrix MatrixTranslation(float x, float y, float z);
Matrix MatrixScaling(float x, float y, float z);
// Rotations by angle radians, clockwise when looking along the axis toward
// the origin (the left-handed convention).
Matrix MatrixRotationX(float angle);
Matrix MatrixRotationZ(float angle);
// Empty when the matrix cannot be inverted.
std::optional<Matrix> MatrixInverse(const Matrix& m);

// View matrix of an eye at `eye` looking at `at`, `up` giving the up side.
Matrix MatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
// Projection with a vertical field of view (radians), aspect = width /
// height, depth 0 at the near plane and 1 at the far plane.
Matrix MatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);

// (x, y, z, 1) * m, divided by the resulting w.
Vec3 TransformCoord(const Vec3& v, const Matrix& m);

// Object space -> viewport pixels (x, y) and depth (z in minZ..maxZ):
// v * world * view * projection, then the viewport mapping (y downward).
Vec3 Project(const Vec3& v, const Viewport& viewport, const Matrix& projection, const Matrix& view,
             const Matrix& world);
// The inverse of Project; a point that cannot be unprojected (singular
// matrices, an empty viewport) comes back with NaN coordinates.
Vec3 Unproject(const Vec3& v, const Viewport& viewport, const Matrix& projection,
               const Matrix& view, const Matrix& world);

Plane PlaneFromPoints(const Vec3& p1, const Vec3& p2, const Vec3& p3);
// The point where the line through p1 and p2 meets the plane; empty when the
// line is parallel to it.
std::optional<Vec3> PlaneIntersectLine(const Plane& plane, const Vec3& p1, const Vec3& p2);

}  // namespace platform
