/*
 * Reaches each battle window through its global accessor and holds no state of its own, so callers
 * can set up, attach, open and redraw the windows without knowing their classes. Setup and
 * SetupSimulation prepare them, the Attach methods give them their side and owner, and the
 * remaining methods drive or query the corps, troop and group windows.
 */
#include "battle/ui/BattleScreenWindowSet.h"

#include "battle/sides/player/Player.h"
#include "battle/ui/BattleWnd.h"
#include "battle/ui/screen/AllLifeWnd.h"
#include "battle/ui/screen/BattleScreen.h"
#include "battle/ui/screen/BattleStatusWnd.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "battle/ui/screen/PauseWnd.h"
#include "battle/ui/screen/TimeWnd.h"
#include "battle/ui/windows/CorpsWnd.h"
#include "battle/ui/windows/GroupWnd.h"
#include "battle/ui/windows/TroopWnd.h"

void BattleScreenWindowSet::Setup() {
  // The battle screen's own: mini-map (1), unit status window (4), life
  // list (5), pause window (6), battle time window (9).
  BattleScreen::SetupWindows();
  TheCorpsWnd().Setup();  // 2
  TheTroopWnd().Setup();  // 3
  TheGroupWnd().Setup();  // 7
}

void BattleScreenWindowSet::SetupSimulation() {
  TheBattleWnd().Setup();
}

// The numbers are those noted in Setup, plus 20 for the window that SetupSimulation prepares.
// Numbers without a window, such as 8, give null, so callers must test the result.
FrameWnd* BattleScreenWindowSet::Instance(std::int32_t step) {
  switch (step) {
    case 1:
      return &TheMiniMapWnd();
    case 2:
      return &TheCorpsWnd();
    case 3:
      return &TheTroopWnd();
    case 4:
      return &TheBattleStatusWnd();
    case 5:
      return &TheAllLifeWnd();
    case 6:
      return &ThePauseWnd();
    case 7:
      return &TheGroupWnd();
    case 9:
      return &TheTimeWnd();
    case 20:
      return &TheBattleWnd();
    default:
      return nullptr;
  }
}

void BattleScreenWindowSet::AttachSimulation(GameWindow* owner, WindowList* player) {
  TheBattleWnd().Attach(owner, player);
}

void BattleScreenWindowSet::AttachCorpsAndTroopPanel(Player* side, GameWindow* owner) {
  TheCorpsWnd().Attach(side, owner);
  TheTroopWnd().Attach(side, owner);
}

void BattleScreenWindowSet::AttachGroupPanel(Player* side, GameWindow* owner) {
  TheGroupWnd().Attach(side, owner);
}

void BattleScreenWindowSet::OpenSelectionWindows() {
  // The corps bar is built before it opens, so it appears with its current content.
  TheCorpsWnd().Build(false);
  TheCorpsWnd().Open();
  TheGroupWnd().Open();
}

void BattleScreenWindowSet::ShowSelection() {
  TheCorpsWnd().DrawSelectionFrames(true);
  TheTroopWnd().Update();
}

void BattleScreenWindowSet::RedrawTroopPanel() {
  TheTroopWnd().Redraw(true);
}

void BattleScreenWindowSet::RebuildCorpsBar() {
  CorpsWnd& corps = TheCorpsWnd();
  // A closed bar is left alone, since OpenSelectionWindows builds it anyway. An open one gets its
  // selection frames drawn after the build, on top of the new content.
  if (!corps.IsOpen()) return;
  corps.Build(false);
  corps.DrawSelectionFrames(true);
}

void BattleScreenWindowSet::ClearRangeCircles() {
  TheTroopWnd().rangeCircles.Clear();
}

void BattleScreenWindowSet::SelectGroup(std::int32_t group) {
  TheGroupWnd().SelectGroup(group);
}

bool BattleScreenWindowSet::CorpsSelectsTroops() const {
  return TheCorpsWnd().troopMode;
}

bool BattleScreenWindowSet::CorpsExcludesPlayerUnits() const {
  return TheCorpsWnd().excludePlayerUnits;
}

BattleScreenWindowSet& TheBattleScreenWindowSet() {
  // Created on the first call and shared by all later ones.
  static BattleScreenWindowSet set;
  return set;
}
