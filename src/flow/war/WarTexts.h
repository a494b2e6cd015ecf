#pragma once

// Small helpers the steps of a war share.

#include <cstdint>
#include <string>

class PowerData;
class UnitData;

namespace war {

// A power's display name; empty for none.
std::string NameOf(PowerData* power);
// A unit's display name; empty for none.
std::string NameOf(const UnitData* unit);
// The purse changed by the amount, kept within the 32-bit range.
void AddMoney(std::int32_t& purse, std::int64_t amount);

}  // namespace war
