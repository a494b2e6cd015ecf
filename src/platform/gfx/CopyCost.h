#pragma once

// What a copy of texels and a fill of one colour cost SDL's software
// renderer a pixel of the screen, in the units of the frame allowance
// (platform/gfx/Drawing.h): a plain copied pixel at its costliest, an
// opaque or transparent texel copied unscaled and untinted, the renderer's
// fastest drawing, which takes 0.7 ns on the development machine at rest
// and 1.5 ns while its memory is busy (kUnitNanoseconds). The renderer
// copies an opaque texel and passes over a transparent one, but blends a
// translucent one; a tint (a vertex colour other than opaque white) sends
// every pixel through its generic blitter; it scales a copy pixel by pixel
// (more slowly the more texels it passes over), or into a surface of its
// own first with the linear filter, and a mirrored copy through two more
// surfaces; an additive copy is two copies, the texture and its white copy
// added. Each weight is the costliest of its kind's measures
// (bench_CopyKindsBench, at loads of 8 to 16), rounded up, so that a frame
// of any kind at the allowance takes about what a frame of plain copies
// does.

#include <cstdint>
#include <vector>

#include "platform/gfx/CopyCuts.h"

namespace platform {

// What a unit of weight stands for: the time of a plain copied pixel at its
// costliest.
inline constexpr double kUnitNanoseconds = 1.5;

// How a copy's texels reach the screen.
struct CopyLook {
  bool translucent = false;  // some of its texels are neither opaque nor transparent
  bool tinted = false;       // under a vertex colour other than opaque white
  bool linear = false;       // scaled through the linear filter (unscaled, no matter)
  bool mirrored = false;
  bool additive = false;
};

// What a copy costs a pixel it covers, scaled (its texels and pixels of
// other sizes) or not.
std::int64_t CopyPixelWeight(const CopyLook& look, bool scaled);
// The weight of a copy's cuts: the pixels each covers, at its weight.
std::int64_t CutsWeight(const std::vector<CopyCut>& cuts, const CopyLook& look);

// A pixel of the view filled in one colour (an upright quad without a
// texture: a veil, a fade, an evenly fogged cell), opaque or not: 2.3 to
// 3.3 ns.
inline constexpr std::int64_t kFillPixelWeight = 3;

}  // namespace platform
