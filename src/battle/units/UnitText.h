#pragma once

// Small helpers of the battle units: definition words, rounding, script
// variables and resistance levels.

#include <cstdint>
#include <string>

#include "script/tree/ScriptElement.h"

class GameData;

namespace units {

// The value's text is exactly "on".
inline bool On(const ScriptData& value) {
  return value.text == "on";
}

// Adding 0.5 and truncating toward zero, clamped to the 32-bit range.
std::int32_t RoundHalf(double value);

// A list item written as a number (an optional sign and digits only).
bool IsNumberText(const std::string& text);

// The script variable exists and its first value is the number 1.
bool VarIsOne(GameData& data, const std::string& name);

// A resistance level changed by a skill, brought back to 0..10: 100 or more
// gives 10, 10..99 gives 9, -100 or less gives 0, -99..0 gives 1.
std::int32_t ClampResistance(std::int32_t level);

}  // namespace units
