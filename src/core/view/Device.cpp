/*
 * Spreads one camera calibration result over the globals that drawing code reads.
 */
#include "core/view/Device.h"

#include "core/loop/Options.h"
#include "platform/gfx/CameraCalibration.h"

platform::GraphicsDevice* D3DDevice = nullptr;
platform::Matrix InitialView;
platform::Matrix InitialProjection;

// D3DDevice is not assigned here, so the caller has to set that pointer separately from
// calibrating the device it passes.
void ApplyCameraCalibration(const platform::GraphicsDevice& device) {
  const platform::CameraCalibration calibration = platform::CalibrateCamera(device);
  InitialView = calibration.initialView;
  InitialProjection = calibration.initialProjection;
  ViewLeft = calibration.viewLeft;
  ViewWidth = calibration.viewWidth;
  ViewTop = calibration.viewTop;
  ViewHeight = calibration.viewHeight;
  CameraBaseZ = calibration.cameraBaseZ;
}
