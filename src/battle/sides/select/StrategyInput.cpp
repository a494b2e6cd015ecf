#include "battle/sides/select/StrategyInput.h"

#include "battle/sides/Player.h"
#include "battle/sides/select/SelectionScreens.h"
#include "core/Unset.h"
#include "core/loop/GameMngBase.h"
#include "core/view/GameMouse.h"
#include "script/GameData.h"

namespace {

SelectionScreens noScreens;

}  // namespace

StrategyInput::StrategyInput(Player& player, GameData& data, SelectionScreens* screens)
    : player_(player), data_(data), screens_(screens != nullptr ? screens : &noScreens) {}

void StrategyInput::ReleaseHoveredSpot() {
  if (hoveredSpot != nullptr) {
    screens_->HoverSpot(*hoveredSpot, false);
    screens_->CloseDetails();
  }
  hoveredSpot = nullptr;
  summarisedSpot_ = nullptr;
}

void StrategyInput::HandleStrategyInput() {
  if (player_.Flow().IsEventBusy()) return;
  GameMouse* mouse = player_.mouse;
  if (mouse == nullptr) return;
  // A watcher toggles the pause; the map answers only while paused.
  if (!player_.Flow().IsGameCleared() && data_.IsWatching()) {
    if (mouse->spaceHeld != 0 || mouse->spacePressed != 0) {
      mouse->spaceHeld = mouse->spacePressed = 0;
      player_.pauseRequested = true;
    } else if (mouse->middleHeld != 0 || mouse->middlePressed != 0) {
      mouse->middleHeld = mouse->middlePressed = 0;
      player_.pauseRequested = true;
    }
    if (!player_.root.task.paused) return;
  }
  if (player_.EdgeScroll()) return;

  SpotData* spot = screens_->SpotAt(player_.mouseMapX, player_.mouseMapY);
  if (spot == nullptr) {
    if (!data_.ZonesOff()) {
      const bool held = mouse->leftHeld != 0;
      if (held != player_.zoneColoursShown) {
        data_.ShowZoneColours(held);
        player_.zoneColoursShown = held;
      }
    }
    if (player_.supportRequest != 0) screens_->CloseDetails();
    // Free mode (a cleared game, or a paused watcher): a right press off
    // the territories opens the tool window in the bottom-right corner.
    const bool free = player_.Flow().IsGameCleared() || data_.IsWatching();
    if (player_.supportRequest == 0 && free &&
        (mouse->rightHeld != 0 || mouse->rightPressed != 0)) {
      screens_->OpenToolWindow(Unset, Unset, false);
      mouse->leftHeld = mouse->leftPressed = mouse->rightHeld = mouse->rightPressed = 0;
      mouse->leftDoubleClick = mouse->rightDoubleClick = 0;
      screens_->CloseDetails();
      return;
    }
    ReleaseHoveredSpot();
    if (!player_.mouseOverWindow) screens_->CloseDetails();
    return;
  }
  if (spot != hoveredSpot && !player_.mouseOverWindow) {
    ReleaseHoveredSpot();
    hoveredSpot = spot;
    screens_->HoverSpot(*spot, true);
  }
  if (player_.mouseOverWindow || player_.supportRequest != 0) {
    screens_->CloseDetails();
    if (player_.mouseOverWindow) return;
  }
  if (spot != summarisedSpot_) {
    summarisedSpot_ = spot;
    screens_->ShowSpotInfo(*spot);
    if (player_.supportRequest == 0) {
      screens_->OpenSpotDetail(*spot, player_.mouseMapX, player_.mouseMapY);
    }
    player_.root.PlaySe("cursor8", nullptr);
  }
}
