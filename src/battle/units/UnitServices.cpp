// The installed links, combat and world of the battle units.

#include "battle/units/Unit.h"
#include "battle/units/UnitCombat.h"
#include "battle/units/UnitLinks.h"
#include "battle/units/UnitWorld.h"
#include "core/Installed.h"

namespace {

Installed<UnitLinks> links{"UnitLinks"};
Installed<UnitCombat> combat{"UnitCombat"};

}  // namespace

// Hands out whatever SetUnitLinks installed last, so the links have to be installed before a unit
// uses them.
UnitLinks& TheUnitLinks() {
  return *links;
}

void SetUnitLinks(UnitLinks* installed) {
  links.Set(installed);
}

UnitCombat& TheUnitCombat() {
  return *combat;
}

void SetUnitCombat(UnitCombat* installed) {
  combat.Set(installed);
}

// This version ignores the damage and leaves hp alone; it only reports whether the unit is already
// dead.
bool UnitCombat::TakeDamage(Unit& unit, std::int32_t, Unit*, SkillData*, Missile*) {
  return unit.dead;
}

UnitWorld& TheUnitWorld() {
  static UnitWorld world;
  return world;
}

// Assigns over the existing object, so references obtained earlier from TheUnitWorld stay valid
// and see the null pointers.
void ResetUnitWorld() {
  TheUnitWorld() = UnitWorld{};
}
