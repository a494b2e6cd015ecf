/*
 * Remembers which 32 × 32 blocks of a texture hold translucent texels and answers questions about
 * a rectangle with four table reads. Mark examines the texels, sets a flag for each block and then
 * rebuilds a table of running sums. Any reads only that table, so its answer is as of the last
 * Mark.
 */
#include "platform/gfx/TranslucentBlocks.h"

#include <algorithm>

namespace platform {

namespace {

// Rounds up, so a partial block counts: 32 texels make 1 block, 33 make 2.
std::int32_t BlocksFor(std::int32_t texels) {
  return texels <= 0 ? 0 : (texels - 1) / TranslucentBlocks::kSide + 1;
}

bool Translucent(std::uint32_t texel) {
  const std::uint32_t alpha = texel >> 24;
  return alpha != 0 && alpha != 0xFF;
}

}  // namespace

// The sums have one more row and column than the marks. Those stay zero, so Any needs no special
// case at the top and left edges.
TranslucentBlocks::TranslucentBlocks(std::int32_t width, std::int32_t height)
    : columns_(BlocksFor(width)),
      rows_(BlocksFor(height)),
      marks_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0),
      sums_(static_cast<std::size_t>(columns_ + 1) * static_cast<std::size_t>(rows_ + 1), 0) {}

void TranslucentBlocks::Mark(const std::uint32_t* texels, std::int32_t pitch, std::int32_t width,
                             std::int32_t height, std::int32_t readWidth, std::int32_t readHeight) {
  const std::int32_t columns = std::min(BlocksFor(width), columns_);
  const std::int32_t rows = std::min(BlocksFor(height), rows_);
  for (std::int32_t row = 0; row < rows; ++row) {
    std::uint8_t* marks = &marks_[static_cast<std::size_t>(row) * columns_];
    // Cleared first: a block may have lost its translucent texels, and one past the read part must
    // end up unmarked.
    std::fill(marks, marks + columns, 0);
    const std::int32_t bottom = std::min((row + 1) * kSide, readHeight);
    const std::int32_t right = std::min(columns * kSide, readWidth);
    for (std::int32_t y = row * kSide; y < bottom; ++y) {
      const std::uint32_t* line = texels + static_cast<std::ptrdiff_t>(y) * pitch;
      for (std::int32_t x = 0; x < right; ++x) {
        if (Translucent(line[x])) {
          marks[x / kSide] = 1;
          x = (x / kSide + 1) * kSide - 1;  // the rest of this block tells nothing more
        }
      }
    }
  }
  // Rebuilt whole even after a small change, because a mark counts in each sum below and to the
  // right of it.
  for (std::int32_t row = 0; row < rows_; ++row) {
    std::int32_t across = 0;
    for (std::int32_t column = 0; column < columns_; ++column) {
      across += marks_[static_cast<std::size_t>(row) * columns_ + column];
      sums_[static_cast<std::size_t>(row + 1) * (columns_ + 1) + column + 1] =
          sums_[static_cast<std::size_t>(row) * (columns_ + 1) + column + 1] + across;
    }
  }
}

bool TranslucentBlocks::Any(std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) const {
  if (width <= 0 || height <= 0) return false;
  const std::int64_t right = std::int64_t{x} + width, bottom = std::int64_t{y} + height;
  const auto block = [](std::int64_t texel, std::int32_t count) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(texel, 0, count));
  };
  const std::int32_t left = block(std::int64_t{x} / kSide, columns_);
  const std::int32_t top = block(std::int64_t{y} / kSide, rows_);
  // Starts round down and ends round up: x = 40 and width = 30 give left = 1 and end = (70 + 31) /
  // 32 = 3, so columns 1 and 2 are asked.
  const std::int32_t end = block((right + kSide - 1) / kSide, columns_);
  const std::int32_t low = block((bottom + kSide - 1) / kSide, rows_);
  if (left >= end || top >= low) return false;
  const auto sum = [&](std::int32_t row, std::int32_t column) {
    return sums_[static_cast<std::size_t>(row) * (columns_ + 1) + column];
  };
  // The corner above and left was taken away twice, so it is added back once.
  return sum(low, end) - sum(top, end) - sum(low, left) + sum(top, left) > 0;
}

}  // namespace platform
