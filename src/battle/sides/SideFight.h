#pragma once

// The fight of a war with the battle sides on the field: the side
// controllers are reset and given their powers, the armies of the war (or
// the units of an event battle) are put on the loaded map as battle units,
// the sides start and end their battle. Who wins is still the stand-in's
// strength decision until the computer commander and the combat decide
// it; meanwhile the computer sides charge (every unit makes for the enemy
// on its own), so a watched war shows both armies meeting.

#include <cstdint>

#include "battle/sides/SimulatedFight.h"
#include "flow/war/StandInFight.h"

class NewGameStage;
class Person;
class SideQueries;

class SideFight : public StandInFight {
 public:
  // The side controllers as the side queries hold them, and the stage the
  // troops are put on (null: nobody is placed).
  SideFight(GameEvent& flow, NewGameStage* stage, const SideQueries& sides);

  std::vector<Actionable*> ResetSides() override;
  void SetSide(std::int32_t side, PowerData* power, bool attacker, std::int32_t opponent) override;
  void DeployWar(std::int32_t defending, std::int32_t attacking) override;
  void PlaceEventUnits(std::int32_t defending, std::int32_t attacking) override;
  void StartSides() override;
  std::int32_t Mode(std::int32_t side) const override;
  void EndSides() override;
  // The unwatched battle is fought by the simulation.
  void StartSimulation(bool runAtOnce) override;
  SimulatedFight& Simulated() { return simulated_; }

 private:
  Person* SideOf(std::int32_t number) const;

  GameEvent& flow_;
  NewGameStage* stage_;
  const SideQueries& sides_;
  SimulatedFight simulated_;
};
