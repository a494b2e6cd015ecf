#pragma once

// A device texture: 32-bit 0xAARRGGBB pixels in a CPU copy that is the
// texture's truth, and a renderer-side copy made from it when the texture
// is first drawn on a device (and again after the device was reset or
// replaced, so a lost renderer needs nothing but the next draw). Uploads
// only write the CPU copy and mark it changed; the next draw brings the
// renderer's copy up to date. Textures can therefore be made and filled on
// any thread; drawing is the main thread's. A texture must not be filled
// on one thread while another draws it.
//
// Next to each renderer copy a white copy that keeps only the alpha of the
// pixels is made on demand, for the additive colour operation
// (platform/gfx/Drawing.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/TranslucentBlocks.h"
#include "platform/memory/ZeroedPixels.h"

namespace platform {

class GraphicsDevice;

class Texture {
 public:
  // Largest side of a texture; every texture the engine makes is far below.
  static constexpr std::int32_t kMaxSide = 8192;

  // A texture of width × height transparent black pixels; null when a side
  // is not positive or above kMaxSide, or the memory cannot be had.
  static std::shared_ptr<Texture> Create(std::int32_t width, std::int32_t height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }

  // Copies a block of width × height pixels, rows `pitch` pixels apart, to
  // the texture's top-left corner. What lies beyond the texture is cut off;
  // the rest of the texture keeps its pixels.
  void Upload(const std::uint32_t* pixels, std::int32_t width, std::int32_t height,
              std::int32_t pitch);
  // The top-left block the uploads have reached so far; the pixels beyond it
  // were never written (transparent black), and the renderer's copies are
  // made without reading them, so that they cost no memory.
  std::int32_t WrittenWidth() const { return writtenWidth_; }
  std::int32_t WrittenHeight() const { return writtenHeight_; }
  // Whether texels of the rect may be translucent (platform/gfx/
  // TranslucentBlocks.h: judged by blocks, as the uploads left them).
  bool TranslucentIn(std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height) const {
    return translucent_.Any(x, y, width, height);
  }
  // The CPU copy, row by row from the top.
  const ZeroedPixels& Pixels() const { return pixels_; }
  std::uint32_t PixelAt(std::int32_t x, std::int32_t y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }

  // The renderer side, for the drawing code of this layer.
  struct Native;
  Native& native() { return *native_; }

  Texture(std::int32_t width, std::int32_t height);  // use Create

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t writtenWidth_ = 0;
  std::int32_t writtenHeight_ = 0;
  ZeroedPixels pixels_;
  TranslucentBlocks translucent_;
  std::unique_ptr<Native> native_;
};

using TexturePtr = std::shared_ptr<Texture>;

// How many textures have a renderer copy on the device now (tests look at
// this around resets).
std::int32_t CountRealisedTextures(const GraphicsDevice& device);

}  // namespace platform
