#pragma once

// Drawing pieces the strategy windows share: a one-line text in a rect,
// a unit's chip centred in a cell, and the rectangle tests of their items.

#include <cstdint>
#include <optional>
#include <string>

#include "campaign/select/WindowBits.h"
#include "platform/gdi/DrawContext.h"
#include "ui/font/UiFonts.h"

class FadeWnd;
class FrameWnd;

// The atlas chip colour-keyed into the area: centred across it (a wider
// chip shows its middle), from the area's top, at most maxHeight high.
void DrawChipInArea(platform::DrawContext& dc, const std::string& chip, const IntRect& area,
                    std::int32_t maxHeight);

// The atlas chip colour-keyed into the box, centred both ways; a larger
// chip shows its middle, cut to the box.
void DrawChipCentred(platform::DrawContext& dc, const std::string& chip, const IntRect& box);

// The left 32 x 32 half of a flag image with its top-left at (x, y),
// colour-keyed; nothing for an empty name or a missing image.
void DrawFlagHalf(platform::DrawContext& dc, const std::string& flag, std::int32_t x,
                  std::int32_t y);

inline bool IsEmptyRect(const IntRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// Content coordinates of a window to the screen.
IntPoint ContentToScreen(const FrameWnd& window, IntPoint content);

// Both surfaces of the window draw text on a transparent background, in
// the font and the colour when given.
void SetWindowText(FrameWnd& window, std::optional<UiFont> font = std::nullopt,
                   std::optional<std::uint32_t> colour = std::nullopt);

// The window rests in the middle of the screen: an open one is redrawn and
// raised, a closed one flies in from the point (a screen point, or a map
// point without screenAim; none: in place) growing from the start size
// with its alpha rising from 64, 10 frames in and 10 out.
void OpenCentred(FadeWnd& window, std::optional<IntPoint> from, bool screenAim, IntPoint startSize);
