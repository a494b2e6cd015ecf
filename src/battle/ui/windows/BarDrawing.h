#pragma once

// Drawing pieces the battle's selection windows share: marks over their
// buttons and the battle bars' images.

#include <cstdint>
#include <string>

#include "core/IntRect.h"
#include "platform/gdi/DrawContext.h"

// A two-pixel frame: the rect and the rect inset by one.
void FrameTwice(platform::DrawContext& dc, const IntRect& r, std::uint32_t colour);
// Both diagonals of the rect's square, each stroke two pixels wide.
void DrawCross(platform::DrawContext& dc, const IntRect& r, std::uint32_t colour);
// The image stretched over the rect: "a_system/" + system name first when
// one is given, else the data file "image/" + name; false when neither
// exists.
bool DrawBarImage(platform::DrawContext& dc, const IntRect& r, const std::string& name,
                  const char* systemName = nullptr);
// The image, else a fill of the colour; a raised edge either way.
void DrawBarButton(platform::DrawContext& dc, const IntRect& r, const std::string& name,
                   std::uint32_t fallback);
