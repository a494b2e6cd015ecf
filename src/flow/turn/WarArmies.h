#pragma once

// The armies of one war as the support decisions of the computer powers see
// and extend them: every army with its origin territory and troop leaders,
// and for a reinforcement its sender and its side. The war flow, which owns
// the war's army map and reinforcement map, answers through it; the base
// holds no army and keeps nothing that is added.

#include <vector>

class PowerData;
class SpotData;
class UnitData;

struct WarArmy {
  SpotData* origin = nullptr;
  std::vector<UnitData*> leaders;
  // The origin is a key of the reinforcement map: the army was sent by
  // sender, for the defence when joinsDefence, else with the attack.
  bool reinforcement = false;
  PowerData* sender = nullptr;
  bool joinsDefence = false;
};

class WarArmies {
 public:
  virtual ~WarArmies() = default;
  // The armies in the order every step of the war walks them.
  virtual std::vector<WarArmy> List() const { return {}; }
  // Enters the army into the army map and, with its sender and side, into
  // the reinforcement map, both under its origin.
  virtual void Add(SpotData& /*origin*/, const std::vector<UnitData*>& /*leaders*/,
                   PowerData* /*sender*/, bool /*joinsDefence*/) {}
};
