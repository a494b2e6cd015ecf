#pragma once

// A unit's atlas chip in a 32-pixel cell of a window or a drag picture: a
// chip narrower than the cell is centred in it, a wider one shows its middle
// 32 pixels; from the top, as many rows as the cell is high. The unit
// atlas's colour key stays transparent.

#include <cstdint>

namespace platform {
class Bitmap;
class DrawContext;
}  // namespace platform

inline constexpr std::int32_t kChipCell = 32;

void DrawChipCell(platform::DrawContext& dc, const platform::Bitmap& chip, std::int32_t left,
                  std::int32_t top, std::int32_t cellHeight);
