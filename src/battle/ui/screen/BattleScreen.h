#pragma once

// Room battle/ui: the battle screen's windows and overlays (screen/: life
// list and bars, unit status sheet, clock, mini-map, pause panel, speech
// boards, cut-ins and the screen's links; windows/: the corps bar, the troop
// and group panels), the unwatched battle's window (BattleWnd) and the
// simulation that fights it (BattleSimulation, SimulatedFight). It sits
// above the battle sides and may use all of their rooms and everything
// below them; the window table and the fight reach back down into it.
//
// The battle screen's windows joined to a running battle: the clock, the
// pause panel, the mini-map, the life list, the unit status sheet, the
// speech boards and the cut-ins. It answers what the mini-map and the life
// list ask of the battle, opens the windows when a watched battle starts,
// keeps the clock and the mini-map's view frame up to date, shows a unit's
// status sheet while the game is paused and the pointer rests on the unit,
// and serves the pause hooks.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/ui/screen/AllLifeWnd.h"
#include "battle/ui/screen/CutinVoice.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "core/Directions.h"
#include "core/Installed.h"
#include "core/loop/Actionable.h"
#include "core/loop/NoDeletedObject.h"

class GameData;
class GameEvent;
class GameMngBase;
class Person;
class Player;
class SkillData;
class Unit;

class BattleScreen : public MiniMapLinks, public Actionable, public NoDeletedObject {
 public:
  BattleScreen(GameMngBase& root, GameEvent& flow, GameData& data, Player& player);
  ~BattleScreen() override;

  // The side controller of a side number (null: none).
  Hook<Person*(std::int32_t)> sideOf{"BattleScreen::sideOf"};
  // The window set-up, from the window table's InitAllWindows.
  static void SetupWindows();
  // The mini-map for the stage of the battle map, painted (the battle
  // field's DrawMiniMap).
  void BuildMiniMap(std::int32_t fogAlpha, bool fogStaysLifted, bool fogOn);
  void OpenMiniMap();
  void CloseMiniMap();
  // The status sheet, the pause panel and the life list attached for a
  // watched battle; the player's side does it when it starts, else
  // StartBattle does.
  void AttachWindows();
  // The life list built and opened when the player's side has a power.
  void OpenWindows();
  // A watched battle starts: the windows attached and opened (unless the
  // player's side did), the speech boards prepared, the units' dots placed.
  void StartBattle();
  // The pause: the panel opens above the mini-map; closing it closes the
  // status sheet and retracts the standing picture.
  void OpenPause();
  void ClosePause();
  // The frame rate chosen on the pause panel; 0 before a battle.
  std::int32_t ChosenSpeed() const;
  // The battle's leftovers: boards hidden, faces dropped, cut-in
  // references forgotten.
  void ClearBattle();
  // The script's cut-in: a unit record's picture when one has the name,
  // else the named picture.
  void ShowCutin(const std::string& name, std::int32_t kind, std::int32_t first,
                 std::int32_t second);
  // The battle opening's leaders (unit record names), one picture every
  // 10 frames entering from the right (side 1) or the left (side 0).
  void ShowPictureSequence(const std::vector<std::string>& units, std::int32_t side);

  // ---- From the battle units ----
  void MoveDot(Unit& unit, IntPoint point);
  void RemoveDot(Unit& unit);
  // withVoice: a queued voice line, which also cuts in large beside the
  // speaker's picture when full-body pictures are on and the player's
  // side takes no part.
  void Speak(Unit& unit, const std::string& text, bool withVoice);
  void SkillCutin(Unit& unit, SkillData& skill);

  // Each frame: the clock redrawn when it moved, the view frame. (The
  // status sheet of the unit under the pointer while paused is the
  // player's battle input's.)
  void Act() override;
  bool NeedsAct() override { return true; }
  bool ActsWhilePaused() override { return true; }
  bool ActsWhileLocked() override { return true; }
  bool IsKeptAtExit() override { return true; }

  // ---- MiniMapLinks ----
  bool BattleRuns() const override;
  bool PlayerTakesPart() const override;
  bool PlayerHasPower() const override;
  void CentreViewOn(std::int32_t x, std::int32_t y) override;
  // The player's move order for the selection.
  bool OrderMoveTo(std::int32_t x, std::int32_t y) override;
  bool IsAttacker(const Unit& unit) const override;
  bool HiddenInFog(const Unit& unit) const override;
  // Whether the fog hides a unit (null: never).
  Hook<bool(const Unit&)> fogHides{"BattleScreen::fogHides"};

  // The voice cut-ins of the battle.
  BattleCutinVoice voice;

  // Closes the unit's status sheet.
  void DismissStatus();

 private:
  GameMngBase& root_;
  GameEvent& flow_;
  GameData& data_;
  Player& player_;
  std::int32_t shownClock_ = -1;
  bool started_ = false;
  bool windowsAttached_ = false;
};
