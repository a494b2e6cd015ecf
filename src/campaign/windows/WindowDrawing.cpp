/*
 * Blits unit chips and flag halves into a window's surface, prepares its text state, and places
 * windows on the screen. Both chip functions go through one clipping blit and differ only in
 * vertical placement. The drawing calls leave the target untouched when an image is missing.
 * Opening a window works on its rectangle first, since the redraw and the flight start from the
 * centred position.
 */
#include "campaign/windows/WindowDrawing.h"

#include <algorithm>

#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/Options.h"
#include "ui/fade/FadeWnd.h"

namespace {

// The chip colour-keyed into the area, centred across; a larger chip shows
// its middle. It stands at the area's top, or centred down as well.
void BlitChip(platform::DrawContext& dc, const std::string& chip, const IntRect& area,
              std::int32_t maxHeight, bool centreDown) {
  const platform::BitmapPtr bitmap = GetChipBitmap(chip);
  if (!bitmap) return;
  const std::int32_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  // The blit never scales: source and target share this size. A chip 48 wide in an area 32 wide is
  // cut to 32 and read from source x 8; one 20 wide keeps its size and starts 6 pixels in.
  const std::int32_t width = std::min(bitmap->Width(), areaWidth);
  const std::int32_t height = std::min({bitmap->Height(), areaHeight, maxHeight});
  if (width <= 0 || height <= 0) return;
  const std::int32_t top = centreDown ? area.top + (areaHeight - height) / 2 : area.top;
  const std::int32_t sourceTop = centreDown ? (bitmap->Height() - height) / 2 : 0;
  dc.TransparentBlt(area.left + (areaWidth - width) / 2, top, width, height, bitmap.get(),
                    (bitmap->Width() - width) / 2, sourceTop, width, height,
                    AtlasColourKey(AtlasSet::Unit));
}

}  // namespace

void DrawChipInArea(platform::DrawContext& dc, const std::string& chip, const IntRect& area,
                    std::int32_t maxHeight) {
  BlitChip(dc, chip, area, maxHeight, false);
}

void DrawChipCentred(platform::DrawContext& dc, const std::string& chip, const IntRect& box) {
  BlitChip(dc, chip, box, box.bottom - box.top, true);
}

void DrawFlagHalf(platform::DrawContext& dc, const std::string& flag, std::int32_t x,
                  std::int32_t y) {
  if (flag.empty()) return;
  const std::optional<FlagBitmaps> flags = GetFlagBitmaps(flag);
  if (!flags || !flags->left) return;
  dc.TransparentBlt(x, y, kFlagSize, kFlagSize, flags->left.get(), 0, 0, kFlagSize, kFlagSize,
                    kWindowKeyColour);
}

// Scrolling down moves content up, so the offset is subtracted: window top 50, content top 20, y
// 100 and offset 30 give screen y 140.
IntPoint ContentToScreen(const FrameWnd& window, IntPoint content) {
  return {window.rect.left + window.contentRect.left + content.x,
          window.rect.top + window.contentRect.top + content.y - window.ScrollOffset()};
}

void SetWindowText(FrameWnd& window, std::optional<UiFont> font,
                   std::optional<std::uint32_t> colour) {
  for (DibSurface* surface : {&window.FrameSurface(), &window.ContentSurface()}) {
    // A surface without a context is skipped, so text settings made before it has one do not reach
    // it.
    if (surface->dc == nullptr) continue;
    if (font) surface->dc->SelectFont(GetUiFont(*font));
    if (colour) surface->dc->SetTextColour(*colour);
    surface->dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

void OpenCentred(FadeWnd& window, std::optional<IntPoint> from, bool screenAim,
                 IntPoint startSize) {
  IntRect& r = window.rect;
  const std::int32_t width = r.right - r.left;
  const std::int32_t height = r.bottom - r.top;
  const std::int32_t left = (ScreenWidth - width) / 2;
  const std::int32_t top = (ScreenHeight - height) / 2;
  r = {left, top, left + width, top + height};
  window.restingRect = r;
  // An open window gets no second flight; it is only redrawn at its new place.
  if (window.IsOpen()) {
    window.Redraw(0, true);
    return;
  }
  window.Redraw();
  const WndMotion flight = FadeWnd::InitMotion(window, 64, screenAim, from, startSize, 10, 10);
  window.Open(&flight);
}
