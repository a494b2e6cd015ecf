/*
 * Checks the search for the eye distance at which the plane z = 0 shows the square -1..1, and the
 * conversions between world and pixel coordinates. CalibrateCamera takes a viewport and the
 * current view and projection, and returns the eye's z, the visible rectangle and the two
 * matrices. One test projects a corner again from the result; the last needs no search and uses a
 * default calibration.
 */
#include "platform/gfx/CameraCalibration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace platform {
namespace {

// The field of view is 45 degrees and the aspect 1, so the eye sees the
// square -1..1 from |z| = 1 / tan(22.5 degrees) = 2.4142; of the steps of
// 0.01 from -2, -2.41 comes closest (error 0.0017 against 0.0024 at -2.42).
TEST(CameraCalibrationTest, FindsTheEyeThatShowsTheUnitSquare) {
  for (const Viewport& viewport : {Viewport{0, 0, 800, 600, 0, 1}, Viewport{0, 0, 1024, 768, 0, 1},
                                   Viewport{0, 0, 1600, 1200, 0, 1}}) {
    const CameraCalibration c = CalibrateCamera(viewport, Matrix{}, Matrix{});
    EXPECT_NEAR(c.cameraBaseZ, -2.41f, 1e-4f) << viewport.width;
    // Positive, although the left edge lies at x = -1.
    EXPECT_EQ(c.viewLeft, 1.0f);
    EXPECT_EQ(c.viewWidth, 2.0f);
    EXPECT_EQ(c.viewTop, 1.0f);
    EXPECT_EQ(c.viewHeight, 2.0f);
  }
}

TEST(CameraCalibrationTest, TheCornerThenShowsMinusOnePlusOne) {
  const Viewport viewport{0, 0, 800, 600, 0, 1};
  const CameraCalibration c = CalibrateCamera(viewport, Matrix{}, Matrix{});
  const Matrix projection = MatrixPerspectiveFovLH(45.0f * 0.017453293005625408f, 1, 0.1f, 10);
  const Matrix view = MatrixLookAtLH({0, 0, c.cameraBaseZ}, {0, 0, 0}, {0, 1, 0});
  // Pixel (0, 0) at depths 0 and 1 gives two points on the ray through the top left corner, which
  // is then cut with the plane z = 0.
  const Vec3 a = Unproject({0, 0, 0}, viewport, projection, view, Matrix{});
  const Vec3 b = Unproject({0, 0, 1}, viewport, projection, view, Matrix{});
  const std::optional<Vec3> p = PlaneIntersectLine({0, 0, 1, 0}, a, b);
  ASSERT_TRUE(p.has_value());
  // At 2.41 the edge lies at 2.41 * tan(22.5 degrees) = 0.9983, so the tolerance has to cover the
  // search's step.
  EXPECT_NEAR(p->x, -1.0f, 0.002f);
  EXPECT_NEAR(p->y, 1.0f, 0.002f);
}

TEST(CameraCalibrationTest, KeepsTheTransformsItFound) {
  // Two different matrices, neither the identity, so a swapped or dropped one shows.
  const Matrix view = MatrixTranslation(1, 2, 3);
  const Matrix projection = MatrixScaling(2, 2, 2);
  const CameraCalibration c = CalibrateCamera(Viewport{0, 0, 800, 600, 0, 1}, view, projection);
  EXPECT_EQ(c.initialView, view);
  EXPECT_EQ(c.initialProjection, projection);
}

TEST(CameraCalibrationTest, AnEmptyViewportEndsAtTheStart) {
  const CameraCalibration c = CalibrateCamera(Viewport{0, 0, 0, 0, 0, 1}, Matrix{}, Matrix{});
  // The search finds no better fit and keeps its first value.
  EXPECT_EQ(c.cameraBaseZ, -2.0f);
}

TEST(CameraCalibrationTest, PixelConversion) {
  const CameraCalibration c;
  struct Case {
    float world;
    float pixelX;  // on an 800-pixel-wide screen
    float pixelY;  // on a 600-pixel-high screen
  };
  // Pixel y runs downwards: world 0.5 is x = (0.5 + 1) / 2 * 800 = 600 but y = (1 - 0.5) / 2 * 600
  // = 150.
  for (const Case& k : {Case{-1.0f, 0, 600}, Case{1.0f, 800, 0}, Case{0.0f, 400, 300},
                        Case{0.5f, 600, 150}, Case{-0.25f, 300, 375}}) {
    EXPECT_FLOAT_EQ(c.PixelX(k.world, 800), k.pixelX) << k.world;
    EXPECT_FLOAT_EQ(c.PixelY(k.world, 600), k.pixelY) << k.world;
    EXPECT_FLOAT_EQ(c.WorldX(k.pixelX, 800), k.world) << k.world;
    EXPECT_FLOAT_EQ(c.WorldY(k.pixelY, 600), k.world) << k.world;
  }
}

}  // namespace
}  // namespace platform
