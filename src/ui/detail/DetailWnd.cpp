/*
 * Places the detail pop-up and starts its flight. An opening closes both detail windows, lets a
 * content drawer lay the window out, and only then reads Width() and Height(), because the drawer
 * sets the size the place is worked out from. Present takes the finished place, layer and start
 * point. There is one shared window, so a new opening replaces the description shown before.
 */
#include "ui/detail/DetailWnd.h"

#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "script/GameData.h"
#include "ui/detail/Detail2Wnd.h"
#include "ui/frame/ScreenPlacement.h"
#include "ui/picture/PictureWnd.h"
#include "ui/system/HelpWnd.h"
#include "ui/system/SystemWindowLinks.h"
#include "world/unit/UnitData.h"

namespace {

// Where the unit's picture goes beside the detail window.
constexpr std::size_t kDetailPictureSlot = 2;

}  // namespace

DetailWnd& TheDetailWnd() {
  static DetailWnd window;
  return window;
}

void DetailWnd::Setup() {
  skinName = "detail";
  FrameWnd::Setup(kTiled, 2, 800, 800, 800, 800, 0, 255, false, false);
}

void DetailWnd::Attach(GameWindow* newOwner, WindowList* newPlayer) {
  FrameWnd::Attach(newOwner, newPlayer);
  layer = 10;
  if (ContentSurface().dc != nullptr) {
    ContentSurface().dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
  }
  if (GameData* data = CurrentGameData()) look.Read(*data);
}

void DetailWnd::CloseBoth() {
  Close(false);
  TheDetail2Wnd().Close(false);
}

void DetailWnd::Present(std::int32_t left, std::int32_t top, std::int32_t layerValue,
                        IntPoint start) {
  layer = layerValue;
  const std::int32_t width = Width(), height = Height();
  rect = {left, top, left + width, top + height};
  // The place the window ends at, whatever the flight does to rect; OpenUnitPicture reads it after
  // Present to put the unit's picture.
  restingRect = rect;
  const WndMotion flight =
      InitMotion(*this, 0, true, start, std::nullopt, kFadeFrames, kFadeFrames);
  // Only a window that is not open yet gets the flight; an open one is redrawn at its new place.
  if (IsOpen(true)) {
    Redraw(0, true);
  } else {
    FadeWnd::Open(&flight);
  }
}

void DetailWnd::OpenUnitHelp(UnitData& unit) {
  CloseBoth();
  DrawUnitHelp(unit);
  const std::int32_t width = Width(), height = Height();
  const std::optional<IntRect> anchor = SystemLinks().UnitHelpAnchor();
  // Below the window it belongs to, as far as the screen allows.
  const std::int32_t left = anchor ? anchor->left : ScreenWidth - width;
  const std::int32_t top = anchor ? anchor->bottom : 0;
  const IntRect place = KeepOnScreen({left, top, left + width, top + height});
  // The start point comes from the place after KeepOnScreen, a sixth of the screen's height below
  // the window's middle: 128 pixels on a screen 768 high.
  Present(place.left, place.top, 20,
          {place.left + width / 2, place.top + height / 2 + ScreenHeight / 6});
}

void DetailWnd::OpenUnitPicture(UnitData& unit, std::int32_t x, std::int32_t y) {
  Close(false);
  const bool pictureDetail = unit.GetValue("picture_detail").text == "on";
  TheDetail2Wnd().Close(false);
  // The large companion takes over here, and this window stays closed.
  if (FullbodyDetail && pictureDetail) {
    TheDetail2Wnd().ShowUnit(unit);
    TheHelpWnd().MoveToBottomRight();
    return;
  }
  DrawUnitPicture(unit);
  SystemWindowLinks& links = SystemLinks();
  links.CloseAllPictures();
  const std::int32_t width = Width(), height = Height();
  const std::int32_t left = x < ScreenWidth / 2 ? ScreenWidth - width : 0;
  const bool low = y < ScreenHeight / 2 || pictureDetail || links.PlayMode() == 5;
  const std::int32_t top = low ? ScreenHeight - height : 0;
  // The shift follows the mouse, not the window's place. On a 1024 × 768 screen with a 600 × 200
  // window, the mouse at (100, 100) gives the place (424, 568) and a start 100 above the middle,
  // at (724, 568). With the mouse at y = 700 and "picture_detail" on, the place is the same but
  // the start is (724, 768).
  const std::int32_t shift = y >= ScreenHeight / 2 ? 100 : -100;
  Present(left, top, 10, {left + width / 2, top + height / 2 + shift});
  if (!pictureDetail) return;
  const std::string picture = unit.GetPicture("detail");
  if (!picture.empty()) {
    ThePictureWnds()[kDetailPictureSlot].ShowPicture(picture, PictureWnd::kCentredAt,
                                                     restingRect.left + kFace.left,
                                                     restingRect.top + kFace.bottom);
  }
}

// A mouse exactly on a middle line counts as right or low. On a 1024 × 768 screen a 600 × 200
// window for the mouse at (700, 500) goes to (0, 0) and starts from (300, 200).
void DetailWnd::PresentOpposite(std::int32_t x, std::int32_t y) {
  const std::int32_t width = Width(), height = Height();
  const std::int32_t left = x >= ScreenWidth / 2 ? 0 : ScreenWidth - width;
  const std::int32_t top = y >= ScreenHeight / 2 ? 0 : ScreenHeight - height;
  const std::int32_t shift = y >= ScreenHeight / 2 ? 100 : -100;
  Present(left, top, 10, {left + width / 2, top + height / 2 + shift});
}

void DetailWnd::OpenPowerDetail(PowerData& power, std::int32_t x, std::int32_t y) {
  CloseBoth();
  DrawPowerDetail(power);
  PresentOpposite(x, y);
}

void DetailWnd::OpenSpotDetail(SpotData& spot, std::int32_t x, std::int32_t) {
  CloseBoth();
  // Both windows are closed by now, so a territory without a description still clears the one
  // shown before.
  if (!DrawSpotDetail(spot)) return;
  const std::int32_t width = Width(), height = Height();
  const std::int32_t left = x >= ScreenWidth / 2 ? 0 : ScreenWidth - width;
  // At the bottom whatever the mouse's height, hence always flying in from above.
  const std::int32_t top = ScreenHeight - height;
  Present(left, top, 10, {left + width / 2, top + height / 2 - 100});
}

void DetailWnd::OpenUnitDetail(UnitData& unit, std::int32_t x, std::int32_t y) {
  CloseBoth();
  DrawUnitDetail(unit);
  PresentOpposite(x, y);
}
