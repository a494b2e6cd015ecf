/*
 * Prepares shared starting states for the rule tests: a unit set to a level through InitLevel, and
 * a power whose script is loaded before its territory, spot membership and troop leadership are
 * filled in by hand.
 */
#include "RulesTestSupport.h"

#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace worldtest {

UnitData* RulesTest::MakeAtLevel(const char* definition, std::int32_t level) {
  UnitData* unit = data_.CreateUnit(definition, nullptr, false);
  UnitData::InitLevel(nullptr, *unit, level);
  return unit;
}

PowerData* RulesTest::PowerOf(UnitData* master) {
  Load("power red {\n master = " + master->id + "\n}\n");
  PowerData* power = data_.GetOrCreatePower("red");
  power->territories.insert("home");
  data_.GetOrCreateSpot("home")->members.insert(master->id);
  master->troopLeader = true;
  return power;
}

}  // namespace worldtest
