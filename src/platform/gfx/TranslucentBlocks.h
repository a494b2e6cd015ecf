#pragma once

// Where a texture's texels are translucent (an alpha between none and
// full), by blocks of texels. SDL's software renderer copies an opaque
// texel, and passes over a transparent one, several times faster than it
// blends a translucent one, so a copy is weighed by whether its texels hold
// any (platform/gfx/CopyCost.h). A block with one such texel counts whole.

#include <cstdint>
#include <vector>

namespace platform {

class TranslucentBlocks {
 public:
  // Texels a block has on a side.
  static constexpr std::int32_t kSide = 32;

  // A texture of width × height texels, none translucent.
  TranslucentBlocks(std::int32_t width, std::int32_t height);

  // Looks again at the blocks that meet texels [0, width) × [0, height) of
  // `texels` (rows `pitch` apart), of which only the top-left
  // readWidth × readHeight are read: the rest is transparent black.
  void Mark(const std::uint32_t* texels, std::int32_t pitch, std::int32_t width,
            std::int32_t height, std::int32_t readWidth, std::int32_t readHeight);

  // Whether a block that meets the rect of texels holds a translucent one.
  bool Any(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) const;

 private:
  std::int32_t columns_;
  std::int32_t rows_;
  std::vector<std::uint8_t> marks_;  // a block each, row by row
  // sums_[(row) * (columns_ + 1) + column]: the marks above and left of it.
  std::vector<std::int32_t> sums_;
};

}  // namespace platform
