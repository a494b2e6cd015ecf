// Copies between bitmaps: plain, stretched, colour-keyed and alpha-blended.

#include <algorithm>
#include <optional>

#include "platform/gdi/DrawContext.h"

namespace platform {

namespace {

// Maps destination pixels onto source pixels (nearest pixel, toward the
// source rect's top-left) and hands every pair whose both ends lie inside
// their bitmaps to the visitor.
template <typename Visit>
bool ForEachMappedPixel(Bitmap& dest, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, const Bitmap& source, std::int32_t sourceX,
                        std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight,
                        Visit visit) {
  // Positive sizes also keep the divisions by width and height below from a zero divisor.
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return false;
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t y0 = std::max<std::int64_t>(y, 0);
  // The sums are taken in 64 bits, since x + width can pass the 32-bit range when x is near its
  // limit.
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + width, dest.Width());
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + height, dest.Height());
  // With equal sizes each source pixel sits at a fixed distance from its destination pixel, so the
  // bounds can be settled beforehand and the inner loop needs no test.
  if (width == sourceWidth && height == sourceHeight) {
    // Unscaled: clip once against both bitmaps.
    const std::int64_t left = std::max<std::int64_t>(x0, std::int64_t{x} - sourceX);
    // With x 10, width 30, sourceX -3 and a source 20 wide, left is 13 and right 33 (in a wide
    // enough destination): the columns before 13 and from 33 on have no source pixel and stay as
    // they are.
    const std::int64_t right =
        std::min<std::int64_t>(x1, std::int64_t{x} - sourceX + source.Width());
    const std::int64_t top = std::max<std::int64_t>(y0, std::int64_t{y} - sourceY);
    const std::int64_t bottom =
        std::min<std::int64_t>(y1, std::int64_t{y} - sourceY + source.Height());
    for (std::int64_t dy = top; dy < bottom; ++dy) {
      const std::uint32_t* sourceRow = source.Row(static_cast<std::int32_t>(sourceY + (dy - y)));
      std::uint32_t* destRow = dest.Row(static_cast<std::int32_t>(dy));
      // In that example shift is -13, so destination column 13 reads source column 0.
      const std::int64_t shift = std::int64_t{sourceX} - x;
      for (std::int64_t dx = left; dx < right; ++dx) visit(destRow[dx], sourceRow[dx + shift]);
    }
    return true;
  }
  for (std::int64_t dy = y0; dy < y1; ++dy) {
    // Multiplying before dividing keeps the fraction: 8 source rows onto 3 give offsets 0, 2 and
    // 5, and 2 rows onto 4 give 0, 0, 1, 1. As dy never lies before y, the division rounds down.
    const std::int64_t sy = sourceY + (dy - y) * sourceHeight / height;
    // The source rect may hang over its bitmap on either side, so the scaled path tests each
    // mapped row, and each column below, before touching a pixel.
    if (sy < 0 || sy >= source.Height()) continue;
    const std::uint32_t* sourceRow = source.Row(static_cast<std::int32_t>(sy));
    std::uint32_t* destRow = dest.Row(static_cast<std::int32_t>(dy));
    for (std::int64_t dx = x0; dx < x1; ++dx) {
      const std::int64_t sx = sourceX + (dx - x) * sourceWidth / width;
      if (sx < 0 || sx >= source.Width()) continue;
      visit(destRow[dx], sourceRow[sx]);
    }
  }
  return true;
}

// When source and destination are one bitmap, the copy reads a snapshot so
// that overlapping copies see the pixels from before the copy.
class SourceView {
 public:
  // The test is for the same object, not for overlapping rects, so a copy within one bitmap
  // duplicates the whole of it, however small the area.
  SourceView(const Bitmap* dest, const Bitmap* source) : source_(source) {
    if (dest == source) snapshot_.emplace(*source);
  }
  // The reference may point into the view itself, so the view must outlive the copy; the callers
  // hold it in a local variable.
  const Bitmap& Get() const { return snapshot_ ? *snapshot_ : *source_; }

