#pragma once

// How the relations between powers name and count their script variables:
// a pair of powers is the lesser id followed directly by the greater one,
// and an end turn of -1 means the relation has no end.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "script/vars/ScriptVariables.h"

inline constexpr std::int32_t kNoEndTurnsLeft = std::numeric_limits<std::int32_t>::max();

// The lesser id followed directly by the greater one (byte order).
inline std::string SortedPair(std::string_view a, std::string_view b) {
  std::string pair(std::min(a, b));
  pair += std::max(a, b);
  return pair;
}

// "@" + prefix + "_" + the sorted pair of ids, charged as it is built.
inline std::string PairKey(std::string_view prefix, std::string_view a, std::string_view b) {
  return VariableName({"@", prefix, "_", std::min(a, b), std::max(a, b)});
}

inline std::int32_t SaturateInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Turns from now until the end turn, at least 0; -1 means no end.
inline std::int32_t TurnsLeft(std::int32_t endTurn, std::int32_t currentTurn) {
  if (endTurn == -1) return kNoEndTurnsLeft;
  return SaturateInt32(std::max<std::int64_t>(std::int64_t{endTurn} - currentTurn, 0));
}
