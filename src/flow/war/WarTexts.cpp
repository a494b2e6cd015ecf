/*
 * Gives an empty name for a missing power or unit, and changes a purse by summing in 64 bits
 * before narrowing to 32.
 */
#include "flow/war/WarTexts.h"

#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace war {

std::string NameOf(PowerData* power) {
  return power != nullptr ? power->GetName() : std::string();
}

std::string NameOf(const UnitData* unit) {
  return unit != nullptr ? unit->GetName() : std::string();
}

void AddMoney(std::int32_t& purse, std::int64_t amount) {
  purse = SaturateInt32(std::int64_t{purse} + amount);
}

}  // namespace war
