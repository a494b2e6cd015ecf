#pragma once

// The renderer side of a Texture. Internal to the platform layer.

#include <cstdint>

#include "platform/gfx/Texture.h"

struct SDL_Texture;

namespace platform {

struct Texture::Native {
  GraphicsDevice* device = nullptr;  // the device the copies below belong to
  SDL_Texture* colour = nullptr;
  SDL_Texture* white = nullptr;
  // Rows and columns of the CPU copy changed since the renderer copies were
  // last brought up to date (0 when none).
  std::int32_t dirtyWidth = 0;
  std::int32_t dirtyHeight = 0;
  bool whiteStale = true;

  void Drop();
};

// The renderer copy of the texture on the device, up to date; with `white`
// the white copy instead. Null when the device cannot draw now or the
// renderer refuses a texture of this size.
SDL_Texture* RealiseTexture(GraphicsDevice& device, Texture& texture, bool white);

namespace detail {
// Called by the device as it goes away: every renderer copy made on it is
// dropped while its renderer still exists.
void DropDeviceTextures(GraphicsDevice& device);
}  // namespace detail

}  // namespace platform
