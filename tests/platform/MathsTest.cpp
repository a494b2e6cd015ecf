/*
 * Checks the matrix, projection and plane functions against values worked out by hand. Points are
 * row vectors, so a translation sits in a matrix's fourth row and a product applies its left
 * factor first; the projection tests chain world, view and projection in that order and then undo
 * them. Where there is no answer the functions differ: the inverse and the line's intersection
 * return an empty optional, Unproject gives NaN, and points on one line give a plane of zeros.
 */
#include "platform/gfx/Maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace platform {
namespace {

void ExpectVec(const Vec3& actual, float x, float y, float z, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, x, tolerance);
  EXPECT_NEAR(actual.y, y, tolerance);
  EXPECT_NEAR(actual.z, z, tolerance);
}

TEST(MathsTest, ProductAppliesTheLeftMatrixFirst) {
  const Matrix move = MatrixTranslation(1, 0, 0);
  const Matrix grow = MatrixScaling(2, 3, 4);
  // Moved to x = 1 and then doubled gives 2; in the other order the origin scales to itself and
  // then moves to 1.
  ExpectVec(TransformCoord({0, 0, 0}, move * grow), 2, 0, 0);
  ExpectVec(TransformCoord({0, 0, 0}, grow * move), 1, 0, 0);
  ExpectVec(TransformCoord({1, 1, 1}, grow * move), 3, 3, 4);
}

TEST(MathsTest, RotationsTurnClockwiseLookingDownTheAxis) {
  const float quarter = static_cast<float>(std::numbers::pi / 2);
  ExpectVec(TransformCoord({1, 0, 0}, MatrixRotationZ(quarter)), 0, 1, 0);
  ExpectVec(TransformCoord({0, 1, 0}, MatrixRotationX(quarter)), 0, 0, 1);
}

TEST(MathsTest, InverseUndoesAndSingularHasNone) {
  const Matrix m = MatrixScaling(2, 4, 8) * MatrixTranslation(3, -1, 5);
  const std::optional<Matrix> inverse = MatrixInverse(m);
  ASSERT_TRUE(inverse.has_value());
  // m takes (1, 2, 3) to (5, 7, 29), scaling before it moves; the inverse must undo both.
  ExpectVec(TransformCoord(TransformCoord({1, 2, 3}, m), *inverse), 1, 2, 3);
  // A scale of 0 flattens y, which nothing can bring back.
  EXPECT_FALSE(MatrixInverse(MatrixScaling(1, 0, 1)).has_value());
}

TEST(MathsTest, LookAtAlongZ) {
  // Eye at z = -5 looking at the origin: the view only moves z by 5.
  const Matrix view = MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0});
  Matrix expected = MatrixTranslation(0, 0, 5);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(view.m[i][j], expected.m[i][j], 1e-6f) << i << j;
  }
  ExpectVec(TransformCoord({1, 2, 3}, view), 1, 2, 8);
}

TEST(MathsTest, LookAtFromTheSide) {
  // Eye at x = 2 looking toward -x: forward is -x, right is +z (left-handed).
  const Matrix view = MatrixLookAtLH({2, 0, 0}, {0, 0, 0}, {0, 1, 0});
  ExpectVec(TransformCoord({0, 0, 0}, view), 0, 0, 2);
  // One step along +z in the world is one step to the right for this eye, still 2 ahead of it.
  ExpectVec(TransformCoord({0, 0, 1}, view), 1, 0, 2);
  ExpectVec(TransformCoord({1, 0, 0}, view), 0, 0, 1);
  ExpectVec(TransformCoord({0, 1, 0}, view), 0, 1, 2);
}

TEST(MathsTest, PerspectiveFovLH) {
  // 90 degrees, aspect 2, planes 1 and 3: x scale 0.5, y scale 1,
  // z' = (1.5 z - 1.5) / z.
  const Matrix p =
      MatrixPerspectiveFovLH(static_cast<float>(std::numbers::pi / 2), 2.0f, 1.0f, 3.0f);
  // The y scale is the cotangent of half the angle, 1 at 45 degrees, and the x scale is that
  // divided by the aspect.
  EXPECT_NEAR(p.m[0][0], 0.5f, 1e-6f);
  EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6f);
  EXPECT_NEAR(p.m[2][2], 1.5f, 1e-6f);
  // This 1 copies the view's z into w, by which TransformCoord then divides.
  EXPECT_NEAR(p.m[2][3], 1.0f, 1e-6f);
  EXPECT_NEAR(p.m[3][2], -1.5f, 1e-6f);
  EXPECT_NEAR(p.m[3][3], 0.0f, 1e-6f);
  // Before the division this is (1, 1, 1.5) with w = 2. The two points after it lie on the near
  // and far planes, which map to depths 0 and 1.
  ExpectVec(TransformCoord({2, 1, 2}, p), 0.5f, 0.5f, 0.75f);
  ExpectVec(TransformCoord({0, 0, 1}, p), 0, 0, 0);
  ExpectVec(TransformCoord({0, 0, 3}, p), 0, 0, 1);
}

