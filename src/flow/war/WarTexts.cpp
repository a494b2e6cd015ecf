#include "flow/war/WarTexts.h"

#include <algorithm>
#include <climits>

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
  purse = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{purse} + amount, INT32_MIN, INT32_MAX));
}

std::int32_t Round(double x) {
  const double rounded = x + 0.5;
  if (rounded >= 2147483647.0) return INT32_MAX;
  if (rounded <= -2147483648.0) return INT32_MIN;
  return static_cast<std::int32_t>(rounded);
}

}  // namespace war
