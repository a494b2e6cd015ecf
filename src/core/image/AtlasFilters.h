#pragma once

// The two effects the atlas builder writes into chips, and its colour key.
// Rects are clipped to the bitmap: a chip rect of a damaged index that
// reaches outside the atlas affects only the pixels inside it.

#include <cstdint>

#include "core/image/AtlasChips.h"
#include "platform/gdi/Bitmap.h"

// Every pixel whose red, green and blue equal the key (a colour value
// 0x00BBGGRR) becomes transparent black.
void ApplyColourKey(platform::Bitmap& bitmap, std::uint32_t colourKey);

// Spreads colour and alpha outward around the drawn shape of the chip, one
// pixel a pass and fading, for trunc(min(w, h) / 2 + 0.5) passes: a
// transparent pixel takes the mean colour of its drawn neighbours inside
// the rect and their summed alpha over 1 + the neighbours drawn + the
// neighbour positions outside the rect.
void ApplyEdgeBleed(platform::Bitmap& bitmap, const ChipRect& rect);

// A soft white ring of radius R = min(w / 2, h / 2) / 2 about the rect's
// centre, transparent at the centre and at 2R.
void DrawRing(platform::Bitmap& bitmap, const ChipRect& rect);
