#include "platform/gfx/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <set>

#include "platform/gfx/GraphicsDeviceImpl.h"
#include "platform/gfx/TextureNative.h"

namespace platform {

namespace {

// The pixels a renderer copy is filled with at a time, from a buffer of
// their own: the whole copy at once would be one more of the texture's size
// for as long as it takes.
constexpr std::int32_t kBandPixels = 1 << 16;
// A white copy's pixel where the texture has none.
constexpr std::uint32_t kNoWhite = 0x00FFFFFFu;

// Hands the rect to fill over to the body band by band: a buffer of at most
// kBandPixels (a row at least) and the part of the rect it is for.
template <typename Body>
void ForEachBand(const SDL_Rect& rect, Body body) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const std::int32_t bandRows = std::max(kBandPixels / rect.w, 1);
  std::vector<std::uint32_t> band(static_cast<std::size_t>(std::min(bandRows, rect.h)) * rect.w);
  for (std::int32_t top = 0; top < rect.h; top += bandRows) {
    body(band.data(), SDL_Rect{rect.x, rect.y + top, rect.w, std::min(bandRows, rect.h - top)});
  }
}

// Fills the renderer copy with the value wherever the texture's uploads
// have not reached: right of the written block and below it.
void FillBeyondWritten(SDL_Texture* target, const Texture& texture, std::uint32_t value) {
  const std::int32_t w = texture.WrittenWidth(), h = texture.WrittenHeight();
  const SDL_Rect right{w, 0, texture.Width() - w, h};
  const SDL_Rect below{0, h, texture.Width(), texture.Height() - h};
  for (const SDL_Rect& rect : {right, below}) {
    ForEachBand(rect, [&](std::uint32_t* band, const SDL_Rect& part) {
      std::fill(band, band + static_cast<std::size_t>(part.w) * part.h, value);
      SDL_UpdateTexture(target, &part, band, part.w * 4);
    });
  }
}

// Whether the renderer's new textures start as transparent black: the
// software renderer's are zeroed surfaces; what another renderer's hold is
// not said.
bool StartsZeroed(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Every living texture, so that a device going away or being reset can drop
// the renderer copies made on it, and the reset listener of each device
// that holds copies.
struct TextureRegistry {
  std::mutex lock;
  std::set<Texture*> textures;
  std::map<GraphicsDevice*, int> listeners;
};

TextureRegistry& TheTextureRegistry() {
  static TextureRegistry* registry = new TextureRegistry();  // outlives static textures
  return *registry;
}

void DropTexturesOf(GraphicsDevice& device) {
  TextureRegistry& registry = TheTextureRegistry();
  std::lock_guard guard(registry.lock);
  for (Texture* texture : registry.textures) {
    if (texture->native().device == &device) texture->native().Drop();
  }
}

void ListenForReset(GraphicsDevice& device) {
  TextureRegistry& registry = TheTextureRegistry();
  {
    std::lock_guard guard(registry.lock);
    if (registry.listeners.count(&device) != 0) return;
  }
  GraphicsDevice* target = &device;
  const int id = device.AddResetListener([target](ResetPhase phase) {
    if (phase == ResetPhase::Releasing) DropTexturesOf(*target);
  });
  std::lock_guard guard(registry.lock);
  registry.listeners[&device] = id;
}

}  // namespace

void Texture::Native::Drop() {
  if (colour != nullptr) SDL_DestroyTexture(colour);
  if (white != nullptr) SDL_DestroyTexture(white);
  colour = nullptr;
  white = nullptr;
  device = nullptr;
  whiteStale = true;
}

Texture::Texture(std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      translucent_(width, height),
      native_(std::make_unique<Native>()) {}

std::shared_ptr<Texture> Texture::Create(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  std::shared_ptr<Texture> texture;
  try {
    texture = std::make_shared<Texture>(width, height);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  TextureRegistry& registry = TheTextureRegistry();
  std::lock_guard guard(registry.lock);
  registry.textures.insert(texture.get());
  return texture;
}

Texture::~Texture() {
  TextureRegistry& registry = TheTextureRegistry();
  std::lock_guard guard(registry.lock);
  registry.textures.erase(this);
  // Renderer copies exist only on the main thread's renderer, and only
  // while it lives (the device drops them before it goes).
  native_->Drop();
}

void Texture::Upload(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
                     std::int32_t pitch) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  const std::int32_t w = std::min(width, width_);
  const std::int32_t h = std::min(height, height_);
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint32_t* from = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
    std::copy(from, from + w, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
  writtenWidth_ = std::max(writtenWidth_, w);
  writtenHeight_ = std::max(writtenHeight_, h);
  translucent_.Mark(pixels_.data(), width_, w, h, writtenWidth_, writtenHeight_);
  native_->dirtyWidth = std::max(native_->dirtyWidth, w);
  native_->dirtyHeight = std::max(native_->dirtyHeight, h);
  native_->whiteStale = true;
}

SDL_Texture* RealiseTexture(GraphicsDevice& device, Texture& texture, bool white) {
  SDL_Renderer* renderer = NativeRenderer(device);
  if (renderer == nullptr) return nullptr;
  Texture::Native& native = texture.native();
  if (native.device != &device) {
    native.Drop();
    ListenForReset(device);
    native.colour = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      texture.Width(), texture.Height());
    if (native.colour == nullptr) return nullptr;
    native.device = &device;
    SDL_SetTextureBlendMode(native.colour, SDL_BLENDMODE_BLEND);
    // What was never written is transparent black: the software renderer's
    // new textures are so already; another renderer's are filled.
    if (!StartsZeroed(renderer)) FillBeyondWritten(native.colour, texture, 0);
    native.dirtyWidth = texture.WrittenWidth();
    native.dirtyHeight = texture.WrittenHeight();
  }
  if (native.dirtyWidth > 0 && native.dirtyHeight > 0) {
    const SDL_Rect area{0, 0, native.dirtyWidth, native.dirtyHeight};
    SDL_UpdateTexture(native.colour, &area, texture.Pixels().data(), texture.Width() * 4);
    native.dirtyWidth = 0;
    native.dirtyHeight = 0;
  }
  if (!white) return native.colour;

  if (native.white == nullptr) {
    native.white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     texture.Width(), texture.Height());
    if (native.white == nullptr) return nullptr;
    native.whiteStale = true;
  }
  if (native.whiteStale) {
    // The written block's alpha under white, and white of alpha 0 beyond
    // it, without reading what was never written.
    const std::int32_t written = texture.WrittenWidth();
    const std::uint32_t* pixels = texture.Pixels().data();
    const auto silhouette = [](std::uint32_t pixel) { return (pixel & 0xFF000000u) | kNoWhite; };
    const SDL_Rect area{0, 0, written, texture.WrittenHeight()};
    ForEachBand(area, [&](std::uint32_t* band, const SDL_Rect& part) {
      for (std::int32_t row = 0; row < part.h; ++row) {
        const std::uint32_t* from =
            pixels + static_cast<std::size_t>(part.y + row) * texture.Width();
        std::transform(from, from + written, band + static_cast<std::size_t>(row) * written,
                       silhouette);
      }
      SDL_UpdateTexture(native.white, &part, band, written * 4);
    });
    FillBeyondWritten(native.white, texture, kNoWhite);
    native.whiteStale = false;
  }
  return native.white;
}

std::int32_t CountRealisedTextures(const GraphicsDevice& device) {
  TextureRegistry& registry = TheTextureRegistry();
  std::lock_guard guard(registry.lock);
  std::int32_t count = 0;
  for (Texture* texture : registry.textures) {
    if (texture->native().device == &device && texture->native().colour != nullptr) ++count;
  }
  return count;
}

namespace detail {

void DropDeviceTextures(GraphicsDevice& device) {
  DropTexturesOf(device);
  TextureRegistry& registry = TheTextureRegistry();
  std::lock_guard guard(registry.lock);
  registry.listeners.erase(&device);
}

}  // namespace detail

}  // namespace platform
