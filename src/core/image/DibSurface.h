#pragma once

// The drawing surface of everything outside the 3-D renderer: a drawing
// context with a 32-bit top-down bitmap selected, and the description of that
// bitmap (its pixel bits are 0xAARRGGBB words, rows top-down). Window frames,
// text boards, pictures, faces and the atlas are all drawn into these and
// then uploaded as textures.

#include <cstdint>
#include <memory>

#include "core/Directions.h"
#include "core/IntRect.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/GdiTypes.h"

// The description of the bitmap selected into a surface; all zero when none.
struct BitmapDescription {
  std::int32_t type = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t widthBytes = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitsPixel = 0;
  std::uint32_t* bits = nullptr;
};

class DibSurface {
 public:
  DibSurface() = default;
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;
  DibSurface(DibSurface&&) = default;
  DibSurface& operator=(DibSurface&&) = default;

  // For a context made elsewhere: the bitmap it holds now becomes the one it
  // is restored to.
  void InitDC(std::unique_ptr<platform::DrawContext> context);
  // Puts the first bitmap back, then drops the context; the description is
  // cleared.
  void Release();
  // A plain stretched copy of the whole bitmap onto the target.
  void StretchDraw(platform::DrawContext& target, std::int32_t x, std::int32_t y,
                   std::int32_t width, std::int32_t height) const;

  bool HasDC() const { return dc != nullptr; }
  // The selected bitmap, or null.
  const platform::BitmapPtr& SelectedBitmap() const;
  // Takes the selected bitmap out of the surface for keeping (a cache, the
  // atlas): the first bitmap goes back in, the description is cleared, and
  // the caller holds the only reference the surface had.
  platform::BitmapPtr TakeBitmap();

  std::unique_ptr<platform::DrawContext> dc;
  platform::BitmapPtr firstBitmap;  // what the context held when it was made
  BitmapDescription bitmap;
};

// Makes a new context for the surface (dropping any it had) and a bitmap of
// width × height selected into it; a 1 × 1 bitmap stands in when that size
// cannot be had. Returns the new description.
BitmapDescription CreateDibDC(DibSurface& surface, std::int32_t width, std::int32_t height);
// As CreateDibDC (charged alike), with a bitmap of all-zero pixels counted
// against the picture budget (core/image/PictureBudget.h) while it lives:
// a surface made of a picture to be shown (a background). False, with the
// surface left as it was, when the budget has no room for it or the size
// cannot be had: no stand-in.
bool CreateCountedDibDC(DibSurface& surface, std::int32_t width, std::int32_t height);
// As CreateDibDC, with a bitmap made elsewhere (a decoded image) selected.
BitmapDescription CreateDibDCWith(DibSurface& surface, platform::BitmapPtr bitmap);
// The same bitmap creation for a surface that has its context (one is made
// when it has none). The bitmap selected before is not restored or dropped by
// the surface: whoever else holds it keeps it.
BitmapDescription CreateDib(DibSurface& surface, std::int32_t width, std::int32_t height);
// When another bitmap than the first is selected, puts the first back.
void RestoreDcBitmap(DibSurface& surface);

// The description of a bitmap (all zero for none).
BitmapDescription DescribeBitmap(const platform::BitmapPtr& bitmap);

// A plain stretched copy of the source's top-left sourceWidth × sourceHeight.
void StretchBltFromDc(const DibSurface& source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                      platform::DrawContext& target, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height);

// The drawing layer's form of a rect.
inline platform::Rect ToPlatformRect(const IntRect& r) {
  return platform::Rect{r.left, r.top, r.right, r.bottom};
}
inline IntRect ToIntRect(const platform::Rect& r) {
  return IntRect{r.left, r.top, r.right, r.bottom};
}

// Colours are 0x00BBGGRR colour values.
void FillRectColor(std::uint32_t colour, platform::DrawContext& target, const IntRect& rect);
void FrameRectColor(std::uint32_t colour, platform::DrawContext& target, const IntRect& rect);

// (left + (right - left) / 2, top + (bottom - top) / 2), divisions toward zero.
IntPoint GetRectCenter(const IntRect& rect);
// Left and top inclusive, right and bottom exclusive.
bool PtInRectXY(const IntRect& rect, std::int32_t x, std::int32_t y);

// The shared scratch surface: one context for building cached bitmaps and
// the atlas. Its context exists from the first call on.
DibSurface& SharedScratchSurface();
// Releases the scratch surface (shutdown and tests).
void ReleaseSharedScratchSurface();
