/*
 * Serves the frame pump through the platform layer, one queued message per call. Present records
 * its result, and the lost-device methods work from that record. FrameDone counts the frames for
 * both callbacks.
 */
#include "app/PlatformFrameHost.h"

#include "core/view/Device.h"
#include "platform/window/Messages.h"

FrameHost::Message PlatformFrameHost::PumpMessage() {
  if (!platform::PeekNextMessage()) return Message::None;
  platform::Message message;
  if (!platform::TakeNextMessage(message)) return Message::Quit;
  platform::DispatchToWindow(message);
  return Message::Handled;
}

void PlatformFrameHost::RestoreLostDevice() {
  if (D3DDevice == nullptr || lastPresent_ != platform::PresentResult::DeviceLost) return;
  // Only a device that reports NotReset is reset; in any other state this returns and a later call
  // tries again.
  if (D3DDevice->TestCooperativeLevel() != platform::DeviceState::NotReset) return;
  if (!D3DDevice->Reset()) {
    platform::PostCloseMessage();
  } else {
    lastPresent_ = platform::PresentResult::Ok;
  }
}

bool PlatformFrameHost::IsDeviceLost() {
  return lastPresent_ == platform::PresentResult::DeviceLost;
}

void PlatformFrameHost::ClearToBlack() {
  if (D3DDevice != nullptr) D3DDevice->Clear(0xFF000000);
}

void PlatformFrameHost::Present() {
  if (D3DDevice != nullptr) lastPresent_ = D3DDevice->Present();
}

void PlatformFrameHost::RequestClose() {
  platform::PostCloseMessage();
}

void PlatformFrameHost::FrameDone() {
  ++frames_;
  if (onFrameDone) onFrameDone(frames_);
}

bool PlatformFrameHost::WantsDrawing() {
  // FrameDone has not counted this frame yet, hence the added one: onFrameDone will receive the
  // same number.
  return !drawsFrame || drawsFrame(frames_ + 1);
}
