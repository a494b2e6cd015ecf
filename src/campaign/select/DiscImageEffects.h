#pragma once

// The pixel effects that prepare a scenario disc's pictures, on 32-bit
// bitmaps (0xAARRGGBB, rows top-down): the disc picture's feathered rim,
// the round mask over a face, and the glowing halo of a label.

#include <cstdint>

#include "core/image/DibSurface.h"

// 32 passes of a 5 x 5 alpha average over the pixels that are not fully
// transparent; transparent pixels stay so.
void FeatherDiscImage(BitmapDescription& bitmap);
// Pixels of the key colour become transparent; the rest are opaque inside
// three quarters of the radius (half the smaller side) and fade to nothing
// at the rim. A picture too small to have a radius becomes transparent.
void MaskFaceCircle(BitmapDescription& bitmap, std::uint32_t keyRgb);
// Turns a label bitmap (text on the key colour RGB(0, 0, 1)) into its glow:
// the text's white silhouette, its alpha the text's brightness, with a halo
// grown over 8 passes.
void MakeGlowImage(BitmapDescription& target, const BitmapDescription& source);
