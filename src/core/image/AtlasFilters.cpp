/*
 * Rewrites atlas pixels in place, treating the top byte of a pixel as its alpha. The colour key
 * works on the whole bitmap, while the bleed and the ring work on one chip: they loop over the
 * clipped rect but take their sizes and centre from the full one, so clipping does not shift the
 * effect.
 */
#include "core/image/AtlasFilters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/GdiTypes.h"

namespace {

// The part of the rect that lies in the bitmap, as half-open bounds.
struct Clip {
  std::int32_t left, top, right, bottom;
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

// A rect wholly outside the bitmap gives reversed or equal bounds, which IsEmpty catches before a
// caller computes a size from them.
Clip ClipToBitmap(const platform::Bitmap& bitmap, const ChipRect& rect) {
  return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, bitmap.Width()),
          std::min(rect.bottom, bitmap.Height())};
}

bool Inside(const ChipRect& rect, std::int64_t x, std::int64_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace

void ApplyColourKey(platform::Bitmap& bitmap, std::uint32_t colourKey) {
  // The key has red in its low byte and pixels have it in bits 16 to 23, so key 0x000001 is
  // compared as 0x010000; the alpha of a pixel plays no part in the match.
  const std::uint32_t key = platform::ColourToPixel(colourKey & 0xFFFFFF);
  std::uint32_t* pixels = bitmap.Pixels();
  const std::size_t count =
      static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height());
  for (std::size_t i = 0; i < count; ++i) {
    if ((pixels[i] & 0xFFFFFF) == key) pixels[i] = 0;
  }
}

void ApplyEdgeBleed(platform::Bitmap& bitmap, const ChipRect& rect) {
  const Clip clip = ClipToBitmap(bitmap, rect);
  if (clip.IsEmpty()) return;
  const std::int64_t w = std::int64_t{rect.right} - rect.left;
  const std::int64_t h = std::int64_t{rect.bottom} - rect.top;
  // A 5 × 8 rect gets trunc(3.0) = 3 passes, a 4 × 8 one trunc(2.5) = 2.
  const std::int64_t passes = static_cast<std::int64_t>(std::min(w, h) * 0.5 + 0.5);
  const std::int32_t cw = clip.right - clip.left;
  const std::int32_t ch = clip.bottom - clip.top;
  std::vector<std::uint32_t> before(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
  auto at = [&](std::int32_t x, std::int32_t y) -> std::uint32_t& {
    return before[static_cast<std::size_t>(y - clip.top) * cw +
                  static_cast<std::size_t>(x - clip.left)];
  };
  for (std::int64_t pass = 0; pass < passes; ++pass) {
    // Each pass reads from this copy. Reading the bitmap itself would let a pixel filled a moment
    // ago feed the next one, and the colour would run along the scan direction within a single
    // pass.
    for (std::int32_t y = clip.top; y < clip.bottom; ++y)
      std::copy(bitmap.Row(y) + clip.left, bitmap.Row(y) + clip.right, &at(clip.left, y));
    bool changed = false;
    for (std::int32_t y = clip.top; y < clip.bottom; ++y) {
      for (std::int32_t x = clip.left; x < clip.right; ++x) {
        if ((at(x, y) >> 24) != 0) continue;
        std::uint32_t n = 0, m = 0, red = 0, green = 0, blue = 0, alpha = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const std::int64_t nx = std::int64_t{x} + dx, ny = std::int64_t{y} + dy;
            if (!Inside(rect, nx, ny)) {
              ++m;
              continue;
            }
            // Rect pixels beyond the bitmap have nothing drawn.
            if (nx < clip.left || ny < clip.top || nx >= clip.right || ny >= clip.bottom) continue;
            const std::uint32_t p =
                at(static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny));
            if ((p >> 24) == 0) continue;
            ++n;
            red += (p >> 16) & 0xFF;
            green += (p >> 8) & 0xFF;
            blue += p & 0xFF;
            alpha += p >> 24;
          }
        }
        if (n == 0) continue;
        // With one drawn neighbour of alpha 255, an inner pixel gets 255 / 2 = 127, but a corner
        // pixel of the rect, with five positions outside, gets 255 / 7 = 36. An alpha that divides
        // down to 0 leaves the pixel transparent, so the next pass computes it again.
        const std::uint32_t a = alpha / (1 + m + n);
        const std::uint32_t result = a << 24 | (red / n) << 16 | (green / n) << 8 | (blue / n);
        if (result != bitmap.At(x, y)) changed = true;
        bitmap.At(x, y) = result;
      }
    }
    // Once a pass changes nothing, the later ones would not either.
    if (!changed) break;
  }
}

void DrawRing(platform::Bitmap& bitmap, const ChipRect& rect) {
  const Clip clip = ClipToBitmap(bitmap, rect);
  if (clip.IsEmpty()) return;
  const std::int64_t hw = (std::int64_t{rect.right} - rect.left) / 2;
  const std::int64_t hh = (std::int64_t{rect.bottom} - rect.top) / 2;
  const double r = static_cast<double>(std::min(hw, hh));
  const double ringRadius = r * 0.5;
  for (std::int32_t y = clip.top; y < clip.bottom; ++y) {
    for (std::int32_t x = clip.left; x < clip.right; ++x) {
      const double d = std::hypot(static_cast<double>(x - rect.left - hw),
                                  static_cast<double>(y - rect.top - hh));
      // Without a radius the ring has no width: nothing shows.
      const double q = ringRadius > 0 ? std::min(std::fabs(d - ringRadius) / ringRadius, 1.0) : 1.0;
      // In a 64 × 64 rect ringRadius is 16: alpha is 0 at the centre, 64 at distance 8, 255 at 16,
      // 191 at 24 and 0 from 32 on. The inner side thus fades faster than the outer one.
      const double alpha = d <= ringRadius ? 255 * (1 - q) * (1 - q) : 255 * (1 - q * q);
      bitmap.At(x, y) = static_cast<std::uint32_t>(alpha + 0.5) << 24 | 0xFFFFFF;
    }
  }
}
