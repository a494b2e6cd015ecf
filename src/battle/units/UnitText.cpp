/*
 * Turns loose numbers, words and script variables into values the battle units can use directly,
 * keeping results within their range.
 */
#include "battle/units/UnitText.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "script/GameData.h"

namespace units {

// The limits are tested before the cast because casting NaN or a value out of range is undefined.
// Truncation makes halves uneven around zero: 2.5 gives 3, but -2.7 gives -2.
std::int32_t RoundHalf(double value) {
  const double shifted = std::trunc(value + 0.5);
  if (std::isnan(shifted)) return 0;
  if (shifted >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (shifted <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(shifted);
}

bool IsNumberText(const std::string& text) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    // isdigit is undefined for negative values, hence the cast for characters above 127.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

bool VarIsOne(GameData& data, const std::string& name) {
  // The existence test comes first, so a missing variable is never read.
  return data.HasVar(name) && data.GetVar(name).number == 1;
}

std::int32_t ClampResistance(std::int32_t level) {
  if (level >= 100) return 10;
  if (level >= 10) return 9;
  if (level <= -100) return 0;
  if (level <= 0) return 1;
  return level;
}

}  // namespace units
