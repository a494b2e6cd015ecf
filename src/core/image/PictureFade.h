#pragma once

// The fringe fade of a picture variant: every pixel with a non-zero alpha in
// the lower half or within 32 pixels of either side gets a new alpha, so that
// the picture fades out along a scalloped bottom edge (variant + 1 points
// along the bottom) and along both sides, the side fade narrowing toward the
// top.

#include <cstdint>

#include "platform/gdi/Bitmap.h"

// More points along the bottom than this make no visible difference; the
// count is held to it so that a huge variant cannot stall the loading.
inline constexpr std::int32_t kMaxFringePoints = 100;

void ApplyFringeFade(platform::Bitmap& picture, std::int32_t variant);
