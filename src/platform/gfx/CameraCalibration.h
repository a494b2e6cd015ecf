#pragma once

// The camera calibration of the engine's view: sprites are drawn on the plane
// z = 0 in the world square -1..1 on both axes, seen by a perspective camera
// on the z axis looking toward +z (45 degree field of view, aspect 1, planes
// 0.1 and 10). The calibration finds the eye's z at which the viewport's
// top-left corner shows the point (-1, 1): starting at -2 and moving back
// in steps of 0.01 until the error grows again. The caller stores the
// result in the engine's globals.

#include <cstdint>

#include "platform/gfx/Maths.h"

namespace platform {

class GraphicsDevice;

struct CameraCalibration {
  float viewLeft = 1.0f;
  float viewWidth = 2.0f;
  float viewTop = 1.0f;
  float viewHeight = 2.0f;
  float cameraBaseZ = -2.0f;
  Matrix initialView;        // the view transform before the calibration
  Matrix initialProjection;  // the projection transform before the calibration

  // World point on the plane -> pixel, for a screen of the given size:
  // (x + viewLeft) * width / viewWidth and (viewTop - y) * height / viewHeight.
  float PixelX(float worldX, std::int32_t screenWidth) const;
  float PixelY(float worldY, std::int32_t screenHeight) const;
  // Pixel -> world point on the plane.
  float WorldX(float pixelX, std::int32_t screenWidth) const;
  float WorldY(float pixelY, std::int32_t screenHeight) const;
};

// The search alone, for a viewport and the transforms in force before it.
// It gives up after a bounded number of steps (a viewport without area
// gives no usable corner point), keeping the best z found.
CameraCalibration CalibrateCamera(const Viewport& viewport, const Matrix& currentView,
                                  const Matrix& currentProjection);
// The same with the device's viewport and transforms; the device's
// transforms are left as they were.
CameraCalibration CalibrateCamera(const GraphicsDevice& device);

}  // namespace platform
