/*
 * Makes the bitmaps a DibSurface draws on, selects them into its drawing context and copies them
 * to other contexts. CreateDibDC starts with a fresh context, CreateDib keeps the one there is,
 * and both meet in MakeDib after the work has been charged. A bitmap made elsewhere enters through
 * CreateDibDCWith and leaves through TakeBitmap. The surface remembers in firstBitmap what to
 * select when its own bitmap goes; for contexts made here that is null. One scratch surface, made
 * on demand, is shared by its callers, so what one of them leaves in it the next one finds.
 */
#include "core/image/DibSurface.h"

#include <algorithm>
#include <utility>

#include "core/WorkMeter.h"
#include "core/image/PictureBudget.h"

namespace {

// SelectedBitmap returns a reference, so its null answer has to be an object that outlives the
// call.
const platform::BitmapPtr kNoBitmap;

// A surface of 640 × 480 has 307,200 pixels and is charged 153,600 units.
constexpr std::uint64_t kPixelsPerUnit = 2;

// The bitmap a failed creation falls back to.
platform::BitmapPtr NewBitmapOrStandIn(std::int32_t width, std::int32_t height) {
  // The result can be smaller than asked for, so sizes must be read from the bitmap or its
  // description, not from the request.
  if (platform::BitmapPtr bitmap = platform::Bitmap::Create(width, height)) return bitmap;
  return platform::Bitmap::Create(1, 1);
}

// A surface made for a statement (a window's frame and content, a card's
// band) is its work: its pixels are taken fresh and, as a window's are,
// filled at once. Charged before anything is made or replaced.
void ChargeSurface(std::int32_t width, std::int32_t height) {
  // A negative side counts as 0; without that its cast to unsigned would become an enormous
  // charge. The product is taken in 64 bits, where two 32-bit sides cannot overflow.
  WorkMeter::ChargeEach(static_cast<std::uint64_t>(std::max(width, 0)) *
                            static_cast<std::uint64_t>(std::max(height, 0)) / kPixelsPerUnit,
                        1);
}

// The bitmap of the size selected into the surface (a context made for it
// if it has none); uncharged.
BitmapDescription MakeDib(DibSurface& surface, std::int32_t width, std::int32_t height) {
  // An existing context keeps its firstBitmap, so a later RestoreDcBitmap still finds the bitmap
  // from before the surface's own.
  if (!surface.dc) {
    surface.dc = std::make_unique<platform::DrawContext>();
    surface.firstBitmap.reset();
  }
  platform::BitmapPtr created = NewBitmapOrStandIn(width, height);
  surface.dc->SelectBitmap(created);
  surface.bitmap = DescribeBitmap(created);
  return surface.bitmap;
}

}  // namespace

// The bits are a plain pointer that does not keep the bitmap alive: a description kept for longer
// than its bitmap must not be drawn through.
BitmapDescription DescribeBitmap(const platform::BitmapPtr& bitmap) {
  BitmapDescription d;
  if (!bitmap) return d;
  d.width = bitmap->Width();
  d.height = bitmap->Height();
  d.widthBytes = bitmap->RowBytes();
  d.planes = 1;
  d.bitsPixel = 32;
  d.bits = bitmap->Pixels();
  return d;
}

void DibSurface::InitDC(std::unique_ptr<platform::DrawContext> context) {
  dc = std::move(context);
  firstBitmap = dc ? dc->SelectedBitmap() : nullptr;
  bitmap = DescribeBitmap(firstBitmap);
}

void DibSurface::Release() {
  // Has to come first, as it needs both the context and firstBitmap. Without a context it does
  // nothing, so releasing twice is harmless.
  RestoreDcBitmap(*this);
  dc.reset();
  firstBitmap.reset();
  bitmap = BitmapDescription{};
}

const platform::BitmapPtr& DibSurface::SelectedBitmap() const {
  return dc ? dc->SelectedBitmap() : kNoBitmap;
}

