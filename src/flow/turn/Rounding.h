#pragma once

// How the computer's decisions turn their double arithmetic into integers:
// trunc(x + 0.5), saturated at the 32-bit range (a value that is not a
// number counts as 0).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "script/vars/RelationKeys.h"

inline std::int32_t RoundHalfUp(double value) {
  if (std::isnan(value)) return 0;
  return SaturateInt32(static_cast<std::int64_t>(std::clamp(value + 0.5, -9.0e18, 9.0e18)));
}
