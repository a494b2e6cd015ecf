/*
 * Shows a dungeon's reachable floors as a column of buttons and asks for confirmation of the one
 * clicked. Open stores the dungeon name, has BuildList work out the floor count and draw the
 * buttons, then places the window. A press marks a button in pressedFloor and captures the mouse;
 * the release, if still over that button, stores chosenFloor and raises the question. floorRects
 * serves both drawing and hit tests. Setup and Attach come before Open, and Close gives back the
 * lock if one is held.
 */
#include "campaign/windows/DungeonWnd.h"

#include <algorithm>

#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/windows/StrategyWindowLinks.h"
#include "campaign/windows/WindowDrawing.h"
#include "core/Sjis.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "flow/dungeon/DungeonFloorName.h"
#include "script/GameData.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "ui/talk/TalkWindowParts.h"
#include "ui/text/TextLayout.h"
#include "world/ContextSettings.h"
#include "world/spot/SpotData.h"

namespace {

constexpr std::int32_t kDungeonWidth = 300;
constexpr std::int32_t kContentMax = 3000;
constexpr std::int32_t kDungeonVisible = 400;
constexpr std::int32_t kTitleHeight = 32;

}  // namespace

// Buttons are 24 pixels high on a 32-pixel pitch, so index 2 spans y 80 to 104 and 8 pixels stay
// free before the next.
IntRect DungeonWnd::FloorRect(std::int32_t index) {
  return {16, 16 + 32 * index, 284, 40 + 32 * index};
}

void DungeonWnd::Setup() {
  skinName = "dungeon";
  FrameWnd::Setup(kTiled, 0, kDungeonWidth, kContentMax, kDungeonWidth, kDungeonVisible,
                  kTitleHeight, 255, true, true);
  titleRect_ = {innerRect.left, innerRect.top, innerRect.right, innerRect.top + kTitleHeight};
}

void DungeonWnd::Attach(GameWindow* newOwner, WindowList* newPlayer, GameData* data,
                        StrategyWindowLinks* links) {
  FrameWnd::Attach(newOwner, newPlayer);
  data_ = data;
  links_.Set(links);
  pressedFloor = hoverFloor = Unset;
  holdsLock = false;
  floorCount = 0;
  floorRects.clear();
  SetWindowText(*this);
}

std::string DungeonWnd::FloorName(std::int32_t index) const {
  return data_ != nullptr ? GetDungeonFloorName(*data_, dungeonName, index) : std::string();
}

// Closing first gives back a lock still held from an earlier opening, which the reset of holdsLock
// below would otherwise lose track of. The name must be set before BuildList, which reads it.
void DungeonWnd::Open(SpotData* spot, const std::string& dungeon) {
  Close(false);
  dungeonName = dungeon;
  holdsLock = false;
  BuildList();
  Spot* icon = nullptr;
  if (spot != nullptr && TheMapContext().table != nullptr)
    icon = dynamic_cast<Spot*>(FindSpotIcon(*TheMapContext().table, spot->id));
  // Stays empty for a script's call, a missing map table or an icon that is not a Spot; otherwise
  // it becomes the icon's centre, x 116 for one from 100 to 132.
  std::optional<IntPoint> from;
  if (icon != nullptr) {
    from = IntPoint{(icon->rect.left + icon->rect.right) / 2,
                    (icon->rect.top + icon->rect.bottom) / 2};
  }
  // From the territory's icon on the map.
  OpenCentred(*this, from, false, {32, 32});
  if (spot != nullptr) {
    if (icon != nullptr && icon->IsShown()) icon->pulse = 0;
  } else {
    // Set even without an owner window, when no lock is taken; Close repeats the same owner test
    // before releasing.
    holdsLock = true;
    if (owner != nullptr && owner->owner != nullptr) owner->owner->task.TakeLock(kLock);
  }
  talk::PlayEffect(*this, "army");
}

