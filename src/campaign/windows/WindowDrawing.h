#pragma once

// Drawing pieces the strategy windows share: a one-line text in a rect,
// a unit's chip centred in a cell, and the rectangle tests of their items.

#include <cstdint>
#include <string>

#include "campaign/select/WindowBits.h"
#include "platform/gdi/DrawContext.h"

// One line, vertically centred in the rect.
void DrawTextInRect(platform::DrawContext& dc, const std::string& text, const IntRect& rect,
                    platform::HAlign align);

// The atlas chip colour-keyed into the area: centred across it (a wider
// chip shows its middle), from the area's top, at most maxHeight high.
void DrawChipInArea(platform::DrawContext& dc, const std::string& chip, const IntRect& area,
                    std::int32_t maxHeight);

// The left 32 x 32 half of a flag image with its top-left at (x, y),
// colour-keyed; nothing for an empty name or a missing image.
void DrawFlagHalf(platform::DrawContext& dc, const std::string& flag, std::int32_t x,
                  std::int32_t y);

inline bool IsEmptyRect(const IntRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// Content coordinates of a window to the screen.
IntPoint ContentToScreen(const class FrameWnd& window, IntPoint content);
