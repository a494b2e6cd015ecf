#pragma once

// The unwatched battle until the simulation takes it over: a war is
// decided at once by strength. The attackers win when the troops of the
// armies fighting for the attack are worth more than the defended spot (its
// own value and its troops) and the armies fighting for its defence; on a
// tie the defence holds. Nobody dies, nobody flees, nobody earns merit or
// experience. The watched battle is fought by the sides (SideFight).

#include <cstdint>

#include "flow/war/BattleFight.h"

class GameEvent;

class StandInFight : public BattleFight {
 public:
  explicit StandInFight(GameEvent& flow) : flow_(flow) {}

  void StartSimulation(bool runAtOnce) override;

  // The troop values of the attack and of the defence of the war.
  std::int64_t AttackStrength() const;
  std::int64_t DefenceStrength() const;
  bool AttackerWins() const { return AttackStrength() > DefenceStrength(); }

 private:
  GameEvent& flow_;
};
