/*
 * Prepares window pictures for their textures. Each upload stages a rect of the surface, rewrites
 * the staged pixels row by row and loads the result into the texture, so the colour and alpha
 * decisions are made on the staged pixels. A pixel's marker test comes first: marker pixels take
 * the skin from the mask, others keep the frame's colour, except where the faded upload blends the
 * two. The three uploads differ in how alpha falls off: not at all, around an inner rect, or from
 * left to right.
 */
#include "core/texture/MaskedUpload.h"

#include <algorithm>
#include <cmath>

#include "core/texture/TextureObject.h"
#include "core/texture/TextureUpload.h"

namespace {

// Only the far sides are tested, since the callers count x and y from 0.
bool InsideMask(const BitmapDescription& mask, std::int32_t x, std::int32_t y) {
  return x < mask.width && y < mask.height;
}

// The mask's pixel at (x, y), when the mask has bits there.
bool MaskPixel(const BitmapDescription& mask, std::int32_t x, std::int32_t y,
               std::uint32_t& pixel) {
  if (mask.bits == nullptr || mask.bitsPixel != 32 || !InsideMask(mask, x, y)) return false;
  // Rows are widthBytes apart, which may be more than the width; a quarter of it is the step in
  // 32-bit pixels.
  const std::size_t stride = static_cast<std::size_t>(mask.widthBytes) / 4;
  pixel = mask.bits[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
  return true;
}

// Only the low byte of alpha is kept, so callers pass 0..255.
std::uint32_t WithAlpha(std::uint32_t pixel, std::uint32_t alpha) {
  return (pixel & 0xFFFFFF) | ((alpha & 0xFF) << 24);
}

// A marker pixel: the skin's pixel with alpha, or transparent black where
// the skin has nothing to show.
std::uint32_t MarkerRule(const BitmapDescription& mask, std::int32_t x, std::int32_t y,
                         std::uint32_t alpha) {
  std::uint32_t skin = 0;
  if (!MaskPixel(mask, x, y, skin) || (skin & 0xFFFFFF) == kMarkerRgb) return 0;
  return WithAlpha(skin, alpha);
}

// The top byte is ignored, so a marker is recognised whatever alpha it carries.
bool IsMarker(std::uint32_t pixel) {
  return (pixel & 0xFFFFFF) == kMarkerRgb;
}

// Distance from (x, y) outside the rect to it: to the nearer edge line
// beside an edge, to the corner point in a corner region.
double DistanceOutside(const IntRect& inner, std::int32_t x, std::int32_t y) {
  // The right and bottom sides are exclusive, yet distances count from them. For a rect from 10 to
  // 20 both ways, (23, 15) is 3 away and the corner pixel (23, 24) is hypot(3, 4) = 5.
  const bool left = x < inner.left, right = x >= inner.right;
  const bool above = y < inner.top, below = y >= inner.bottom;
  const double cx = left ? inner.left : inner.right;
  const double cy = above ? inner.top : inner.bottom;
  if ((left || right) && (above || below)) return std::hypot(x - cx, y - cy);
  if (left || right) return std::fabs(x - cx);
  return std::fabs(y - cy);
}

}  // namespace

void UploadMaskedDibToTexture(const IntRect& rect, const DibSurface& surface,
                              const BitmapDescription& mask, TextureObject* texture,
                              std::int32_t alpha) {
  if (texture == nullptr || !texture->texture) return;
  const StagedArea area = StageRect(rect, surface);
  const std::uint32_t a = static_cast<std::uint32_t>(alpha);
  for (std::int32_t y = 0; y < area.height; ++y) {
    std::uint32_t* row = area.Row(y);
    for (std::int32_t x = 0; x < area.width; ++x) {
      if (IsMarker(row[x])) {
        row[x] = MarkerRule(mask, x, y, a);
      } else {
        row[x] = WithAlpha(row[x], InsideMask(mask, x, y) ? 255 : kBeyondMaskAlpha);
      }
    }
  }
  LoadStagedArea(area, texture);
}

void UploadMaskedDibToTextureShaded(const BitmapDescription& mask, const IntRect& innerRect,
                                    const DibSurface& surface, TextureObject* texture,
                                    const IntRect& rect, std::int32_t alpha, bool shade) {
  if (texture == nullptr || !texture->texture) return;
  const std::int32_t width = RectSide(rect.left, rect.right);
  // For a width of 200 and an inner width of 140 the inset is 30, the shrink 10 and the radius 40.
  // An inner rect from 30 to 170 becomes 40 to 160, so the skin reaches alpha 0 at the left edge.
  // The inset is taken from the widths alone and serves the upper and lower sides too.
  const std::int32_t inset = static_cast<std::int32_t>(
      (std::int64_t{width} - RectSide(innerRect.left, innerRect.right)) / 2);
  const std::int32_t shrink = inset / 3;
  const IntRect inner{innerRect.left + shrink, innerRect.top + shrink, innerRect.right - shrink,
                      innerRect.bottom - shrink};
  const double radius = inset + shrink;
  // A width of 200 gives a fall of 150 and a start at 50; the floor of one half is reached at x =
  // 125.
  const std::int32_t fall = static_cast<std::int32_t>(width * 0.75 + 0.5);
  const std::int32_t start = width - fall;

  const StagedArea area = StageRect(rect, surface);
  for (std::int32_t y = 0; y < area.height; ++y) {
    std::uint32_t* row = area.Row(y);
    for (std::int32_t x = 0; x < area.width; ++x) {
      // Frame pixels are opaque here even beyond the mask's area, unlike in the other two uploads.
      if (!IsMarker(row[x])) {
        row[x] = WithAlpha(row[x], 255);
        continue;
      }
      std::uint32_t skin = 0;
      if (!MaskPixel(mask, x, y, skin)) {
        row[x] = 0;
        continue;
      }
      // A fall of 0 would divide by zero below.
      if (shade && fall > 0) {
        const double t = static_cast<double>(x - start) / fall;
        if (t > 0) {
          // At t = 0.25 a channel of 200 becomes 150.
          const double n = std::max(1.0 - t, 0.5);
          std::uint32_t shaded = 0;
          for (int shift : {0, 8, 16}) {
            const double byte = (skin >> shift) & 0xFF;
            shaded |= static_cast<std::uint32_t>(byte * n + 0.5) << shift;
          }
          skin = shaded;
        }
      }
      if (x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom) {
        row[x] = WithAlpha(skin, static_cast<std::uint32_t>(alpha));
        continue;
      }
      const double d = DistanceOutside(inner, x, y);
      // Without a fall-off width the skin ends at the inner rect.
      const double q = radius > 0 ? std::min(d, radius) / radius : (d > 0 ? 1.0 : 0.0);
      // The square keeps the skin strong near the inner rect and drops it faster outwards:
      // halfway, q = 0.5 leaves three quarters, so an alpha of 200 gives 150.
      row[x] = WithAlpha(skin, static_cast<std::uint32_t>((1 - q * q) * alpha + 0.5));
    }
  }
  LoadStagedArea(area, texture);
}

void UploadDibToTextureFaded(const IntRect* revealRects, std::int32_t alpha,
                             const DibSurface& surface, const BitmapDescription& mask,
                             std::int32_t rectCount, const std::int32_t* revealOffsets,
                             TextureObject* texture, const IntRect& rect) {
  if (texture == nullptr || !texture->texture) return;
  // Without both arrays there is no reveal, and frame pixels inside the mask's area all stay
  // opaque.
  if (revealRects == nullptr || revealOffsets == nullptr) rectCount = 0;
  const std::uint32_t a = static_cast<std::uint32_t>(alpha);
  const StagedArea area = StageRect(rect, surface);
  for (std::int32_t y = 0; y < area.height; ++y) {
    std::uint32_t* row = area.Row(y);
    for (std::int32_t x = 0; x < area.width; ++x) {
      const std::uint32_t pixel = row[x];
      if (IsMarker(pixel)) {
        row[x] = MarkerRule(mask, x, y, a);
        continue;
      }
      if (!InsideMask(mask, x, y)) {
        row[x] = WithAlpha(pixel, kBeyondMaskAlpha);
        continue;
      }
      const IntRect* reveal = nullptr;
      std::int32_t offset = 0;
      // Where reveal rects overlap, the first in the array decides.
      for (std::int32_t i = 0; i < rectCount; ++i) {
        const IntRect& r = revealRects[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
          reveal = &r;
          offset = revealOffsets[i];
          break;
        }
      }
      // Summed in 64 bits, so a large offset cannot overflow.
      const std::int64_t u = reveal == nullptr ? 0 : std::int64_t{reveal->left} + offset;
      if (reveal == nullptr || x < u) {
        row[x] = WithAlpha(pixel, 255);
        continue;
      }
      // f is what remains of the frame: 255 at u, 170 a hundred pixels on, and nothing after about
      // 300, where the skin alone is left.
      const std::int64_t f = 255 - static_cast<std::int64_t>((x - u) * 0.85);
      if (f <= 0) {
        row[x] = MarkerRule(mask, x, y, a);
        continue;
      }
      std::uint32_t skin = 0;
      // The pixel is inside the mask's area here, so this happens only when the mask has no bits
      // or is not 32-bit; the frame then fades towards black.
      if (!MaskPixel(mask, x, y, skin)) skin = 0;
      // With no skin to blend into, the frame fades through its own alpha instead.
      if (IsMarker(skin)) {
        row[x] = WithAlpha(pixel, static_cast<std::uint32_t>(f));
        continue;
      }
      // k is the frame's share: at f = 170 the result is two thirds frame and one third skin.
      const double k = static_cast<double>(f) / 255.0;
      std::uint32_t blended = 0;
      for (int shift : {0, 8, 16}) {
        const double m = (skin >> shift) & 0xFF;
        const double p = (pixel >> shift) & 0xFF;
        blended |= static_cast<std::uint32_t>((1 - k) * m + k * p) << shift;
      }
      // Blended pixels carry the skin's alpha, so they join the skin pixels beyond the fade
      // without a step in transparency.
      row[x] = WithAlpha(blended, a);
    }
  }
  LoadStagedArea(area, texture);
}
