#pragma once

// The watched fight until the battle units and the computer commander take
// it over: a war is decided at once by strength.
// The attackers win when the troops of the armies fighting for the attack
// are worth more than the defended spot (its own value and its troops) and
// the armies fighting for its defence; on a tie the defence holds. Nobody
// dies, nobody flees, nobody earns merit or experience.
//
// In a watched war the beaten side counts as defeated once the battle has
// run for kWatchedFrames (the armies meet on the field meanwhile), so the
// referee ends the battle at its next check. An event battle is left to its
// script. The unwatched battle is not decided here: it is fought by the
// simulation.

#include <cstdint>

#include "flow/war/BattleFight.h"

class GameEvent;

class StandInFight : public BattleFight {
 public:
  // The frames a watched war lasts before the weaker side counts as beaten.
  static constexpr std::int32_t kWatchedFrames = 250;

  explicit StandInFight(GameEvent& flow) : flow_(flow) {}

  // The war is decided when its troops are put on the field, before the
  // deployment gives the spot the value of the map's own guards; a battle
  // started without a deployment is decided when its sides start.
  std::vector<Actionable*> ResetSides() override;
  void DeployWar(std::int32_t defending, std::int32_t attacking) override;
  void StartSides() override;
  bool IsDefeated(std::int32_t side) const override;

  // The troop values of the attack and of the defence of the war.
  std::int64_t AttackStrength() const;
  std::int64_t DefenceStrength() const;
  bool AttackerWins() const { return AttackStrength() > DefenceStrength(); }

 private:
  void Decide();

  GameEvent& flow_;
  std::int32_t beatenSide_ = 0;
  bool decided_ = false;
};
