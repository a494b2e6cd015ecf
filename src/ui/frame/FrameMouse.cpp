// The window's generic mouse behaviour: close box, scroll bar (arrows, thumb,
// paging, wheel) and dragging the window; everything else goes to the
// window's hooks.

#include <algorithm>

#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/frame/FrameWnd.h"
#include "ui/frame/WindowList.h"

namespace {

void PlayEffect(GameWindow* owner, const char* name) {
  if (owner != nullptr && owner->owner != nullptr) owner->owner->PlaySe(name, nullptr);
}

void Invert(DibSurface& surface, const IntRect& r) {
  if (surface.HasDC()) surface.dc->InvertRect(ToPlatformRect(r));
}

}  // namespace

std::int32_t FrameWnd::ScrollOffset() const {
  if (!scrollable) return 0;
  const std::int32_t travel =
      (trackRect.bottom - trackRect.top) - (thumbRect.bottom - thumbRect.top);
  // A thumb that fills the whole track has nowhere to go: the content shows
  // from its top.
  if (travel <= 0) return 0;
  const double hidden = ContentHeight() - ContentVisibleHeight();
  return static_cast<std::int32_t>(
      static_cast<double>(thumbRect.top - trackRect.top) / travel * hidden + 0.5);
}

bool FrameWnd::MoveThumbTo(std::int32_t top) {
  const std::int32_t height = thumbRect.bottom - thumbRect.top;
  top = std::max(trackRect.top, std::min(top, trackRect.bottom - height));
  if (top == thumbRect.top) return false;
  thumbRect.top = top;
  thumbRect.bottom = top + height;
  return true;
}

void FrameWnd::ScrollBy(std::int32_t pixels) {
  if (!scrollable) return;
  if (!MoveThumbTo(thumbRect.top + pixels)) return;
  PaintScrollBar();
  Redraw(0, false);
}

void FrameWnd::ScrollThumbTo(std::int32_t position) {
  if (!scrollable) return;
  if (!MoveThumbTo(position - ContentVisibleHeight() / 2)) return;
  PaintScrollBar();
  Redraw(0, false);
}

void FrameWnd::ScrollContentTo(std::int32_t offset) {
  if (!scrollable) return;
  const std::int32_t travel =
      (trackRect.bottom - trackRect.top) - (thumbRect.bottom - thumbRect.top);
  const std::int32_t hidden = ContentHeight() - ContentVisibleHeight();
  if (travel <= 0 || hidden <= 0) return;
  const double share = static_cast<double>(std::clamp(offset, 0, hidden)) / hidden;
  if (!MoveThumbTo(trackRect.top + static_cast<std::int32_t>(share * travel + 0.5))) return;
  PaintScrollBar();
  Redraw(0, false);
}

void FrameWnd::ScrollToShow(std::int32_t top, std::int32_t bottom) {
  if (!scrollable) return;
  const std::int32_t visible = ContentVisibleHeight();
  const std::int32_t shown = ScrollOffset();
  const bool upward = top < shown || bottom - top > visible;
  if (!upward && bottom <= shown + visible) return;
  ScrollContentTo(upward ? top : bottom - visible);
  // One thumb pixel may stand for several content rows, and the rounding
  // may stop one short: step on until the rows show or the thumb is at its end.
  bool stepped = false;
  while (upward ? ScrollOffset() > top : ScrollOffset() + visible < bottom) {
    if (!MoveThumbTo(thumbRect.top + (upward ? -1 : 1))) break;
    stepped = true;
  }
  if (!stepped) return;
  PaintScrollBar();
  Redraw(0, false);
}

std::int32_t FrameWnd::HitScrollTrack(std::int32_t x, std::int32_t y) const {
  if (!scrollable) return 0;
  const std::int32_t wx = x - rect.left, wy = y - rect.top;
  if (!PtInRectXY(trackRect, wx, wy)) return 0;
  if (wy < thumbRect.top + 16) return -1;
  if (wy > thumbRect.bottom - 16) return 1;
  return 0;
}

