#pragma once

// What making the pictures of cut-ins may cost. A cut-in decodes its
// picture, unless the picture cache still holds it, and makes a texture of
// its whole size: both take time in proportion to its pixels. A skill cuts
// in at every use by a unit on the screen, so many units whose skills show
// large pictures, more of them than the cache keeps, would decode a
// picture at nearly every frame. An allowance of pixels grows by
// kCutinPixelsPerFrame at every frame, saving up to kMostCutinPixelsSaved
// (a picture at the largest size a picture may have); a cut-in takes its
// picture's pixels from it, or does not show when they are not there.

#include <cstdint>

namespace cutins {

// A quarter of a megapixel: three of the default scenario's pictures of
// 240 × 320 a frame, one of 4096 × 4096 every 64 frames.
inline constexpr std::int64_t kCutinPixelsPerFrame = std::int64_t{1} << 18;
inline constexpr std::int64_t kMostCutinPixelsSaved = std::int64_t{4096} * 4096;

// True, taking them, when `pixels` fit in what the allowance holds at
// frame `frame` (the task's frame counter; a counter that went back, as at
// a new scene, finds the allowance full).
bool TakeMakingPixels(std::int32_t frame, std::int64_t pixels);

// The allowance full again, as at the start.
void ResetMakingAllowance();

}  // namespace cutins
