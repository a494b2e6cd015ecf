#pragma once

// A unit breaking away from its power marches under the leader flag from
// its own territory to the territory it rises in; the war there is declared
// when the flag arrives (the strategy map's setupBattle hook calls Arrive).
// While the flag walks, the turn controller and the events wait (the flag
// counts as a moving flag).

#include <vector>

#include "event/WarArmies.h"

class HeroFlagObj;
class SpotData;
class UnitData;

class DefectorMarch {
 public:
  // Attaches the flag to the unit and sends it walking to the target; the
  // army is declared at the target on arrival. False, with the flag left
  // detached, when it cannot walk there (the unit's territory is not shown,
  // or no road leads to the target): the war is then the caller's.
  bool Start(HeroFlagObj& flag, UnitData& unit, SpotData& target, std::vector<SortieArmy> army);
  // The flag arrived: the war at the target is declared (once).
  void Arrive();

 private:
  SpotData* target_ = nullptr;
  std::vector<SortieArmy> army_;
};
