// The window's life cycle (set-up, attach, open, close, hide) and the
// conversions between screen, window and content points.

#include "ui/frame/FrameWnd.h"

#include <algorithm>

#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"
#include "script/GameData.h"
#include "ui/fade/FadeWnd.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/frame/WindowList.h"
#include "world/ContextSettings.h"

namespace {

std::int32_t FrameIndexOrUnset(std::int32_t index) {
  return index >= 0 && index < 20 ? index : Unset;
}

}  // namespace

FrameWnd::FrameWnd() = default;

// The surfaces are released as they are; asking for them here would make
// and paint those still owed only to drop them.
FrameWnd::~FrameWnd() {
  surfaces_.frame.Release();
  surfaces_.content.Release();
  surfaces_.face.Release();
}

// The out parameters are written only as far as the list goes: a one-item list sets frameImage and
// leaves buttonImage and alpha as the caller had them. On false none of them is touched.
bool ReadSkinList(const std::string& skinName, std::int32_t& frameImage, std::int32_t& buttonImage,
                  std::int32_t& alpha) {
  GameData* data = CurrentGameData();
  if (data == nullptr) return false;
  const ScriptBlock list = data->GetContextList("_" + skinName);
  const std::size_t count = list.items.size();
  if (count == 0) return false;
  frameImage = FrameIndexOrUnset(ListItem(list, 0).number);
  if (count > 1) buttonImage = FrameIndexOrUnset(ListItem(list, 1).number);
  if (count > 2) alpha = ListItem(list, 2).number;
  return true;
}

void FrameWnd::Setup(std::int32_t kind, std::int32_t image, std::int32_t contentWidth,
                     std::int32_t contentHeight, std::int32_t width, std::int32_t visibleHeight,
                     std::int32_t headerHeight, std::int32_t alphaValue, bool closeBox,
                     bool canDrag) {
  hasCloseBox = closeBox;
  draggable = canDrag;
  frameKind = kind;
  frameImage = FrameIndexOrUnset(image);
  if (frameKind == kTiled && !HasSkinImage()) frameKind = kShadowed;
  // A "wnd_alpha" above 100 makes windows opaque; beyond 255 the alpha
  // would wrap round to a translucent one.
  if (alphaValue > 128 && frameKind != kContentOnly)
    alphaValue = std::min(255, static_cast<std::int32_t>(alphaValue * WndAlpha + 0.5));
  // With a WndAlpha of 0.5 an alpha of 200 arrives here as 100, while 128 stays 128 because only
  // values above it are scaled.
  faceAlpha = alphaValue;
  baseAlpha = alphaValue;
  buttonImage = FrameIndexOrUnset(WndButton);
  hidden = open = false;
  closeBoxHeld = upArrowHeld = downArrowHeld = false;
  dragAnchor = {Unset, Unset};
  thumbGrab = {Unset, Unset};
  // The content is never laid out smaller than its view: a contentHeight of 100 with a
  // visibleHeight of 300 goes in as 300.
  SetLayout(width, std::max(contentWidth, width), std::max(contentHeight, visibleHeight),
            visibleHeight, headerHeight, true);
  // The first upload comes with the surfaces, when the window first needs
  // them.
}

void FrameWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  // An earlier attach's paints still wait: they go first, on made surfaces.
  if (owedPaint_) OwnSurfaces();
  attached = true;
  rect = windowRect;
  owner = newOwner;
  player = newPlayer;
  hidden = open = false;
  // OnMouseDown reads these marks to tell a repeat from a first press, so one left over from the
  // old screen would make the next press carry on a finished hold.
  closeBoxHeld = upArrowHeld = downArrowHeld = false;
  fadeInCounter = fadeOutCounter = Unset;
  dragAnchor = {Unset, Unset};
  thumbGrab = {Unset, Unset};
  if (scrollable) {
    MoveThumbTo(trackRect.top);
    // Owed surfaces come with the scroll bar painted where it now is.
    if (!surfacesOwed_) PaintScrollBar();
  }
}

bool FrameWnd::IsOpen(bool) {
  return open;
}

// A second call while open changes nothing, not even the order of the windows. The raise asked of
// Redraw comes last, when both lists already hold the window and a re-sort can place it.
void FrameWnd::Open(const WndMotion*) {
  if (open) return;
  fadeInCounter = fadeOutCounter = Unset;
  open = true;
  hidden = false;
  if (player != nullptr) player->AddWindow(this);
  if (owner != nullptr && owner->view != nullptr) owner->view->AddFrontView(this);
  Redraw(0, true);
}

