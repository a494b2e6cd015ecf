/*
 * Passes requests from the player's battle input to the battle screen's windows, and selection
 * changes from the life list back to the player. The life list reaches this object through its
 * links pointer, set by the constructor and cleared by the destructor. The selection methods
 * change the player's selection but do not refresh the views that show it; SelectionChanged does
 * that. The screen, player, root and data are held by reference and must outlive this object.
 */
#include "battle/ui/screen/PlayerScreenLinks.h"

#include "battle/sides/player/Player.h"
#include "battle/ui/screen/BattleScreen.h"
#include "battle/ui/screen/BattleStatusWnd.h"
#include "battle/ui/screen/Cutin.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "battle/ui/screen/PauseWnd.h"
#include "battle/ui/screen/SpeechBoards.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"

PlayerScreenLinks::PlayerScreenLinks(BattleScreen& screen, Player& player, GameMngBase& root,
                                     GameData& data)
    : screen_(screen), player_(player), root_(root), data_(data) {
  TheAllLifeWnd().links = this;
}

PlayerScreenLinks::~PlayerScreenLinks() {
  // Another instance may have installed itself since; its pointer is left in place.
  if (TheAllLifeWnd().links == this) TheAllLifeWnd().links = nullptr;
}

void PlayerScreenLinks::AttachBattleWindows() {
  screen_.AttachWindows();
}

void PlayerScreenLinks::OpenBattleWindows() {
  screen_.OpenWindows();
}

void PlayerScreenLinks::EndBattleWindows() {
  root_.task.RemoveTask(&TheAllLifeWnd(), false);
}

bool PlayerScreenLinks::IsLifeListOpen() const {
  return TheAllLifeWnd().IsOpen();
}

bool PlayerScreenLinks::IsLifeListWindow(const FrameWnd* window) const {
  return window == &TheAllLifeWnd();
}

void PlayerScreenLinks::RefreshLifeList() {
  TheAllLifeWnd().Refresh();
}

bool PlayerScreenLinks::IsLifeListEnabled() const {
  return TheAllLifeWnd().enabled;
}

void PlayerScreenLinks::SetLifeListEnabled(bool enabled) {
  TheAllLifeWnd().enabled = enabled;
}

void PlayerScreenLinks::OpenLifeList() {
  TheAllLifeWnd().Show();
}

void PlayerScreenLinks::CloseLifeList() {
  if (TheAllLifeWnd().IsOpen()) TheAllLifeWnd().Close(true);
}

// Opening and closing go through the battle screen, not straight to the window.
void PlayerScreenLinks::ToggleMiniMap() {
  if (TheMiniMapWnd().IsOpen()) {
    screen_.CloseMiniMap();
  } else {
    screen_.OpenMiniMap();
  }
}

IntRect PlayerScreenLinks::MiniMapRect() const {
  // The place the battle map gave it, also before it opens (a war's script
  // opens it after the player's windows).
  MiniMapWnd& map = TheMiniMapWnd();
  return map.IsOpen() ? map.rect : map.restingRect;
}

void PlayerScreenLinks::OpenUnitStatus(Unit& unit) {
  TheBattleStatusWnd().Open(unit, data_);
}

void PlayerScreenLinks::CloseUnitStatus() {
  screen_.DismissStatus();
}

bool PlayerScreenLinks::IsPictureCutinShown() const {
  return Cutin::Standing() != nullptr || Cutin::Entering() != nullptr;
}

// A unit without a data record shows no picture.
void PlayerScreenLinks::ShowRecordPicture(Unit& unit) {
  // The standing picture sliding in from the bottom left.
  if (unit.data != nullptr) {
    Cutin::ShowRecordPicture(&root_.window, &root_.task, data_, *unit.data, 0, 0, 0);
  }
}

void PlayerScreenLinks::RetractPictureCutin() {
  Cutin::RetractPictureCutin();
}

bool PlayerScreenLinks::IsHiddenByFog(const Unit& unit) const {
  return screen_.HiddenInFog(unit);
}

// The result tells whether the pause panel is attached, not whether the speed changed: with
// canChange false it is still true.
bool PlayerScreenLinks::ToggleGameSpeed(bool canChange) {
  PauseWnd& pause = ThePauseWnd();
  if (!pause.attached) return false;
  pause.ToggleGameSpeed(canChange);
  return true;
}

void PlayerScreenLinks::CutSpeechShort(std::int32_t mapX, std::int32_t mapY, bool paused) {
  // The boards are drawn in screen pixels at their speaker.
  GameView* view = root_.window.view;
  // Without a view the map point is used unchanged as the screen point.
  const IntPoint point = view != nullptr ? view->WorldToScreen(mapX, mapY) : IntPoint{mapX, mapY};
  TheSpeechBoards().CutShort(point, paused);
}

std::vector<Troop*> PlayerScreenLinks::PlayerTroops() const {
  return player_.TroopList();
}

// Both the troop and the unit selection are emptied first, so the unit ends up as the whole
// selection.
void PlayerScreenLinks::SelectOnly(Unit& unit, bool alreadySelected) {
  player_.ClearTroopSelection();
  player_.ClearUnitSelection();
  player_.SelectUnit(&unit);
  unit.UpdateLifeBar(true);
  // A second click on the selected unit brings it to the screen's middle.
  if (alreadySelected) {
    // ScrollTo gets the view's top left corner, hence the half screen taken off: a unit with left
    // 1000 and width 40 has its centre at 1020, and the view starts at 1020 - ScreenWidth / 2.
    player_.ScrollTo(unit.rect.left + unit.Width() / 2 - ScreenWidth / 2,
                     unit.rect.top + unit.Height() / 2 - ScreenHeight / 2);
  }
}

// Other selected units stay selected; just the troop selection is dropped.
void PlayerScreenLinks::ToggleUnit(Unit& unit) {
  player_.ClearTroopSelection();
  if (unit.selected) {
    player_.DeselectUnit(&unit);
  } else {
    player_.SelectUnit(&unit);
    unit.UpdateLifeBar(true);
  }
}

// With add the units already selected are kept and the troop's members join them; without it they
// replace them.
void PlayerScreenLinks::SelectTroop(Troop& troop, bool add) {
  player_.ClearTroopSelection();
  if (!add) player_.ClearUnitSelection();
  // The troop's members join the free unit selection.
  for (Unit* unit : troop.members) {
    // The member list can hold empty places and dead units; neither may enter the selection.
    if (unit == nullptr || unit->dead) continue;
    player_.SelectUnit(unit);
    unit->UpdateLifeBar(true);
  }
}

void PlayerScreenLinks::SelectionChanged() {
  player_.RefreshSelectionViews();
}

void PlayerScreenLinks::DismissStatus() {
  screen_.DismissStatus();
}
