#pragma once

// The graphics device and the camera calibration, set up once at start-up by
// the application shell and read by every drawing part.

#include "platform/gfx/Maths.h"

namespace platform {
class GraphicsDevice;
}

// Null before the device is made and after shutdown. Not owned here.
extern platform::GraphicsDevice* D3DDevice;
// The device's view and projection transforms as they were before the
// camera calibration.
extern platform::Matrix InitialView;
extern platform::Matrix InitialProjection;

// Calibrates the camera of the device (platform/gfx/CameraCalibration.h) and
// keeps the results in the globals the drawing parts read: the initial
// transforms above, and the view rect and the camera's base z of
// core/Options.h.
void ApplyCameraCalibration(const platform::GraphicsDevice& device);
