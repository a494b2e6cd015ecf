// The installed links, combat and world of the battle units.

#include "battle/units/Unit.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitWorld.h"

namespace {

UnitLinks noLinks;
UnitCombat noCombat;
UnitLinks* links = &noLinks;
UnitCombat* combat = &noCombat;

}  // namespace

UnitLinks& TheUnitLinks() {
  return *links;
}

void SetUnitLinks(UnitLinks* installed) {
  links = installed != nullptr ? installed : &noLinks;
}

UnitCombat& TheUnitCombat() {
  return *combat;
}

void SetUnitCombat(UnitCombat* installed) {
  combat = installed != nullptr ? installed : &noCombat;
}

bool UnitCombat::TakeDamage(Unit& unit, std::int32_t, Unit*, SkillData*, Missile*) {
  return unit.dead;
}

UnitWorld& TheUnitWorld() {
  static UnitWorld world;
  return world;
}

void ResetUnitWorld() {
  TheUnitWorld() = UnitWorld{};
}
