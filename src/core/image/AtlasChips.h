#pragma once

// What the rest of the engine reads of the image atlas outside the renderer:
// the pixel rect of every chip by name, the two sets' colour keys, and the
// unit set's atlas bitmap, which stays alive after loading so that single
// chips can be cut from it as GDI bitmaps. The atlas builder fills these.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/IntRect.h"
#include "platform/gdi/Bitmap.h"

// A chip's place in atlas pixels.
using ChipRect = IntRect;

enum class AtlasSet { Unit = 0, Skill = 1 };

// Chip name -> rect, shared by both sets.
std::map<std::string, ChipRect>& ChipRects();
// The chip's rect, or all zero when there is no chip of that name.
ChipRect GetChipRect(const std::string& name);

// The colour keys of the two sets as colour values 0x00BBGGRR.
std::uint32_t AtlasColourKey(AtlasSet set);
void SetAtlasColourKey(AtlasSet set, std::uint32_t colour);

// The unit set's atlas bitmap, or null.
const platform::BitmapPtr& UnitAtlasBitmap();
void SetUnitAtlasBitmap(platform::BitmapPtr bitmap);

// Empties the rects, drops the unit atlas bitmap and puts both colour keys
// back to red 1, green 0, blue 0.
void ResetAtlasChips();
