#include "core/Directions.h"

#include <cmath>
#include <limits>

namespace {

// "Rounded" in the engine's rules: add 0.5 and drop the fraction toward zero,
// so negative values land one step nearer zero. Values outside int32 (or not
// numbers) are clamped instead of being undefined.
std::int32_t RoundHalfTowardZero(double value) {
  const double shifted = std::trunc(value + 0.5);
  if (std::isnan(shifted)) return 0;
  if (shifted >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (shifted <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(shifted);
}

}  // namespace

double AngleBetweenPoints(IntPoint p, IntPoint q) {
  return AngleBetween(p.x, p.y, q.x, q.y);
}

double AngleBetween(double x1, double y1, double x2, double y2) {
  // The x difference is atan2's first argument: angle 0 points down the
  // screen, and pi is added so that the result lies in (0, 2pi].
  return std::atan2(x1 - x2, y1 - y2) + kPi;
}

IntPoint PointFromAngle(double angle, double r) {
  const double a = angle + kHalfPi;
  return {RoundHalfTowardZero(std::cos(a) * r), -RoundHalfTowardZero(std::sin(a) * r)};
}

IntPoint DirectionVector(std::int32_t direction, double r) {
  const double a = (direction + 2.0) * 45.0 * kDegree;
  return {RoundHalfTowardZero(std::cos(a) * r), -RoundHalfTowardZero(std::sin(a) * r)};
}

std::int32_t DirectionFromPoints(double x1, double y1, double x2, double y2) {
  const double sector = (std::atan2(x1 - x2, y1 - y2) + kPi + kEighthPi) / kQuarterPi;
  // The sector lies in [0, 8.5]; 8 wraps to 0 (straight up).
  return static_cast<std::int32_t>(sector) & 7;
}

std::int32_t DirectionFromPointsOr(double x1, double y1, double x2, double y2,
                                   std::int32_t fallback) {
  if (x1 == x2 && y1 == y2) return fallback;
  return DirectionFromPoints(x1, y1, x2, y2);
}
