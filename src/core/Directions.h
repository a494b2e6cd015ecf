#pragma once

// The engine's eight directions (0 up, then counter-clockwise on the screen:
// 1 up-left, 2 left, 3 down-left, 4 down, 5 down-right, 6 right, 7 up-right;
// y grows downward) and its angle convention.

#include <cstdint>

inline constexpr double kPi = 3.1415927410125732;
inline constexpr double kHalfPi = 1.5707963705062866;
inline constexpr double kQuarterPi = 0.7853981852531433;
inline constexpr double kEighthPi = 0.39269909262657166;
inline constexpr double kDegree = 0.017453293005625408;

struct IntPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const IntPoint&) const = default;
};

double AngleBetweenPoints(IntPoint p, IntPoint q);  // atan2(p.x - q.x, p.y - q.y) + pi
double AngleBetween(double x1, double y1, double x2, double y2);
IntPoint PointFromAngle(double angle, double r);
IntPoint DirectionVector(std::int32_t direction, double r);
std::int32_t DirectionFromPoints(double x1, double y1, double x2, double y2);
std::int32_t DirectionFromPointsOr(double x1, double y1, double x2, double y2,
                                   std::int32_t fallback);
