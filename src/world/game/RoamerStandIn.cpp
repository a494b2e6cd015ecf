// Weak stand-ins for two roamer rules that the world rules define: a strong
// definition elsewhere replaces them at link time. Remove this file once
// the roamer rules are part of the world library.

#include <algorithm>

#include "script/GameData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

[[gnu::weak]] void GameData::MakeRoamer(UnitData& unit, const SpotData& spot) {
  unit.master = false;
  unit.troopLeader = false;
  unit.heroInWar = false;
  unit.retainer = false;
  unit.merits = 0;
  unit.loyalty = 100;
  unit.rank = 0;
  unit.troopOrder = 24;
  unit.InitLine();
  unit.roamingSpot = spot.id;
  if (std::find(roamers.begin(), roamers.end(), &unit) == roamers.end()) {
    roamers.push_back(&unit);
  }
}

// The neutral monsters come with the roamer rules; until then neutral
// territories stay empty.
[[gnu::weak]] void GameData::PlaceNeutralMonsters() {}
