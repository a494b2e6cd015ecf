/*
 * Sizes, paints and reads the mini-map picture, held as one vector of colours. Reset has to give
 * the grid a size before Fill can paint, since an empty grid clips any rectangle away.
 */
#include "battle/field/stage/MapPoints.h"

#include <algorithm>
#include <cstddef>

void MiniMapGrid::Reset(std::int32_t newWidth, std::int32_t newHeight, std::uint32_t fill) {
  width = std::max(newWidth, 0);
  height = std::max(newHeight, 0);
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
}

void MiniMapGrid::Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                       std::uint32_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width);
  bottom = std::min(bottom, height);
  // Rows need no such test, because top >= bottom skips the loop, but std::fill with left past
  // right would run off the row.
  if (left >= right) return;
  for (std::int32_t y = top; y < bottom; ++y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    std::fill(row + left, row + right, colour);
  }
}

std::uint32_t MiniMapGrid::At(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
}
