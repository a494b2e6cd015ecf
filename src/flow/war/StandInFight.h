#pragma once

// The strength of a war's two sides: the attackers are the stronger when
// the troops of the armies fighting for the attack are worth more than the
// defended spot (its own value and its troops) and the armies fighting for
// its defence; on a tie the defence holds. It decides no battle: the
// watched battle is fought by the sides (SideFight), the unwatched one by
// the simulation (SimulatedFight).

#include <cstdint>

#include "flow/war/BattleFight.h"

class GameEvent;

class StandInFight : public BattleFight {
 public:
  explicit StandInFight(GameEvent& flow) : flow_(flow) {}

  // The troop values of the attack and of the defence of the war.
  std::int64_t AttackStrength() const;
  std::int64_t DefenceStrength() const;
  bool AttackerWins() const { return AttackStrength() > DefenceStrength(); }

 private:
  GameEvent& flow_;
};
