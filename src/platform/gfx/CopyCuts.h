#pragma once

// The cuts of a copy that show in the view. A textured quad goes to the
// renderer as a copy of a rect of texels onto a rect of pixels, perhaps
// scaled, perhaps mirrored. The software renderer scales a copy that is
// scaled or mirrored and not wholly on the screen into a surface of its
// whole size before it clips it, so a sprite of 1600 × 1600 pixels at the
// edge of the screen cost its whole area however little of it showed.
// Cut as below, no copy reaches outside the view and each
// costs the pixels it covers there.
//
// On each axis the cuts are: the texels wholly in the view, as one run;
// and the texel cut by each edge of the view, alone (a texel shows one
// colour wherever it is cut). Texels are placed where the renderer's
// nearest-texel scaling of the whole copy puts them: the texels at the
// view's edges show exactly where they did, and the run between them too
// when the renderer's scaling steps exactly (unscaled, or a power of two);
// otherwise a texel's edge inside the run may lie one pixel off.

#include <cstdint>
#include <vector>

namespace platform {

// Texels [from, from + count) over pixels [at, at + size) on one axis.
struct CopySpan {
  std::int32_t from = 0;
  std::int32_t count = 0;
  std::int32_t at = 0;
  std::int32_t size = 0;
};

// The stretches of `whole` that show in pixels [0, room), at most three,
// none reaching outside; the whole span when it lies within the room.
// Reversed: the texels run from the last to the first across the pixels
// (the copy is mirrored on this axis; each cut is mirrored too).
std::vector<CopySpan> SpansInView(const CopySpan& whole, std::int32_t room, bool reversed);

struct CopyRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
};

struct CopyCut {
  CopyRect texels;
  CopyRect pixels;
};

// The cuts of a copy of `texels` onto `pixels` that show in a view of
// viewWidth × viewHeight, mirrored across (mirrorX) or down (mirrorY); the
// copy itself when it lies wholly in the view or covers at most a quarter
// of the view's pixels (the renderer's copy of it costs no more than
// that, and it shows exactly as it always did), none when nothing shows.
std::vector<CopyCut> CutsInView(const CopyRect& texels, const CopyRect& pixels,
                                std::int32_t viewWidth, std::int32_t viewHeight, bool mirrorX,
                                bool mirrorY);

}  // namespace platform
