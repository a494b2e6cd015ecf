#pragma once

// The angle and direction rules the battle units move by: the angle from
// one point toward another (0 up, growing counter-clockwise on the screen),
// its eight-way direction, steps along an angle, and the circular distance
// between two directions.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/Directions.h"

namespace units {

// The angle from p toward q.
inline double AngleToward(IntPoint p, IntPoint q) {
  return AngleBetween(q.x, q.y, p.x, p.y);
}

// The eight-way direction of an angle.
inline std::int32_t DirectionOfAngle(double angle) {
  return static_cast<std::int32_t>((angle + kEighthPi) / kQuarterPi) & 7;
}

// The direction from p toward q, or the fallback when they coincide.
inline std::int32_t DirectionToward(IntPoint p, IntPoint q, std::int32_t fallback) {
  if (p == q) return fallback;
  return DirectionOfAngle(AngleToward(p, q));
}

// 0..4.
inline std::int32_t CircularDistance(std::int32_t i, std::int32_t j) {
  return 4 - std::abs(std::abs(i - j) - 4);
}

inline double DistanceBetween(IntPoint a, IntPoint b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

inline IntPoint Add(IntPoint a, IntPoint b) {
  return {a.x + b.x, a.y + b.y};
}

// The point r pixels from p along the angle.
inline IntPoint StepAlong(IntPoint p, double angle, double r) {
  return Add(p, PointFromAngle(angle, r));
}

}  // namespace units
