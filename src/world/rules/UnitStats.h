#pragma once

// The eleven stats of a unit with their definition keys, and the growth
// arithmetic of the level rules, which works in single precision as the
// rules always have (a 15% growth of a base of 100 is 16, not 15).

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "world/unit/UnitData.h"

struct UnitStat {
  const char* base;
  const char* growth;
  const char* cap;
  std::int32_t UnitData::*field;
};

extern const std::array<UnitStat, 11> kUnitStats;

// The percentage as the single-precision fraction the growth formulas use.
float PercentFraction(std::int32_t percent);
// ceil(base × fraction), the product in single precision.
std::int32_t GrowthFromFraction(std::int32_t base, float fraction);
// The step that follows an experience step: trunc(step × factor) in single
// precision, at most the largest step when that is not 0.
std::uint32_t NextExpStep(std::uint32_t step, float factor, std::uint32_t largest);
