/*
 * Provides the row geometry, the painting and the mouse handling that the load and save windows
 * share. AttachSlots fills rowRects, and hit tests and drawing both use them, so the two cannot
 * drift apart. A click takes two steps: OnPress stores the row in pressedRow, and OnClick clears
 * it and calls the derived ActOnRow if the release is still inside that row. Mouse positions go
 * through ScreenToContent before they are compared with the rows.
 */
#include "ui/slots/SlotListWnd.h"

#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/slots/SlotSummary.h"
#include "ui/system/FlyInOpen.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"

IntRect SlotListWnd::RowRect(std::int32_t row) {
  // Rows are 26 high at a pitch of 36, so the 10 pixels between two rows belong to neither. Row 2
  // is (8, 76, 392, 102), and the last row, 30, ends at 1110, inside the content height of 1120.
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
  // The title is captured by value, so the painter does not depend on the caller's string
  // outliving this call.
  PaintWhenSurfacesCome([this, title] {
    if (FrameSurface().dc != nullptr) {
      platform::DrawContext& dc = *FrameSurface().dc;
      dc.SelectFont(GetUiFont(UiFont::Bold16));
      dc.SetTextColour(ColorBlue);
      dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
      DrawTextLine(dc, title, {innerRect.left, innerRect.top, innerRect.right, innerRect.top + 30},
                   ColorBlue, platform::HAlign::Center);
    }
    // The row drawing methods select no font and set no background mode; they rely on what is set
    // here.
    if (ContentSurface().dc != nullptr) {
      ContentSurface().dc->SelectFont(GetUiFont(UiFont::Normal12));
      ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
    }
  });
}

void SlotListWnd::Open(IntPoint point) {
  SlotListWnd& other = Other();
  // Closing the other window first keeps the two lists from standing open together.
  if (other.attached) other.Close(true);
  // The rows are read before the flight starts, so the window already shows the current files
  // while it opens.
  RefreshRows();
  OpenFlyingIn(*this, (ScreenWidth - windowRect.right) / 2, (ScreenHeight - windowRect.bottom) / 2,
               point);
}

std::int32_t SlotListWnd::RowAt(IntPoint point, std::int32_t first, std::int32_t last) const {
  for (std::int32_t i = first; i <= last; ++i) {
    if (PtInRectXY(rowRects[static_cast<std::size_t>(i)], point.x, point.y)) return i;
  }
  // A point in a gap between rows, or beside them, ends up here.
  return Unset;
}

bool SlotListWnd::HoverRow(std::int32_t row) {
  return talk::HoverItem(*this, hoveredRow, row, rowRects[static_cast<std::size_t>(row)]);
}

std::int32_t SlotListWnd::OnPress(bool left, std::int32_t x, std::int32_t y) {
  // While one press is pending, a second one is swallowed and cannot replace the remembered row.
  if (pressedRow != Unset) return MouseResult::Handled;
  const IntPoint point = ScreenToContent(x, y);
  std::int32_t row = Unset;
  for (std::int32_t i = 0; i < kRows && row == Unset; ++i) {
    // A row that refuses presses is passed over as if it were not there, so a press on it ends as
    // NotHandled.
    if (AcceptsPress(i) && PtInRectXY(rowRects[static_cast<std::size_t>(i)], point.x, point.y)) {
      row = i;
    }
  }
  if (row == Unset) return MouseResult::NotHandled;
  // Another button on an accepting row is consumed but arms nothing.
  if (!left) return MouseResult::Handled;
  pressedRow = row;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->DrawEdge(ToPlatformRect(rowRects[static_cast<std::size_t>(row)]),
                                  platform::EdgeKind::Bump);
  }
  Redraw(0, false);
  // Apart from AttachSlots only OnClick clears pressedRow, so the release has to reach this
  // window; without it, later presses would all be swallowed.
  return MouseResult::Capture;
}

std::int32_t SlotListWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedRow == Unset) return MouseResult::NotHandled;
  const std::int32_t row = pressedRow;
  // Cleared before ActOnRow runs, so the action starts with no press pending, whatever it does to
  // the window.
  pressedRow = Unset;
  const IntRect& r = rowRects[static_cast<std::size_t>(row)];
  if (ContentSurface().dc != nullptr)
    ContentSurface().dc->DrawEdge(ToPlatformRect(r), platform::EdgeKind::Raised);
  Redraw(0, false);
  const IntPoint release = ScreenToContent(x, y);
  // Releasing outside the pressed row cancels: the edge is raised again but nothing is acted on.
  if (PtInRectXY(r, release.x, release.y)) ActOnRow(row);
  return MouseResult::Handled;
}

bool SlotListWnd::OnLeave() {
  talk::LeaveItem(*this, hoveredRow);
  return false;
}

void SlotListWnd::ClearRows() {
  talk::ClearContent(*this);
}

void SlotListWnd::ClearRow(std::int32_t row) {
  if (ContentSurface().dc == nullptr) return;
  ContentSurface().dc->FillRect(ToPlatformRect(rowRects[static_cast<std::size_t>(row)]),
                                kWindowKeyColour);
}

void SlotListWnd::FrameRow(std::int32_t row) {
  if (ContentSurface().dc == nullptr) return;
  ContentSurface().dc->FrameRect(ToPlatformRect(rowRects[static_cast<std::size_t>(row)]),
                                 kLabelFrame);
}

void SlotListWnd::DrawPresentRow(std::int32_t row, const SlotRowText& text) {
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  const IntRect& r = rowRects[static_cast<std::size_t>(row)];
  DrawButton(r, dc, {});
  // The date is measured first and the summary gets what remains. The inner rect runs from 16 to
  // 384, so a date 100 wide leaves the summary 16 to 274, with a gap of 10.
  const IntRect inner{r.left + 8, r.top, r.right - 8, r.bottom};
  const std::int32_t dateWidth = dc.MeasureText(text.date).width;
  DrawTextLine(dc, text.date, inner, dc.TextColour(), platform::HAlign::Right);
  DrawTextLine(dc, text.summary,
               {inner.left, inner.top, inner.right - dateWidth - 10, inner.bottom}, dc.TextColour(),
               platform::HAlign::Left);
}

void SlotListWnd::ShowDamaged(std::int32_t row) {
  DrawRowCaption(row, Sjis("このデータは不正です"), ColorBlue);
}

void SlotListWnd::DrawRowCaption(std::int32_t row, const std::string& text, std::uint32_t colour) {
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  // The colour is put back because DrawPresentRow takes its colour from the context; a blue
  // caption must not tint the rows drawn after it.
  const std::uint32_t before = dc.TextColour();
  DrawTextLine(dc, text, rowRects[static_cast<std::size_t>(row)], colour, platform::HAlign::Center);
  dc.SetTextColour(before);
}
