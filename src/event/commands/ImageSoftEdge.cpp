/*
 * Rewrites the alpha byte of each pixel in place, leaving its colour bits alone, so that an image
 * blends into what lies behind it.
 */
#include "event/commands/ImageSoftEdge.h"

#include <algorithm>
#include <cstdlib>

#include "core/image/DibSurface.h"

namespace {

double EdgeFactor(std::int32_t centre, std::int32_t at) {
  // An image one pixel wide or high has centre 0; it counts as fully opaque along that axis
  // instead of dividing by zero.
  if (centre <= 0) return 1.0;
  const double f = 1.0 - std::abs(centre - at) / static_cast<double>(centre);
  if (f < 0) return 0.0;
  if (f > 0.2) return 1.0;
  // With centre 50, column 2 gives f = 0.04, then 0.2 here, and alpha 51.
  return f / 0.2;
}

}  // namespace

void ApplySoftEdge(DibSurface& surface, std::optional<std::uint32_t> key) {
  BitmapDescription& b = surface.bitmap;
  if (b.bits == nullptr || b.width <= 0 || b.height <= 0) return;
  std::optional<std::uint32_t> keyPixel;
  // Red and blue swap places to match the pixel layout: key 0x00112233 becomes 0x332211.
  if (key.has_value()) keyPixel = ((*key & 0xFF) << 16) | (*key & 0xFF00) | ((*key >> 16) & 0xFF);
  const std::int32_t cx = b.width / 2, cy = b.height / 2;
  // The row length is given in bytes, and a pixel takes four.
  const std::int32_t stride = b.widthBytes / 4;
  for (std::int32_t j = 0; j < b.height; ++j) {
    std::uint32_t* row = b.bits + static_cast<std::size_t>(j) * static_cast<std::size_t>(stride);
    const double fy = EdgeFactor(cy, j);
    for (std::int32_t i = 0; i < b.width; ++i) {
      std::uint32_t& pixel = row[i];
      std::uint32_t alpha = 0;
      if (!keyPixel.has_value() || (pixel & 0xFFFFFF) != *keyPixel)
        alpha = static_cast<std::uint32_t>(0.5 + std::min(EdgeFactor(cx, i), fy) * 255);
      pixel = (pixel & 0xFFFFFF) | (alpha << 24);
    }
  }
}