platform::BitmapPtr DibSurface::TakeBitmap() {
  if (!dc) return nullptr;
  // SelectBitmap hands back the bitmap it replaces, which is how the reference passes to the
  // caller.
  platform::BitmapPtr taken = dc->SelectBitmap(firstBitmap);
  bitmap = BitmapDescription{};
  return taken;
}

void DibSurface::StretchDraw(platform::DrawContext& target, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height) const {
  const platform::BitmapPtr& source = SelectedBitmap();
  if (!source) return;
  target.StretchBlt(x, y, width, height, source.get(), 0, 0, source->Width(), source->Height());
}

BitmapDescription CreateDibDC(DibSurface& surface, std::int32_t width, std::int32_t height) {
  ChargeSurface(width, height);
  surface.dc = std::make_unique<platform::DrawContext>();
  surface.firstBitmap.reset();
  surface.bitmap = BitmapDescription{};
  return MakeDib(surface, width, height);
}

bool CreateCountedDibDC(DibSurface& surface, std::int32_t width, std::int32_t height) {
  ChargeSurface(width, height);
  // The bitmap is made before the surface is touched, so a refusal leaves its context and picture
  // usable.
  platform::BitmapPtr bitmap = NewCountedBitmap(width, height);
  if (!bitmap) return false;
  CreateDibDCWith(surface, std::move(bitmap));
  return true;
}

BitmapDescription CreateDibDCWith(DibSurface& surface, platform::BitmapPtr bitmap) {
  surface.dc = std::make_unique<platform::DrawContext>();
  surface.firstBitmap.reset();
  // Described before the move below, which leaves the parameter empty.
  surface.bitmap = DescribeBitmap(bitmap);
  surface.dc->SelectBitmap(std::move(bitmap));
  return surface.bitmap;
}

BitmapDescription CreateDib(DibSurface& surface, std::int32_t width, std::int32_t height) {
  ChargeSurface(width, height);
  return MakeDib(surface, width, height);
}

void RestoreDcBitmap(DibSurface& surface) {
  // With the first bitmap already selected, the description is left as it is.
  if (!surface.dc || surface.dc->SelectedBitmap() == surface.firstBitmap) return;
  surface.dc->SelectBitmap(surface.firstBitmap);
  surface.bitmap = DescribeBitmap(surface.firstBitmap);
}

void StretchBltFromDc(const DibSurface& source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                      platform::DrawContext& target, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height) {
  const platform::BitmapPtr& bitmap = source.SelectedBitmap();
  if (!bitmap) return;
  target.StretchBlt(x, y, width, height, bitmap.get(), 0, 0, sourceWidth, sourceHeight);
}

void FillRectColor(std::uint32_t colour, platform::DrawContext& target, const IntRect& rect) {
  target.FillRect(ToPlatformRect(rect), colour);
}

void FrameRectColor(std::uint32_t colour, platform::DrawContext& target, const IntRect& rect) {
  target.FrameRect(ToPlatformRect(rect), colour);
}

// From left 10 to right 15 gives 10 + 5 / 2 = 12; a reversed rect from 10 to 5 gives 10 - 2 = 8.
IntPoint GetRectCenter(const IntRect& rect) {
  // Widened so that rects spanning most of the integer range do not overflow.
  const std::int64_t x = rect.left + (std::int64_t{rect.right} - rect.left) / 2;
  const std::int64_t y = rect.top + (std::int64_t{rect.bottom} - rect.top) / 2;
  return IntPoint{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

// A rect whose sides coincide or are reversed contains no point.
bool PtInRectXY(const IntRect& rect, std::int32_t x, std::int32_t y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

DibSurface& SharedScratchSurface() {
  static DibSurface surface;
  // Checked on each call, so the surface can be used again after ReleaseSharedScratchSurface.
  if (!surface.HasDC()) surface.InitDC(std::make_unique<platform::DrawContext>());
  return surface;
}

void ReleaseSharedScratchSurface() {
  SharedScratchSurface().Release();
}