TEST(MathsTest, ProjectAndUnproject) {
  const Matrix p =
      MatrixPerspectiveFovLH(static_cast<float>(std::numbers::pi / 2), 2.0f, 1.0f, 3.0f);
  const Matrix view = MatrixTranslation(0, 0, 1);  // the eye 1 behind the origin
  const Matrix world = MatrixTranslation(1, 0, 0);
  const Viewport viewport{10, 20, 200, 100, 0, 1};
  // (1, 1, 1) -> world (2, 1, 1) -> view (2, 1, 2) -> (0.5, 0.5, 0.75) ->
  // x = 10 + 1.5 * 100, y = 20 + 0.5 * 50.
  const Vec3 screen = Project({1, 1, 1}, viewport, p, view, world);
  // Floats near 160 lie about 1.5e-5 apart, more than the default tolerance, hence the wider one.
  ExpectVec(screen, 160, 45, 0.75f, 1e-4f);
  ExpectVec(Unproject(screen, viewport, p, view, world), 1, 1, 1, 1e-4f);
  // The viewport's depth range is honoured both ways.
  const Viewport deep{0, 0, 200, 100, 0.5f, 1.0f};
  // Depth 0.75 within the range 0.5 to 1 becomes 0.5 + 0.75 * 0.5.
  EXPECT_NEAR(Project({1, 1, 1}, deep, p, view, world).z, 0.875f, 1e-5f);
  ExpectVec(Unproject({150, 25, 0.875f}, deep, p, view, world), 1, 1, 1, 1e-4f);
}

TEST(MathsTest, UnprojectWithoutAnswerIsNaN) {
  const Matrix p = MatrixPerspectiveFovLH(1.0f, 1.0f, 0.1f, 10.0f);
  // A viewport of no width or height cannot be mapped back from.
  const Vec3 empty = Unproject({0, 0, 0}, Viewport{0, 0, 0, 0, 0, 1}, p, Matrix{}, Matrix{});
  EXPECT_TRUE(std::isnan(empty.x));
  const Vec3 singular =
      Unproject({0, 0, 0}, Viewport{0, 0, 8, 8, 0, 1}, p, MatrixScaling(0, 1, 1), Matrix{});
  // The view flattens only x, yet y is NaN too: the failure is not confined to the lost axis.
  EXPECT_TRUE(std::isnan(singular.y));
}

TEST(MathsTest, PlaneFromPoints) {
  // The order of the points sets the side the normal faces: (second - first) × (third - first) is
  // (0, 0, 40000) here, so it points to +z. Swapping two points would turn it round.
  const Plane ground = PlaneFromPoints({-100, 100, 0}, {-100, -100, 0}, {100, -100, 0});
  EXPECT_NEAR(ground.a, 0, 1e-6f);
  EXPECT_NEAR(ground.b, 0, 1e-6f);
  EXPECT_NEAR(ground.c, 1, 1e-6f);
  EXPECT_NEAR(ground.d, 0, 1e-6f);
  const Plane raised = PlaneFromPoints({0, 0, 5}, {1, 0, 5}, {0, 1, 5});
  EXPECT_NEAR(raised.c, 1, 1e-6f);
  // d is minus the normal's dot product with a point of the plane, hence -5 at height 5.
  EXPECT_NEAR(raised.d, -5, 1e-6f);
  const Plane slanted = PlaneFromPoints({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  const float third = 1.0f / std::sqrt(3.0f);
  EXPECT_NEAR(slanted.a, third, 1e-6f);
  EXPECT_NEAR(slanted.d, -third, 1e-6f);
  // Points on one line have a zero cross product and so no normal to scale to length 1.
  const Plane none = PlaneFromPoints({1, 1, 1}, {2, 2, 2}, {3, 3, 3});
  EXPECT_EQ(none.a, 0);
  EXPECT_EQ(none.c, 0);
}

TEST(MathsTest, PlaneIntersectLine) {
  const Plane z5{0, 0, 1, -5};
  std::optional<Vec3> hit = PlaneIntersectLine(z5, {1, 1, 0}, {1, 1, 10});
  ASSERT_TRUE(hit.has_value());
  ExpectVec(*hit, 1, 1, 5);
  // A line, not a segment: the plane may lie beyond both points.
  hit = PlaneIntersectLine(z5, {0, 2, 0}, {1, 2, 1});
  ASSERT_TRUE(hit.has_value());
  ExpectVec(*hit, 5, 2, 5);
  // Both points have z = 1, so the line runs parallel to the plane and never meets it.
  EXPECT_FALSE(PlaneIntersectLine(z5, {0, 0, 1}, {3, 0, 1}).has_value());
}

}  // namespace
}  // namespace platform
