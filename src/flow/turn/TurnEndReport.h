#pragma once

#include <cstdint>

// What the power phase that the last phase change ended did: the units
// trained, the upkeep paid (the unit costs of 0 or more) and the income
// from units (the negated costs below 0). Shown to the player after the
// human turn.
struct TurnEndReport {
  std::int32_t trained = 0;
  std::int32_t upkeep = 0;
  std::int32_t income = 0;
};
