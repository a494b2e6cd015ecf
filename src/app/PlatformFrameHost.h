#pragma once

// The frame pump's window and device services over the platform layer.

#include <cstdint>
#include <functional>

#include "core/loop/FrameHost.h"
#include "platform/gfx/GraphicsDevice.h"

class PlatformFrameHost : public FrameHost {
 public:
  Message PumpMessage() override;
  void RestoreLostDevice() override;
  bool IsDeviceLost() override;
  void ClearToBlack() override;
  void Present() override;
  void RequestClose() override;
  void FrameDone() override;
  bool WantsDrawing() override;

  // Called after every frame with the number of frames run so far.
  std::function<void(std::int32_t frame)> onFrameDone;
  // Asked before a frame is drawn, with the number the frame will have;
  // every frame is drawn when it is not set.
  std::function<bool(std::int32_t frame)> drawsFrame;

 private:
  platform::PresentResult lastPresent_ = platform::PresentResult::Ok;
  std::int32_t frames_ = 0;
};
