#include "campaign/windows/WindowDrawing.h"

#include <algorithm>

#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/image/FlagBitmaps.h"
#include "core/loop/Options.h"
#include "ui/fade/FadeWnd.h"

void DrawChipInArea(platform::DrawContext& dc, const std::string& chip, const IntRect& area,
                    std::int32_t maxHeight) {
  const platform::BitmapPtr bitmap = GetChipBitmap(chip);
  if (!bitmap) return;
  const std::int32_t width = std::min(bitmap->Width(), area.right - area.left);
  const std::int32_t height = std::min({bitmap->Height(), area.bottom - area.top, maxHeight});
  if (width <= 0 || height <= 0) return;
  dc.TransparentBlt(area.left + (area.right - area.left - width) / 2, area.top, width, height,
                    bitmap.get(), (bitmap->Width() - width) / 2, 0, width, height,
                    AtlasColourKey(AtlasSet::Unit));
}

void DrawChipCentred(platform::DrawContext& dc, const std::string& chip, const IntRect& box) {
  const platform::BitmapPtr bitmap = GetChipBitmap(chip);
  if (!bitmap) return;
  const std::int32_t boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  const std::int32_t width = std::min(bitmap->Width(), boxWidth);
  const std::int32_t height = std::min(bitmap->Height(), boxHeight);
  if (width <= 0 || height <= 0) return;
  dc.TransparentBlt(box.left + (boxWidth - width) / 2, box.top + (boxHeight - height) / 2, width,
                    height, bitmap.get(), (bitmap->Width() - width) / 2,
                    (bitmap->Height() - height) / 2, width, height, AtlasColourKey(AtlasSet::Unit));
}

void DrawFlagHalf(platform::DrawContext& dc, const std::string& flag, std::int32_t x,
                  std::int32_t y) {
  if (flag.empty()) return;
  const std::optional<FlagBitmaps> flags = GetFlagBitmaps(flag);
  if (!flags || !flags->left) return;
  dc.TransparentBlt(x, y, kFlagSize, kFlagSize, flags->left.get(), 0, 0, kFlagSize, kFlagSize,
                    kWindowKeyColour);
}

IntPoint ContentToScreen(const FrameWnd& window, IntPoint content) {
  return {window.rect.left + window.contentRect.left + content.x,
          window.rect.top + window.contentRect.top + content.y - window.ScrollOffset()};
}

void SetWindowText(FrameWnd& window, std::optional<UiFont> font,
                   std::optional<std::uint32_t> colour) {
  for (DibSurface* surface : {&window.FrameSurface(), &window.ContentSurface()}) {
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
  if (window.IsOpen()) {
    window.Redraw(0, true);
    return;
  }
  window.Redraw();
  const WndMotion flight = FadeWnd::InitMotion(window, 64, screenAim, from, startSize, 10, 10);
  window.Open(&flight);
}
