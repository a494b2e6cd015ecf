// A unit calling another unit of its class family.

#include <algorithm>

#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

// The family class a unit calls: its class's "fkey_sc", else its "fkey".
std::string FamilyClass(const GameData& data, const UnitData& unit) {
  std::string family = data.GetProperty(unit.unitClass, "fkey_sc", "class").text;
  if (family.empty()) family = data.GetProperty(unit.unitClass, "fkey", "class").text;
  return family;
}

bool IsUnique(const GameData& data, const std::string& unitClass) {
  return data.GetProperty(unitClass, "unique", "class").text == "on";
}

}  // namespace

// The family class must exist and not be unique, and it must either name no race or name the
// unit's own. Both the preview and the real call start with this test, so they refuse the same
// callers.
bool GameData::CanCallSameClass(const UnitData& unit) const {
  if (unit.GetValue("same_call").text == "off") return false;
  const std::string family = FamilyClass(*this, unit);
  if (family.empty() || !HasProperty("class", std::nullopt, family)) return false;
  if (IsUnique(*this, family)) return false;
  const std::string race = GetProperty(family, "race", "class").text;
  return race.empty() || race == unit.race;
}

UnitData* GameData::PreviewSameClassCall(const UnitData& caller, bool keepFamilyClass) {
  if (!CanCallSameClass(caller)) return nullptr;
  const std::string family = FamilyClass(*this, caller);
  UnitData& preview = SameClassPreviewRecord();
  // One shared record serves all previews. Resetting it removes what the last preview left, and a
  // pointer returned earlier now shows the new unit.
  preview = UnitData();
  UnitData::Build(nullptr, preview, *this, family + "+tmp", false);
  if (GetProperty(family, "same_sex", "class").text == "on") preview.sex = caller.sex;
  preview.race = caller.race;
  // A unique class cannot be handed on, so a caller of such a class gets a unit of the family
  // class even when keepFamilyClass is false.
  const bool keep = keepFamilyClass || IsUnique(*this, caller.unitClass);
  preview.unitClass = keep ? family : caller.unitClass;
  preview.level = std::max(GetProperty(preview.unitClass, "level", "class").number, 1);
  return &preview;
}

UnitData* GameData::CallSameClassUnit(const UnitData& caller, PowerData* power,
                                      bool keepFamilyClass) {
  // While a work meter is open, HasRoomForUnit() is true and a full table makes CreateUnit throw
  // instead of giving null here.
  if (!CanCallSameClass(caller) || !HasRoomForUnit()) return nullptr;
  const std::string family = FamilyClass(*this, caller);
  // Made without a power; the power argument serves only to work out the level below.
  UnitData* unit = CreateUnit(family, nullptr, false);
  if (GetProperty(family, "same_sex", "class").text == "on") unit->sex = caller.sex;
  unit->race = caller.race;
  unit->unitClass = family;
  if (keepFamilyClass || IsUnique(*this, caller.unitClass)) {
    UnitData::InitLevel(power, *unit, Unset);
  } else {
    std::int32_t level = GetProperty(caller.unitClass, "level", "class").number;
    if (power && power != EmptyPower()) {
      // The level is at least one above the power's base level: class level 5 with base level 9
      // gives 10, while class level 12 stays 12.
      level = SaturateInt32(std::max<std::int64_t>(level, std::int64_t{power->baseLevel} + 1));
    }
    UnitData::InitLevel(nullptr, *unit, level);
    // Changed only after InitLevel, which therefore runs with the family class still set.
    unit->unitClass = caller.unitClass;
  }
  // The skill list and class changes follow the level rules.
  return unit;
}
