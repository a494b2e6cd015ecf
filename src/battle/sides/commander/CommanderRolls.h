#pragma once

// The commanders' rolls and roundings: a percentage roll trunc(rand /
// 32768 × 100), rounding half up by adding 0.5 and truncating, and the
// player-held troop the commander never orders.

#include <cmath>
#include <cstdint>
#include <optional>

#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/Random.h"

namespace commander {

inline std::int32_t Percent() {
  return static_cast<std::int32_t>(Rand() / 32768.0 * 100);
}

inline std::int32_t Round(double value) {
  return static_cast<std::int32_t>(std::trunc(value + 0.5));
}

// Led by a full unit the player controls by hand (not automatic).
inline bool IsPlayerHeld(const Troop& troop) {
  const Unit* leader = troop.GetLeader();
  return leader != nullptr && !leader->isSimple && leader->isPlayerUnit && !leader->isAuto;
}

// The point `run` pixels from the unit's map point on the line through the
// foe's, toward the foe (sign 1) or away from it (sign -1); none when both
// stand on the same point.
inline std::optional<IntPoint> PointOnFoeLine(const Unit& unit, const Unit& foe, double run,
                                              double sign) {
  const double dx = static_cast<double>(foe.footX) - unit.footX;
  const double dy = static_cast<double>(foe.footY) - unit.footY;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return std::nullopt;
  return IntPoint{unit.footX + Round(sign * dx / length * run),
                  unit.footY + Round(sign * dy / length * run)};
}

}  // namespace commander
