#pragma once

// Single atlas chips as GDI bitmaps, cut from the unit atlas bitmap: pixels
// with a non-zero alpha byte are copied, the others take the unit atlas's
// colour key, so that window code can draw the chip with that colour
// transparent. Cached by chip name.

#include <string>

#include "platform/gdi/Bitmap.h"

// Null when the atlas has no chip of that name, or the picture budget
// (core/image/PictureBudget.h) no room for it (not cached).
platform::BitmapPtr GetChipBitmap(const std::string& name);

void ClearChipBitmaps();
