/*
 * Converts between world points and pixels by linear scaling, and searches for the camera distance
 * that matches that scaling. Each step of the search casts a ray through the viewport's corner
 * onto the sprite plane and measures how far it lands from the wanted point. The search uses
 * matrices of its own; the transforms passed in are only recorded in the result.
 */
#include "platform/gfx/CameraCalibration.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/GraphicsDevice.h"

namespace platform {

namespace {

constexpr float kDegree = 0.017453293005625408f;
constexpr float kStartZ = -2.0f;
constexpr float kStep = 0.01f;
// 100000 steps take the eye to z = -1002; any sane viewport stops within a
// few dozen.
constexpr int kMaxSteps = 100000;

}  // namespace

float CameraCalibration::PixelX(float worldX, std::int32_t screenWidth) const {
  return (worldX + viewLeft) * static_cast<float>(screenWidth) / viewWidth;
}

float CameraCalibration::PixelY(float worldY, std::int32_t screenHeight) const {
  // World y grows upward and pixel y downward, hence the subtraction: on a screen 480 high, y = 1
  // gives 0 and y = -1 gives 480.
  return (viewTop - worldY) * static_cast<float>(screenHeight) / viewHeight;
}

float CameraCalibration::WorldX(float pixelX, std::int32_t screenWidth) const {
  // Undoes PixelX: at width 640, pixel 160 gives 160 * 2 / 640 - 1 = -0.5. The width must not be
  // zero.
  return pixelX * viewWidth / static_cast<float>(screenWidth) - viewLeft;
}

float CameraCalibration::WorldY(float pixelY, std::int32_t screenHeight) const {
  return viewTop - pixelY * viewHeight / static_cast<float>(screenHeight);
}

CameraCalibration CalibrateCamera(const Viewport& viewport, const Matrix& currentView,
                                  const Matrix& currentProjection) {
  CameraCalibration result;
  result.initialView = currentView;
  result.initialProjection = currentProjection;

  const Plane ground = PlaneFromPoints({-100, 100, 0}, {-100, -100, 0}, {100, -100, 0});
  const Matrix projection = MatrixPerspectiveFovLH(45.0f * kDegree, 1.0f, 0.1f, 10.0f);
  const Matrix world = MatrixIdentity();
  const Vec3 corner{viewport.x, viewport.y, 0.0f};

  float z = kStartZ;
  float previous = kStartZ;
  // Larger than any error expected at the start, so that the first step counts as an improvement.
  float bestDx = 1000000.0f;
  float bestDy = 1000000.0f;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Matrix view = MatrixLookAtLH({0, 0, z}, {0, 0, 0}, {0, 1, 0});
    // The corner at depths 0 and 1 gives two points on one line of sight, which is then cut with
    // the plane.
    const Vec3 near = Unproject({corner.x, corner.y, 0.0f}, viewport, projection, view, world);
    const Vec3 far = Unproject({corner.x, corner.y, 1.0f}, viewport, projection, view, world);
    const std::optional<Vec3> hit = PlaneIntersectLine(ground, near, far);
    // Without a corner point (an empty viewport) there is nothing to
    // improve on: keep what was found so far.
    if (!hit || !std::isfinite(hit->x) || !std::isfinite(hit->y)) break;
    const float dx = std::fabs(-1.0f - hit->x);
    const float dy = std::fabs(1.0f - hit->y);
    // Stops only when both axes are worse than their best. The corner shows about 0.414 times the
    // eye's distance: 0.9983 at 2.41 and 1.0024 at 2.42, so the error grows there and about -2.41
    // is kept.
    if (dx > bestDx && dy > bestDy) break;
    bestDx = std::min(bestDx, dx);
    bestDy = std::min(bestDy, dy);
    previous = z;
    z -= kStep;
  }
  // The last z that passed the test, not the one that failed it; still -2 when the first step
  // found no usable point.
  result.cameraBaseZ = previous;
  return result;
}

CameraCalibration CalibrateCamera(const GraphicsDevice& device) {
  return CalibrateCamera(device.GetViewport(), device.GetTransform(TransformKind::View),
                         device.GetTransform(TransformKind::Projection));
}

}  // namespace platform
