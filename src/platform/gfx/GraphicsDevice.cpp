/*
 * Keeps the SDL renderer of a device alive through loss, reset and the closing of its window.
 * Creation builds the renderer over the main window, or over an offscreen surface when there is no
 * display, and registers handlers through which window events reach the device. Drawing code gets
 * the renderer from NativeRenderer, which gives null while the device is lost or its window gone.
 * A reset has listeners release what they hold, replaces the renderer, then has them restore it.
 * Viewport, transforms and vertices are only stored here, so they outlast a reset.
 */
#include "platform/gfx/GraphicsDevice.h"

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "platform/gfx/GraphicsDeviceImpl.h"
#include "platform/gfx/PngWriter.h"
#include "platform/gfx/TextureNative.h"
#include "platform/window/PictureFit.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"

namespace platform {

// Overwrites both pointers without freeing them, so DropRenderer must have run before a second
// call.
bool GraphicsDevice::Impl::MakeRenderer() {
  if (window != nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer != nullptr &&
        !detail::FitPictureToWindow(renderer, params.backBufferWidth, params.backBufferHeight)) {
      // Leaves the renderer null, so the check below reports this failure too.
      DropRenderer();
    }
  } else {
    offscreen = SDL_CreateRGBSurfaceWithFormat(0, params.backBufferWidth, params.backBufferHeight,
                                               32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws into the surface without owning it, so the surface has to
    // outlive it.
    if (offscreen != nullptr) renderer = SDL_CreateSoftwareRenderer(offscreen);
  }
  if (renderer == nullptr) {
    std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
    // Frees the offscreen surface when only the renderer could not be made.
    DropRenderer();
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  return true;
}

// Destroying an SDL renderer destroys its textures as well, so whoever holds one must let go of it
// first. The surface is freed after the renderer that draws into it.
void GraphicsDevice::Impl::DropRenderer() {
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  if (offscreen != nullptr) SDL_FreeSurface(offscreen);
  offscreen = nullptr;
}

void GraphicsDevice::Impl::Notify(ResetPhase phase) {
  // A copy: a listener may remove itself.
  const auto listenersNow = listeners;
  // A listener removed during this round is still called from the copy; one added during it waits
  // for the next round.
  for (const auto& [id, listener] : listenersNow) listener(phase);
}

SDL_Renderer* NativeRenderer(const GraphicsDevice& device) {
  const GraphicsDevice::Impl& impl = device.impl();
  return impl.lost || impl.windowGone ? nullptr : impl.renderer;
}

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const DeviceParams& params) {
  // Checked before the capacity is cast to size_t, where a negative number would turn into a huge
  // one.
  if (params.backBufferWidth <= 0 || params.backBufferHeight <= 0 || params.vertexCapacity < 0 ||
      params.vertexCapacity > MaxVertexCapacity) {
    std::fprintf(stderr, "renderer: bad back buffer or vertex buffer size\n");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->params = params;
  try {
    impl->vertices.assign(static_cast<std::size_t>(params.vertexCapacity), CharaVertex{});
  } catch (const std::exception&) {  // bad_alloc or length_error
    std::fprintf(stderr, "renderer: no memory for %d vertices\n", params.vertexCapacity);
    return nullptr;
  }
  if (HasDisplay()) {
    impl->window = detail::NativeMainWindow();
    if (impl->window == nullptr) {
      std::fprintf(stderr, "renderer: no window\n");
      return nullptr;
    }
  }
  if (!impl->MakeRenderer()) return nullptr;
  impl->viewport = {
      0, 0, static_cast<float>(params.backBufferWidth), static_cast<float>(params.backBufferHeight),
      0, 1};

  std::unique_ptr<GraphicsDevice> device(new GraphicsDevice(std::move(impl)));
  GraphicsDevice* self = device.get();
  // The handlers hold a bare pointer to the device, so the destructor has to clear them.
  detail::SetDeviceHandlers(
      self, [self] { self->SignalLost(); },
      [self] {
        Impl& in = self->impl();
        if (in.window == nullptr || in.windowGone) return;
        in.Notify(ResetPhase::Releasing);
        in.DropRenderer();
        // Set last, so that during Releasing a device not already lost still gives listeners its
        // renderer. Reset refuses from here on.
        in.windowGone = true;
      },
      [self] {
        // A box that has closed leaves its picture on the window until the
        // window is drawn again, and the next box (a loading step may ask
        // for several in a row, with no frame drawn between them) would be
        // drawn over it: the window is painted black at once; the next
        // frame draws the game again.
        SDL_Renderer* renderer = NativeRenderer(*self);
        if (renderer == nullptr || self->impl().window == nullptr) return;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
      });
  return device;
}

GraphicsDevice::GraphicsDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GraphicsDevice::~GraphicsDevice() {
  // Handlers go first so no event reaches a half-destroyed device, and textures go before the
  // renderer they belong to.
  detail::ClearDeviceHandlers(this);
  detail::DropDeviceTextures(*this);
  impl_->DropRenderer();
}

std::int32_t GraphicsDevice::BackBufferWidth() const {
  return impl_->params.backBufferWidth;
}
std::int32_t GraphicsDevice::BackBufferHeight() const {
  return impl_->params.backBufferHeight;
}
bool GraphicsDevice::IsOffscreen() const {
  return impl_->window == nullptr;
}

const Viewport& GraphicsDevice::GetViewport() const {
  return impl_->viewport;
}
void GraphicsDevice::SetViewport(const Viewport& viewport) {
  impl_->viewport = viewport;
}

const Matrix& GraphicsDevice::GetTransform(TransformKind kind) const {
  return impl_->transforms[static_cast<int>(kind)];
}

void GraphicsDevice::SetTransform(TransformKind kind, const Matrix& matrix) {
  impl_->transforms[static_cast<int>(kind)] = matrix;
}

// The caller may resize this vector; DrawPrimitive checks its range against the actual size, not
// VertexCapacity.
std::vector<CharaVertex>& GraphicsDevice::VertexBuffer() {
  return impl_->vertices;
}
std::int32_t GraphicsDevice::VertexCapacity() const {
  return impl_->params.vertexCapacity;
}

void GraphicsDevice::Clear(std::uint32_t argb) {
  // The tally starts anew even when there is no renderer to clear; the frame allowance is kept
  // apart and stays as it was.
  impl_->copies = {};
  SDL_Renderer* renderer = NativeRenderer(*this);
  if (renderer == nullptr) return;
  SDL_SetRenderDrawColor(renderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF,
                         (argb >> 24) & 0xFF);
  SDL_RenderClear(renderer);
}

bool GraphicsDevice::BeginScene() {
  if (impl_->inScene || NativeRenderer(*this) == nullptr) return false;
  impl_->inScene = true;
  return true;
}

void GraphicsDevice::EndScene() {
  impl_->inScene = false;
}
bool GraphicsDevice::InScene() const {
  return impl_->inScene;
}

PresentResult GraphicsDevice::Present() {
  if (impl_->lost) return PresentResult::DeviceLost;
  // With the window gone but the device not lost, nothing is shown and the result is still Ok;
  // TestCooperativeLevel reports that case.
  if (SDL_Renderer* renderer = NativeRenderer(*this)) SDL_RenderPresent(renderer);
  return PresentResult::Ok;
}

DeviceState GraphicsDevice::TestCooperativeLevel() const {
  // Tested before the lost flag, because a device without its window cannot be reset.
  if (impl_->windowGone) return DeviceState::Lost;
  // The window system has recovered by the time it reports the reset, so a
  // lost device can be reset at once.
  if (impl_->lost) return DeviceState::NotReset;
  return DeviceState::Ok;
}

bool GraphicsDevice::Reset() {
  if (impl_->windowGone) return false;
  impl_->Notify(ResetPhase::Releasing);
  impl_->DropRenderer();
  impl_->inScene = false;
  if (!impl_->MakeRenderer()) {
    // The device then reports NotReset and Reset may be tried again, so listeners can get
    // Releasing twice with no Restored between.
    impl_->lost = true;
    return false;
  }
  // Cleared before Restored goes out, or NativeRenderer would give the listeners null.
  impl_->lost = false;
  impl_->Notify(ResetPhase::Restored);
  return true;
}

void GraphicsDevice::SignalLost() {
  impl_->lost = true;
}

int GraphicsDevice::AddResetListener(ResetListener listener) {
  const int id = impl_->nextListenerId++;
  impl_->listeners.emplace(id, std::move(listener));
  return id;
}

void GraphicsDevice::RemoveResetListener(int id) {
  impl_->listeners.erase(id);
}

// Without a renderer argb is left untouched; when the read fails it comes back empty.
bool GraphicsDevice::ReadBackBuffer(std::vector<std::uint32_t>& argb) const {
  SDL_Renderer* renderer = NativeRenderer(*this);
  if (renderer == nullptr) return false;
  const int w = impl_->params.backBufferWidth;
  const int h = impl_->params.backBufferHeight;
  argb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0) {
    argb.clear();
    return false;
  }
  // The back buffer has no alpha channel of its own.
  for (std::uint32_t& pixel : argb) pixel |= 0xFF000000u;
  return true;
}

bool GraphicsDevice::SaveScreenshot(const std::string& path) const {
  std::vector<std::uint32_t> pixels;
  if (!ReadBackBuffer(pixels)) return false;
  return WritePngFile(path, pixels.data(), impl_->params.backBufferWidth,
                      impl_->params.backBufferHeight);
}

}  // namespace platform
