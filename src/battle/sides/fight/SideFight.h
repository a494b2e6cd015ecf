#pragma once

// Room battle/sides/fight: what joins the sides into a battle: the fight of
// a war (SideFight), the side queries (SideQueries), the battle stage's
// scene and services, the floor's units, the script's troop orders and the
// units' links. It may use every other room of the battle sides (the side's
// controller, the commander, the player) and the subsystems below them; no
// room includes it. It reaches the unwatched battle of battle/ui, above it,
// only through UnwatchedBattle and SimulationFeed, which the program
// installs.
//
// The fight of a war with the battle sides on the field: the side
// controllers are reset and given their powers, the armies of the war (or
// the units of an event battle) are put on the loaded map as battle units,
// the computer commanders lead sides 2 and 4 from the task pass, and the
// referee's questions (beaten, mode, merit) are answered by the sides and
// their units as the combat leaves them.
//
// The unwatched battle is fought by the simulation of the battle screen's
// room, installed with SetUnwatched.

#include <cstdint>

#include "core/Installed.h"
#include "flow/war/BattleFight.h"

class GameEvent;
class NewGameStage;
class Person;
class SideQueries;
class UnwatchedBattle;
class Unit;

class SideFight : public BattleFight {
 public:
  // The side controllers as the side queries hold them, and the stage the
  // troops are put on (null: nobody is placed).
  SideFight(GameEvent& flow, NewGameStage* stage, const SideQueries& sides);

  std::vector<Actionable*> ResetSides() override;
  void SetSide(std::int32_t side, PowerData* power, bool attacker, std::int32_t opponent) override;
  void DeployWar(std::int32_t defending, std::int32_t attacking) override;
  void PlaceEventUnits(std::int32_t defending, std::int32_t attacking) override;
  void DeployDungeonParty(std::int32_t defending, std::int32_t attacking) override;
  void RankSkillsAgainst(std::int32_t opponent) override;
  void StartSides() override;
  bool IsDefeated(std::int32_t side) const override;
  std::int32_t Mode(std::int32_t side) const override;
  std::int32_t Merit(const std::string& unit) const override;
  void EndSides() override;
  // The unwatched battle is fought by the simulation.
  void StartSimulation(bool runAtOnce) override;
  // The unwatched battle (null: nothing there).
  void SetUnwatched(UnwatchedBattle* battle);
  void VanishStaticUnit(Chara& unit) override;
  void ShowAutoBattleNotice() override;

 private:
  Person* SideOf(std::int32_t number) const;
  // The battle unit of the record's name on any side; null when none.
  Unit* FindUnit(const std::string& name) const;

  GameEvent& flow_;
  NewGameStage* stage_;
  const SideQueries& sides_;
  Installed<UnwatchedBattle> unwatched_;
};