std::int32_t FrameWnd::OnMouseDown(bool left, std::int32_t x, std::int32_t y) {
  if (IsFading()) return MouseResult::Handled;
  const std::int32_t wx = x - rect.left, wy = y - rect.top;

  if (closeBoxHeld) return MouseResult::Handled;
  if (upArrowHeld || downArrowHeld) {
    const IntRect& arrow = upArrowHeld ? upArrowRect : downArrowRect;
    if (PtInRectXY(arrow, wx, wy)) ScrollBy(upArrowHeld ? -kArrowStep : kArrowStep);
    return MouseResult::Capture;
  }
  if (thumbGrab.y != Unset) {
    if (!MoveThumbTo(wy - thumbGrab.y)) return MouseResult::Capture;
    PaintScrollBar(true);
    Redraw(0, true);
    return MouseResult::Handled;
  }
  if (dragAnchor.x != Unset) {
    if (player != nullptr) player->MoveWindowToFront(this, x - dragAnchor.x, y - dragAnchor.y);
    return MouseResult::Handled;
  }

  // A handled press brings the window to the front before it acts, so that
  // a window the press opens or raises (a unit's sheet pressed in a roster)
  // stands in front of it rather than behind. Only the first press of a
  // hold raises: the repeats while the button stays down would otherwise
  // bring the window back over what its first press opened.
  const bool raise = player == nullptr || player->TakesPressRaise(this);
  const std::int32_t unraised = z;
  if (raise) Raise();
  if (const std::int32_t result = OnPress(left, x, y); result != MouseResult::NotHandled) {
    return result;
  }
  if (raise) RestoreZ(unraised);

  if (left && hasCloseBox && PtInRectXY(closeBoxRect, wx, wy)) {
    closeBoxHeld = true;
    Invert(FrameSurface(), closeBoxRect);
    UploadFrame();
    return MouseResult::Capture;
  }
  if (scrollable) {
    if (PtInRectXY(thumbRect, wx, wy)) {
      thumbGrab = {wx - thumbRect.left, wy - thumbRect.top};
      PaintScrollBar(true);
      UploadFrame();
      return MouseResult::Capture;
    }
    if (PtInRectXY(upArrowRect, wx, wy) || PtInRectXY(downArrowRect, wx, wy)) {
      const bool up = PtInRectXY(upArrowRect, wx, wy);
      (up ? upArrowHeld : downArrowHeld) = true;
      Invert(FrameSurface(), up ? upArrowRect : downArrowRect);
      UploadFrame();
      return MouseResult::Capture;
    }
    if (PtInRectXY(trackRect, wx, wy)) {
      const std::int32_t travel =
          (trackRect.bottom - trackRect.top) - (thumbRect.bottom - thumbRect.top);
      const std::int32_t page = static_cast<std::int32_t>(
          static_cast<double>(ContentVisibleHeight()) / ContentHeight() * travel + 0.5);
      ScrollBy(wy > thumbRect.top ? page : -page);
      return MouseResult::Swallowed;
    }
  }
  if (!left && hasCloseBox) {
    Close(true);
    PlayEffect(owner, "close");
    return MouseResult::Closed;
  }
  if (left && draggable) {
    dragAnchor = {wx, wy};
    Raise();
    HideButtonFlash(owner);
    return MouseResult::Capture;
  }
  return MouseResult::NotHandled;
}

std::int32_t FrameWnd::OnMouseUp(std::int32_t x, std::int32_t y) {
  const std::int32_t wx = x - rect.left, wy = y - rect.top;
  bool closed = false;
  bool changed = false;
  if (closeBoxHeld) {
    Invert(FrameSurface(), closeBoxRect);
    changed = true;
  }
  if (upArrowHeld || downArrowHeld) {
    Invert(FrameSurface(), upArrowHeld ? upArrowRect : downArrowRect);
    changed = true;
  }
  if (thumbGrab.y != Unset) {
    PaintScrollBar(false);
    changed = true;
  }
  if (changed) UploadFrame();
  if (closeBoxHeld && PtInRectXY(closeBoxRect, wx, wy)) {
    closeBoxHeld = false;
    Close(true);
    PlayEffect(owner, "close");
    closed = true;
  }
  closeBoxHeld = upArrowHeld = downArrowHeld = false;
  dragAnchor = {Unset, Unset};
  thumbGrab = {Unset, Unset};
  const std::int32_t result = OnClick(x, y);
  return closed ? MouseResult::Closed : result;
}

bool FrameWnd::OnWheel(std::int32_t delta) {
  if (IsFading()) return true;
  if (!scrollable || delta == 0) return false;
  ScrollBy(delta < 0 ? kWheelStep : -kWheelStep);
  return true;
}
