#pragma once

// The battle clock at the top left of the battle screen: the battle's
// title, the time left (or counted, without a limit) and, in a battle of
// armies, one row per power taking part with the value of its units still
// standing. The war flow keeps the clock (BattleClock); this window draws
// it at the start and at every tick.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/frame/FrameWnd.h"

class BattleClock;
class GameEvent;
class Person;
class PowerData;
class UnitData;

class TimeWnd : public FrameWnd {
 public:
  static constexpr std::int32_t kWidth = 200;
  static constexpr std::int32_t kMaxHeight = 450;
  static constexpr std::int32_t kRowHeight = 16;
  static constexpr std::int32_t kDungeonHeight = 72;

  void Setup();
  // A watched battle starts: the power lists, the size and the title; the
  // window opens at the top left. sides answers the side controller of a
  // side number (null: none).
  // hero: the player's lone hero taking part (no power, the hero in this
  // battle), whose merit gets a row of its own; null: none.
  void StartBattle(GameEvent& flow, Person* defending, Person* attacking, UnitData* hero);
  // The time row again, and every fourth elapsed tick the power rows; with
  // onlyIfOpen nothing while closed.
  void Redraw(bool onlyIfOpen);

  // The height for a battle of armies with these many powers (the lone
  // hero's row adds one); an event battle is 48 high.
  static std::int32_t HeightFor(bool armies, std::size_t powers, bool loneHero);

  std::vector<PowerData*> attackerPowers;
  std::vector<PowerData*> defenderPowers;
  // The last texts drawn, for the tests.
  std::string titleText;
  // A dungeon floor's name, under the dungeon's (empty elsewhere).
  std::string floorText;
  std::string timeText;
  std::vector<std::pair<std::string, std::int32_t>> powerRows;
  std::string heroRow;  // empty: no row

 private:
  void DrawPowerRows();
  void DrawHeroRow();

  GameEvent* flow_ = nullptr;
  Person* defending_ = nullptr;
  Person* attacking_ = nullptr;
  bool armies_ = false;
  // The party's battle on a dungeon floor.
  bool dungeon_ = false;
  UnitData* hero_ = nullptr;
};

TimeWnd& TheTimeWnd();
