#pragma once

// The war's support asked of the computer powers' decisions: the turn
// controller's ComDecisions decide over a view of the war's army map and
// reinforcement map, so that the armies they send (and the troops the
// player chooses after a question) land in the war that is being set up.
// Without a turn controller nothing is sent and nobody is asked.

#include <vector>

#include "flow/turn/WarArmies.h"
#include "flow/war/WarSupport.h"

class GameEvent;

// A war's army and reinforcement maps seen as WarArmies: the armies in
// the army map's order, each marked with its reinforcement entry.
class WarArmyView : public WarArmies {
 public:
  void Bind(ArmyMap& armies, ReinforcementMap& reinforcements) {
    armies_ = &armies;
    reinforcements_ = &reinforcements;
  }
  std::vector<WarArmy> List() const override;
  void Add(SpotData& origin, const std::vector<UnitData*>& leaders, PowerData* sender,
           bool joinsDefence) override;

 private:
  ArmyMap* armies_ = nullptr;
  ReinforcementMap* reinforcements_ = nullptr;
};

class ComWarSupport : public WarSupport {
 public:
  explicit ComWarSupport(GameEvent& flow) : flow_(flow) {}

  bool GatherAllySupport(SpotData& spot, ArmyMap& armies, ReinforcementMap& reinforcements,
                         PowerData* defender, PowerData* attacker, bool askedPass) override;
  void RequestSupport() override;
  bool GatherHomeDefence(SpotData& spot, ArmyMap& armies, ReinforcementMap& reinforcements,
                         PowerData* defender, PowerData* attacker) override;
  void RequestHelp() override;

 private:
  // The view over the war's own maps. It outlives each call: the decisions
  // keep it until the player's troops are chosen.
  WarArmies& ViewOfWar();

  GameEvent& flow_;
  WarArmyView view_;
};
