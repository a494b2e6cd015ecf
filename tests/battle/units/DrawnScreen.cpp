/*
 * Builds the engine's global drawing state around one device and undoes the device-dependent part
 * in the destructor, so drawing code that reads the globals works in between.
 */
#include "DrawnScreen.h"

#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/Options.h"
#include "core/texture/TextureTable.h"
#include "core/view/Device.h"
#include "core/view/GameView.h"
#include "support/Fixtures.h"

namespace battletest {

DrawnScreen::DrawnScreen(Manager& manager, std::int32_t width, std::int32_t height)
    : manager_(manager), cwd_(testsupport::SourceDir()) {
  ScenarioFolder = "a_default/";
  DefaultFolder = "a_default/";
  ScreenWidth = width;
  ScreenHeight = height;
  device_ = platform::GraphicsDevice::Create({width, height, 60000});
  // Without a device no images or view are made, and Ready() stays false.
  if (device_ == nullptr) return;
  D3DDevice = device_.get();
  ApplyCameraCalibration(*device_);
  ResetImageAtlas();
  ResetAtlasChips();
  LoadImageData("", {});
  LoadImageData("2", {});
  manager_.window.view = new GameView();
}

DrawnScreen::~DrawnScreen() {
  delete manager_.window.view;
  manager_.window.view = nullptr;
  ResetImageAtlas();
  // Textures go while the device still exists; the global pointer is cleared before its owner
  // frees the device.
  ReleaseAllTextures();
  D3DDevice = nullptr;
  device_.reset();
}

}  // namespace battletest
