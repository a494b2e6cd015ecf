#pragma once

// The graphics device: a renderer on the main window, or, without a display,
// a software renderer into an off-screen back buffer of the same size, so
// that frames can be drawn and saved as PNG anywhere. It keeps the
// world/view/projection transforms and the viewport (applied on the CPU by
// the drawing code), the shared vertex buffer of CharaVertex records, and
// the lost-device protocol of the frame pump:
//
//   if (lastPresent == PresentResult::DeviceLost &&
//       device.TestCooperativeLevel() == DeviceState::NotReset) {
//     if (!device.Reset()) PostCloseMessage(); else lastPresent = PresentResult::Ok;
//   }
//
// The window system reports a lost device (its renderer lost its textures or
// render targets) through the message pump; from then on Present draws
// nothing and answers DeviceLost until Reset, which makes a new renderer and
// lets every reset listener rebuild what it had on the old one.
//
// Main thread only (platform/window/MainThread.h hands work over).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/CharaVertex.h"
#include "platform/gfx/Maths.h"

namespace platform {

enum class PresentResult : std::uint8_t { Ok, DeviceLost };

// What TestCooperativeLevel answers: usable; lost and not yet ready to be
// reset; lost and ready for Reset.
enum class DeviceState : std::uint8_t { Ok, Lost, NotReset };

enum class TransformKind : std::uint8_t { World, View, Projection };

// Reset listeners are called twice around a reset: Releasing while the old
// renderer still exists (free everything made on it), Restored once the new
// one is ready (make it again, from CPU copies).
enum class ResetPhase : std::uint8_t { Releasing, Restored };

struct DeviceParams {
  std::int32_t backBufferWidth = 800;
  std::int32_t backBufferHeight = 600;
  std::int32_t vertexCapacity = 50100;  // CharaVertex records, at most MaxVertexCapacity
};

class GraphicsDevice {
 public:
  // Null when the renderer or the vertex buffer cannot be made (the reason
  // on standard error). With a display the main window must exist.
  static std::unique_ptr<GraphicsDevice> Create(const DeviceParams& params);
  ~GraphicsDevice();
  GraphicsDevice(const GraphicsDevice&) = delete;
  GraphicsDevice& operator=(const GraphicsDevice&) = delete;

  std::int32_t BackBufferWidth() const;
  std::int32_t BackBufferHeight() const;
  // True when drawing into the off-screen back buffer (no display).
  bool IsOffscreen() const;

  // Full back buffer, depth 0..1, until changed.
  const Viewport& GetViewport() const;
  void SetViewport(const Viewport& viewport);
  // Identity until set.
  const Matrix& GetTransform(TransformKind kind) const;
  void SetTransform(TransformKind kind, const Matrix& matrix);

  // The shared vertex buffer: exactly vertexCapacity records, zeroed at
  // creation and kept across resets.
  std::vector<CharaVertex>& VertexBuffer();
  std::int32_t VertexCapacity() const;

  // Fills the whole back buffer with 0xAARRGGBB (alpha included).
  void Clear(std::uint32_t argb);
  // Brackets a frame's drawing. BeginScene is false while the device is lost
  // or a scene is already open.
  bool BeginScene();
  void EndScene();
  bool InScene() const;
  // Shows the back buffer. Nothing is shown while the device is lost.
  PresentResult Present();

  DeviceState TestCooperativeLevel() const;
  // Makes a new renderer with the same parameters; transforms, viewport and
  // vertex buffer are kept. False when the new renderer cannot be made (the
  // device then stays lost).
  bool Reset();
  // Marks the device lost; the message pump calls this when the window
  // system reports a reset, a test may call it directly.
  void SignalLost();

  using ResetListener = std::function<void(ResetPhase)>;
  int AddResetListener(ResetListener listener);
  void RemoveResetListener(int id);

  // The back buffer as drawn so far, 0xAARRGGBB row by row from the top.
  // With a display read it before Present (presenting may discard it); the
  // off-screen buffer keeps its picture until the next Clear or draw.
  bool ReadBackBuffer(std::vector<std::uint32_t>& argb) const;
  // Writes the back buffer as PNG to a path on disk.
  bool SaveScreenshot(const std::string& path) const;

  struct Impl;
  Impl& impl() { return *impl_; }
  const Impl& impl() const { return *impl_; }

 private:
  explicit GraphicsDevice(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
