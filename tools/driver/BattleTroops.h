#pragma once

// The driver's "--battle-troops ATTACKER,DEFENDER": a new game of the root's
// scenario, two computer sides for the two powers, and their troops
// deployed on the battle map as a war of the attacker's troops against the
// defender's home territory would place them; then the battle runs with
// both sides charging. Test tooling.

#include <cstdint>
#include <string>

#include "BattleMapOption.h"
#include "core/Directions.h"

class NewGameStage;
class Person;
class PowerData;
class SpotData;

// The hit points of the map's walls and gates.
inline constexpr std::int32_t kWallHitPoints = 300;

struct BattleSides {
  Person* attacker = nullptr;
  Person* defender = nullptr;
  PowerData* attackerPower = nullptr;
  PowerData* defenderPower = nullptr;
  SpotData* spot = nullptr;    // the defender's home territory
  SpotData* origin = nullptr;  // the attacker's
};

// Before the map loads: the new game, the powers and the sides. False with
// the reason when the scenario lacks them.
bool PrepareBattleSides(const BattleMapOptions& options, BattleSides& sides, std::string& error);
// After the map is shown: the troops of both sides on it and the battle
// running. Returns the point between the two sides.
IntPoint DeployBattleSides(BattleSides& sides, NewGameStage& stage);