std::int32_t FrameWnd::Close(bool) {
  if (!open) return 0;
  open = false;
  fadeInCounter = fadeOutCounter = Unset;
  if (scrollable) {
    MoveThumbTo(trackRect.top);
    PaintScrollBar();
  }
  // Hide sets hidden before it closes, so a hidden window leaves the view but is not taken off the
  // player's list; a plain close removes it from both.
  if (!hidden && player != nullptr) player->RemoveWindow(this);
  if (dynamic_cast<FadeWnd*>(this) == nullptr) HideButtonFlash(owner);
  if (owner != nullptr) owner->RemoveFrontView(this);
  return 1;
}

void FrameWnd::Hide() {
  if (hidden || !open) return;
  fadeInCounter = fadeOutCounter = Unset;
  hidden = true;
  Close(false);
}

// hidden is cleared before Open adds the window again and draws it. Close moved the thumb up, so
// scrolled content shows from its top.
void FrameWnd::Unhide() {
  if (!hidden) return;
  fadeInCounter = fadeOutCounter = Unset;
  hidden = false;
  Open(nullptr);
}

bool FrameWnd::OnMouseMove(std::int32_t x, std::int32_t y) {
  if (IsFading()) return true;
  return OnHover(x, y);
}

void FrameWnd::OnMouseLeave() {
  OnLeave();
}

// NotHandled lets OnMouseDown go on to the close box, scroll bar and dragging; an override that
// returns anything else ends the press there.
std::int32_t FrameWnd::OnPress(bool, std::int32_t, std::int32_t) {
  return MouseResult::NotHandled;
}

std::int32_t FrameWnd::OnClick(std::int32_t, std::int32_t) {
  return MouseResult::NotHandled;
}

bool FrameWnd::OnHover(std::int32_t, std::int32_t) {
  return false;
}

bool FrameWnd::OnLeave() {
  return false;
}

IntPoint FrameWnd::ScreenToWindow(std::int32_t x, std::int32_t y) {
  if (!IsOpen(false) || IsClosing()) return {kNoPoint, kNoPoint};
  return {x - rect.left, y - rect.top};
}

// With rect.top 100, contentRect.top 40 and a scroll offset of 50, a y of 160 is window row 60 and
// content row 70. Testing p.x alone is enough, as ScreenToWindow sets both coordinates to kNoPoint
// together.
IntPoint FrameWnd::ScreenToContent(std::int32_t x, std::int32_t y) {
  const IntPoint p = ScreenToWindow(x, y);
  if (p.x == kNoPoint || !PtInRectXY(contentRect, p.x, p.y)) return {kNoPoint, kNoPoint};
  return {p.x - contentRect.left, p.y - contentRect.top + ScrollOffset()};
}

IntRect FrameWnd::GetScreenRect() const {
  return {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, ScreenWidth),
          std::min(rect.bottom, ScreenHeight)};
}

// A listCounter of 100 gives z 100 and moves on to 110, so a later raise lands above earlier ones.
void FrameWnd::Raise() {
  if (owner == nullptr || owner->view == nullptr) return;
  GameView& view = *owner->view;
  z = view.listCounter;
  view.listCounter += 10;
  SortFrontViews(view.frontViews);
  if (player != nullptr) player->Sort();
}

// Undoes the Raise in OnMouseDown when OnPress did not handle the press. listCounter is not wound
// back, so the next raise still gets a higher z.
void FrameWnd::RestoreZ(std::int32_t previous) {
  if (owner == nullptr || owner->view == nullptr || z == previous) return;
  z = previous;
  SortFrontViews(owner->view->frontViews);
  if (player != nullptr) player->Sort();
}

void FrameWnd::FlashItem(const IntRect& item, bool inContent) {
  IntRect r{item.left + rect.left, item.top + rect.top, item.right + rect.left,
            item.bottom + rect.top};
  if (inContent) {
    // The reverse of ScreenToContent: content row 70 at a scroll offset of 50 lies 20 rows below
    // the content's top edge.
    const std::int32_t dx = contentRect.left, dy = contentRect.top - ScrollOffset();
    r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  }
  const std::int32_t width = std::min(r.right, rect.right) - r.left;
  const std::int32_t height = std::min(r.bottom, rect.bottom) - r.top;
  ShowButtonFlash(r.top, owner, r.left, width, height, layer, z);
}
