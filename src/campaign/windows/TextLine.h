#pragma once

// One line of text in a rectangle of a window surface, vertically centred,
// aligned as asked, in the selected font and colour.

#include <string_view>

#include "core/IntRect.h"
#include "platform/gdi/DrawContext.h"

inline void DrawTextLine(platform::DrawContext& dc, std::string_view text, const IntRect& r,
                         platform::HAlign align = platform::HAlign::Center) {
  platform::TextFormat format;
  format.horizontal = align;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  dc.DrawText(text, {r.left, r.top, r.right, r.bottom}, format);
}
