/*
 * Gives the talk windows their sounds, locks, drawing setup and button tracking, and keeps no
 * state of its own. Sounds and locks go to the root two owners up, text and clearing to the
 * content surface, and each is skipped when its target is absent. The pressed and hovered indexes
 * belong to the caller, which passes the same variable through press and release, or through hover
 * and leave.
 */
#include "ui/talk/TalkWindowParts.h"

#include "core/Unset.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "platform/gdi/Font.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/frame/FrameWnd.h"

namespace talk {

GameMngBase* RootOf(const FrameWnd& window) {
  return window.owner != nullptr ? window.owner->owner : nullptr;
}

void PlayEffect(const FrameWnd& window, const std::string& name) {
  if (GameMngBase* root = RootOf(window)) root->PlaySe(name, nullptr);
}

void TakeLock(const FrameWnd& window, const std::string& name) {
  if (GameMngBase* root = RootOf(window)) root->task.TakeLock(name);
}

// Does nothing once the window has no owner, so release before detaching it or the lock stays
// taken.
void ReleaseLock(const FrameWnd& window, const std::string& name) {
  if (GameMngBase* root = RootOf(window)) root->task.ReleaseLock(name);
}

void SelectText(FrameWnd& window, const std::shared_ptr<platform::Font>& font,
                std::uint32_t colour) {
  if (!window.ContentSurface().HasDC()) return;
  platform::DrawContext& dc = *window.ContentSurface().dc;
  // A null font keeps the one already selected; the colour and background are still set.
  if (font != nullptr) dc.SelectFont(font);
  dc.SetTextColour(colour);
  dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
}

void SelectText(FrameWnd& window, UiFont font, std::uint32_t colour) {
  SelectText(window, GetUiFont(font), colour);
}

void ClearContent(FrameWnd& window) {
  if (!window.ContentSurface().HasDC()) return;
  FillRectColor(
      kWindowKeyColour, *window.ContentSurface().dc,
      {0, 0, window.ContentSurface().bitmap.width, window.ContentSurface().bitmap.height});
}

void PlaceWindow(FrameWnd& window, std::int32_t left, std::int32_t top) {
  // The right and bottom of windowRect serve as width and height, so it must start at 0, 0: 300 by
  // 120 placed at 50, 40 gives 50, 40, 350, 160.
  window.rect = {left, top, left + window.windowRect.right, top + window.windowRect.bottom};
}

std::int32_t PressItem(FrameWnd& window, std::int32_t& pressed, std::int32_t item,
                       const PaintItem& paint) {
  if (item == Unset) return MouseResult::NotHandled;
  pressed = item;
  paint(item, true);
  window.Redraw();
  return MouseResult::Capture;
}

bool ReleaseItem(FrameWnd& window, std::int32_t& pressed, std::int32_t item,
                 const PaintItem& paint) {
  // Copied before the reset, for the painting and the comparison. A press must be pending, as
  // paint gets this index unchecked. Pressing 2 and releasing over 3 paints 2 up and returns
  // false.
  const std::int32_t released = pressed;
  pressed = Unset;
  paint(released, false);
  window.Redraw();
  return item == released;
}

bool HoverItem(FrameWnd& window, std::int32_t& hovered, std::int32_t item, const IntRect& rect) {
  if (item == Unset) {
    LeaveItem(window, hovered);
    return false;
  }
  // Moves within one item do not start its flash again.
  if (item == hovered) return false;
  hovered = item;
  window.FlashItem(rect, true);
  return true;
}

void LeaveItem(FrameWnd& window, std::int32_t& hovered) {
  if (hovered != Unset) HideButtonFlash(window.owner);
  hovered = Unset;
}

}  // namespace talk
