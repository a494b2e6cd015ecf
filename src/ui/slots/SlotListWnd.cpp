#include "ui/slots/SlotListWnd.h"

#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/slots/SlotSummary.h"
#include "world/ContextSettings.h"

namespace {

platform::Rect ToRect(const IntRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

bool Contains(const IntRect& r, IntPoint p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

platform::TextFormat OneLine(platform::HAlign align) {
  platform::TextFormat format;
  format.horizontal = align;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  return format;
}

}  // namespace

IntRect SlotListWnd::RowRect(std::int32_t row) {
  return {8, 4 + 36 * row, 392, 30 + 36 * row};
}

std::string SlotListWnd::SlotFileName(std::int32_t row) {
  return "save" + std::to_string(row) + ".sav";
}

void SlotListWnd::SetupSlots(const char* skin, std::int32_t image) {
  skinName = skin;
  FrameWnd::Setup(kTiled, image, kWidth, kContentHeight, kWidth, kVisibleHeight, kTitleHeight, 224,
                  true, true);
}

void SlotListWnd::AttachSlots(GameWindow* newOwner, WindowList* newPlayer,
                              const std::string& title) {
  FrameWnd::Attach(newOwner, newPlayer);
  pressedRow = Unset;
  for (std::int32_t i = 0; i < kRows; ++i) rowRects[static_cast<std::size_t>(i)] = RowRect(i);
  if (frameSurface.dc != nullptr) {
    platform::DrawContext& dc = *frameSurface.dc;
    dc.SelectFont(GetUiFont(UiFont::Bold16));
    dc.SetTextColour(ColorBlue);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.DrawText(title, {innerRect.left, innerRect.top, innerRect.right, innerRect.top + 30},
                OneLine(platform::HAlign::Center));
  }
  if (contentSurface.dc != nullptr) {
    contentSurface.dc->SelectFont(GetUiFont(UiFont::Normal12));
    contentSurface.dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
}

void SlotListWnd::PlayEffect(const std::string& name) {
  if (owner != nullptr && owner->owner != nullptr) owner->owner->PlaySe(name, nullptr);
}

void SlotListWnd::Open(IntPoint point) {
  SlotListWnd& other = Other();
  if (other.attached) other.Close(true);
  RefreshRows();
  // The full size: a window closed during its flight keeps a smaller rect.
  const std::int32_t width = windowRect.right;
  const std::int32_t height = windowRect.bottom;
  const std::int32_t left = (ScreenWidth - width) / 2;
  const std::int32_t top = (ScreenHeight - height) / 2;
  rect = {left, top, left + width, top + height};
  if (IsOpen(true)) {
    Redraw(0, true);
  } else {
    const WndMotion flight = InitMotion(*this, 64, true, point, IntPoint{32, 32}, 10, 10);
    FadeWnd::Open(&flight);
  }
  PlayEffect("open");
}

std::int32_t SlotListWnd::RowAt(IntPoint point, std::int32_t first, std::int32_t last) const {
  for (std::int32_t i = first; i <= last; ++i) {
    if (Contains(rowRects[static_cast<std::size_t>(i)], point)) return i;
  }
  return Unset;
}

bool SlotListWnd::HoverRow(std::int32_t row) {
  if (row == hoveredRow) return false;
  hoveredRow = row;
  FlashItem(rowRects[static_cast<std::size_t>(row)], true);
  return true;
}

std::int32_t SlotListWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  if (pressedRow != Unset) return MouseResult::Handled;
  const IntPoint point = ScreenToContent(x, y);
  std::int32_t row = Unset;
  for (std::int32_t i = 0; i < kRows && row == Unset; ++i) {
    if (AcceptsPress(i) && Contains(rowRects[static_cast<std::size_t>(i)], point)) row = i;
  }
  if (row == Unset) return MouseResult::NotHandled;
  if (!left) return MouseResult::Handled;
  pressedRow = row;
  if (contentSurface.dc != nullptr) {
    contentSurface.dc->DrawEdge(ToRect(rowRects[static_cast<std::size_t>(row)]),
                                platform::EdgeKind::Bump);
  }
  Redraw(0, false);
  return MouseResult::Capture;
}

std::int32_t SlotListWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedRow == Unset) return MouseResult::NotHandled;
  const std::int32_t row = pressedRow;
  pressedRow = Unset;
  const IntRect& r = rowRects[static_cast<std::size_t>(row)];
  if (contentSurface.dc != nullptr)
    contentSurface.dc->DrawEdge(ToRect(r), platform::EdgeKind::Raised);
  Redraw(0, false);
  if (Contains(r, ScreenToContent(x, y))) ActOnRow(row);
  return MouseResult::Handled;
}

bool SlotListWnd::OnLeave() {
  if (hoveredRow != Unset) {
    HideButtonFlash(owner);
    hoveredRow = Unset;
  }
  return false;
}

void SlotListWnd::ClearRows() {
  if (contentSurface.dc == nullptr) return;
  contentSurface.dc->FillRect({0, 0, contentSurface.bitmap.width, contentSurface.bitmap.height},
                              kWindowKeyColour);
}

void SlotListWnd::ClearRow(std::int32_t row) {
  if (contentSurface.dc == nullptr) return;
  contentSurface.dc->FillRect(ToRect(rowRects[static_cast<std::size_t>(row)]), kWindowKeyColour);
}

void SlotListWnd::FrameRow(std::int32_t row) {
  if (contentSurface.dc == nullptr) return;
  contentSurface.dc->FrameRect(ToRect(rowRects[static_cast<std::size_t>(row)]), kLabelFrame);
}

void SlotListWnd::DrawPresentRow(std::int32_t row, const SlotRowText& text) {
  if (contentSurface.dc == nullptr) return;
  platform::DrawContext& dc = *contentSurface.dc;
  const IntRect& r = rowRects[static_cast<std::size_t>(row)];
  DrawButton(r, dc, {});
  const IntRect inner{r.left + 8, r.top, r.right - 8, r.bottom};
  const std::int32_t dateWidth = dc.MeasureText(text.date).width;
  dc.DrawText(text.date, ToRect(inner), OneLine(platform::HAlign::Right));
  dc.DrawText(text.summary, {inner.left, inner.top, inner.right - dateWidth - 10, inner.bottom},
              OneLine(platform::HAlign::Left));
}

void SlotListWnd::DrawRowCaption(std::int32_t row, const std::string& text, std::uint32_t colour) {
  if (contentSurface.dc == nullptr) return;
  platform::DrawContext& dc = *contentSurface.dc;
  const std::uint32_t before = dc.SetTextColour(colour);
  dc.DrawText(text, ToRect(rowRects[static_cast<std::size_t>(row)]),
              OneLine(platform::HAlign::Center));
  dc.SetTextColour(before);
}
