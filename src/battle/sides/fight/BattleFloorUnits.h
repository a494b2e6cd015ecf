#pragma once

// The battle units of a dungeon floor as the floor's objects meet them: the
// monsters (the flow's defending side) are beaten once their side counts as
// defeated and every fallen monster's corpse has reported its death; the
// party (side 1) meets the exit and the boxes with its troops' units; a
// retreating unit of any side that reaches the entrance leaves the floor.

#include <functional>

#include "battle/field/dungeon/DungeonLinks.h"
#include "core/Installed.h"

class GameEvent;
class NewGameModel;
class Person;

class BattleFloorUnits : public DungeonFloorUnits {
 public:
  // The side controller of a side number (null: none), and the battle model
  // the units stand in (null: nobody stands anywhere).
  BattleFloorUnits(GameEvent& flow, std::function<Person*(std::int32_t)> sideOf,
                   std::function<NewGameModel*()> model);
  ~BattleFloorUnits() override;

  // Installs itself as the floor's units.
  void Install();

  bool MonstersBeaten() const override;
  std::optional<PartyUnitAt> PartyUnitIn(const IntRect& rect) const override;
  void WithdrawRetreatingIn(const IntRect& rect) override;

 private:
  GameEvent& flow_;
  Hook<Person*(std::int32_t)> sideOf_;
  Hook<NewGameModel*()> model_;
};
