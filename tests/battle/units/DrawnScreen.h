#pragma once

// The fixture battle drawn as the game draws it: a graphics device of the
// given size (SDL's dummy driver), the default scenario's images in the
// atlas in place of the fixture's stand-ins, and a view on the manager's
// window. Made after the fixture's set-up, destroyed before its tear-down
// (after the units are released).

#include <cstdint>
#include <memory>

#include "BattleFixture.h"
#include "platform/gfx/GraphicsDevice.h"
#include "support/TempDir.h"

namespace battletest {

class DrawnScreen {
 public:
  DrawnScreen(Manager& manager, std::int32_t width, std::int32_t height);
  ~DrawnScreen();
  DrawnScreen(const DrawnScreen&) = delete;
  DrawnScreen& operator=(const DrawnScreen&) = delete;

  // The device could be made (a test asserts it before drawing).
  bool Ready() const { return device_ != nullptr; }
  platform::GraphicsDevice& Device() { return *device_; }

 private:
  Manager& manager_;
  testsupport::ScopedCurrentDir cwd_;
  std::unique_ptr<platform::GraphicsDevice> device_;
};

}  // namespace battletest