void DungeonWnd::BuildList() {
  if (data_ == nullptr) return;
  const std::string progressName = "@dun_" + dungeonName;
  const std::int64_t progress =
      data_->HasVar(progressName) ? data_->GetVar(progressName).number : 0;
  const std::int64_t max = data_->GetProperty(dungeonName, "max", "dungeon").number;
  // One floor beyond the recorded progress is listed, up to the dungeon's max: with max 10,
  // progress 3 gives 4 floors and progress 12 gives 10. A missing progress variable counts as 0.
  // Clamping is done in 64 bits, before the narrowing cast.
  floorCount = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::min(progress + 1, max), 0, kMaxFloors));
  Resize(kDungeonWidth, kDungeonWidth, std::min((floorCount + 1) * 32, kContentMax),
         kDungeonVisible);
  floorRects.clear();
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.FillRect({0, 0, ContentSurface().bitmap.width, ContentSurface().bitmap.height},
              kWindowKeyColour);
  if (FrameSurface().dc != nullptr) {
    platform::DrawContext& frame = *FrameSurface().dc;
    frame.FillRect(ToRect(titleRect_), kWindowKeyColour);
    frame.SelectFont(GetUiFont(UiFont::Bold16));
    frame.SetTextColour(ColorBlue);
    DrawTextLine(frame, data_->GetProperty(dungeonName, "name", "dungeon").text, titleRect_,
                 platform::HAlign::Center);
  }
  for (std::int32_t i = 0; i < floorCount; ++i) {
    // The rectangle goes in first because DrawFloor looks it up by index.
    floorRects.push_back(FloorRect(i));
    DrawFloor(i, false);
  }
}

void DungeonWnd::DrawFloor(std::int32_t index, bool pressed) {
  if (ContentSurface().dc == nullptr) return;
  platform::DrawContext& dc = *ContentSurface().dc;
  dc.SelectFont(GetUiFont(UiFont::Normal16));
  dc.SetTextColour(ColorWhite);
  const IntRect& r = floorRects[static_cast<std::size_t>(index)];
  DrawButton(r, dc, FloorName(index));
  if (pressed) dc.DrawEdge(ToRect(r), platform::EdgeKind::Sunken);
}

std::int32_t DungeonWnd::Close(bool animate) {
  const std::int32_t result = FadeWnd::Close(animate);
  // The flag is cleared along with the release, so a second Close does not release the lock again.
  if (holdsLock) {
    if (owner != nullptr && owner->owner != nullptr) owner->owner->task.ReleaseLock(kLock);
    holdsLock = false;
  }
  return result;
}

std::int32_t DungeonWnd::OnPress(bool /*left*/, std::int32_t x, std::int32_t y) {
  // While a button is down further presses are absorbed, so pressedFloor keeps naming the button
  // that the release must restore.
  if (pressedFloor != Unset) return MouseResult::Handled;
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < floorCount; ++i) {
    if (!Contains(floorRects[static_cast<std::size_t>(i)], point)) continue;
    pressedFloor = i;
    DrawFloor(i, true);
    Redraw();
    return MouseResult::Capture;
  }
  return MouseResult::NotHandled;
}

std::int32_t DungeonWnd::OnClick(std::int32_t x, std::int32_t y) {
  if (pressedFloor == Unset) return MouseResult::NotHandled;
  const std::int32_t floor = pressedFloor;
  // The button pops back up wherever the pointer is; moving off it before letting go cancels the
  // choice.
  pressedFloor = Unset;
  DrawFloor(floor, false);
  Redraw();
  if (Contains(floorRects[static_cast<std::size_t>(floor)], ScreenToContent(x, y))) {
    // Stored before the question is raised, so it already names the floor, counted from 0, when
    // the answer comes.
    chosenFloor = floor;
    links_->AskDecision(FloorName(floor) + Sjis("$を探索しますか？"), "dungeon");
    talk::PlayEffect(*this, "army");
  }
  return MouseResult::Handled;
}

bool DungeonWnd::OnHover(std::int32_t x, std::int32_t y) {
  const IntPoint point = ScreenToContent(x, y);
  for (std::int32_t i = 0; i < floorCount; ++i) {
    const IntRect& r = floorRects[static_cast<std::size_t>(i)];
    if (!Contains(r, point)) continue;
    // Flashing starts on entering a button, not on further moves within it.
    if (i != hoverFloor) {
      hoverFloor = i;
      FlashItem(r, true);
    }
    return true;
  }
  OnLeave();
  return false;
}

bool DungeonWnd::OnLeave() {
  if (hoverFloor != Unset) {
    hoverFloor = Unset;
    HideButtonFlash(owner);
  }
  return false;
}
