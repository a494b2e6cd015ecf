#pragma once

// Drawing shared by the status sheet and the list windows: header buttons,
// and a button drawn raised or held.

#include <cstdint>
#include <string_view>

#include "core/IntRect.h"
#include "platform/gdi/DrawContext.h"

class FrameWnd;

// A header button of a list window: 32 px high in the 48-px header area,
// from left to right of the inner area (window coordinates).
IntRect HeaderButtonRect(const FrameWnd& window, std::int32_t left, std::int32_t right);

// A standard button of the window; held, it gets the bump edge.
void DrawHeldButton(FrameWnd& window, platform::DrawContext& dc, const IntRect& rect,
                    std::string_view caption, bool held);
