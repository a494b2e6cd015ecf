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

// The pixels the white copy is made of at a time.
constexpr std::int32_t kWhiteBandPixels = 1 << 16;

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
    native.dirtyWidth = texture.Width();
    native.dirtyHeight = texture.Height();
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
    // Band by band: a copy of the whole texture beside its three others
    // would be one more of its size for as long as it takes.
    const std::int32_t width = texture.Width();
    const std::int32_t bandRows = std::max(kWhiteBandPixels / width, 1);
    std::vector<std::uint32_t> band(static_cast<std::size_t>(bandRows) * width);
    for (std::int32_t top = 0; top < texture.Height(); top += bandRows) {
      const std::int32_t rows = std::min(bandRows, texture.Height() - top);
      const std::uint32_t* from = texture.Pixels().data() + static_cast<std::size_t>(top) * width;
      std::transform(from, from + static_cast<std::size_t>(rows) * width, band.begin(),
                     [](std::uint32_t pixel) { return (pixel & 0xFF000000u) | 0x00FFFFFFu; });
      const SDL_Rect area{0, top, width, rows};
      SDL_UpdateTexture(native.white, &area, band.data(), width * 4);
    }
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