 private:
  const Bitmap* source_;
  std::optional<Bitmap> snapshot_;
};

// Product of two bytes on a scale where 255 means one, rounded to nearest: 128 by 128 gives 16511
// / 255 = 64, and 255 leaves the other factor unchanged.
std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
  return (a * b + 127) / 255;
}

}  // namespace

bool DrawContext::BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         const Bitmap* source, std::int32_t sourceX, std::int32_t sourceY) {
  // Passing the same size twice selects the unscaled path, and the null checks and the snapshot
  // come with StretchBlt.
  return StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height);
}

bool DrawContext::StretchBlt(std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, const Bitmap* source, std::int32_t sourceX,
                             std::int32_t sourceY, std::int32_t sourceWidth,
                             std::int32_t sourceHeight) {
  if (!bitmap_ || !source) return false;
  const SourceView view(bitmap_.get(), source);
  return ForEachMappedPixel(*bitmap_, x, y, width, height, view.Get(), sourceX, sourceY,
                            sourceWidth, sourceHeight,
                            [](std::uint32_t& d, std::uint32_t s) { d = s; });
}

bool DrawContext::TransparentBlt(std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, const Bitmap* source, std::int32_t sourceX,
                                 std::int32_t sourceY, std::int32_t sourceWidth,
                                 std::int32_t sourceHeight, std::uint32_t colourKey) {
  if (!bitmap_ || !source) return false;
  // The key is converted to pixel order once, so that the visitor can compare it directly with a
  // pixel's colour bits. A source pixel's alpha has no part in the match, but is copied with the
  // rest when the pixel is.
  const std::uint32_t key = ColourToPixel(colourKey & 0x00FFFFFF);
  const SourceView view(bitmap_.get(), source);
  return ForEachMappedPixel(*bitmap_, x, y, width, height, view.Get(), sourceX, sourceY,
                            sourceWidth, sourceHeight, [key](std::uint32_t& d, std::uint32_t s) {
                              if (PixelRgb(s) != key) d = s;
                            });
}

bool DrawContext::AlphaBlend(std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, const Bitmap* source, std::int32_t sourceX,
                             std::int32_t sourceY, std::int32_t sourceWidth,
                             std::int32_t sourceHeight, BlendMode mode) {
  if (!bitmap_ || !source) return false;
  const std::uint32_t constant = mode.constantAlpha;
  const bool perPixel = mode.perPixelAlpha;
  const SourceView view(bitmap_.get(), source);
  return ForEachMappedPixel(*bitmap_, x, y, width, height, view.Get(), sourceX, sourceY,
                            sourceWidth, sourceHeight,
                            [constant, perPixel](std::uint32_t& d, std::uint32_t s) {
                              // Source channels scaled by the constant alpha; the destination keeps
                              // what the (scaled) source alpha leaves of it. Without per-pixel
                              // alpha the constant alone decides.
                              const std::uint32_t sourceAlpha = Mul255(s >> 24, constant);
                              // With constant alpha 128 and a source alpha of 128, sourceAlpha is
                              // 64 and 191 parts of the destination remain; without per-pixel
                              // alpha 127 remain.
                              const std::uint32_t keep = 255 - (perPixel ? sourceAlpha : constant);
                              std::uint32_t out = 0;
                              // The alpha byte is blended as a fourth channel by the same rule, so
                              // the destination's alpha changes too.
                              for (int shift = 0; shift < 32; shift += 8) {
                                const std::uint32_t sc = Mul255((s >> shift) & 0xFF, constant);
                                const std::uint32_t dc = Mul255((d >> shift) & 0xFF, keep);
                                // A source whose colour exceeds its alpha can push the sum past
                                // 255: colour 255 with alpha 0 over 255 makes 510. Without the cap
                                // the excess would spill into the next channel's bits.
                                out |= std::min<std::uint32_t>(sc + dc, 255) << shift;
                              }
                              d = out;
                            });
}

}  // namespace platform
