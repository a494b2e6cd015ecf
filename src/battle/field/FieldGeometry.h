#pragma once

// Small geometry shared by the battle field: the direction vectors, the
// order in which searches look around a direction, distances and the
// rounding rules.

#include <cmath>
#include <cstdint>

#include "core/Directions.h"
#include "core/IntRect.h"

namespace field {

// Direction vectors 0 (up) to 7 (up-right), counter-clockwise.
inline constexpr std::int32_t kDirX[8] = {0, -1, -1, -1, 0, 1, 1, 1};
inline constexpr std::int32_t kDirY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// A cell's neighbours around a direction: offsets added to it, modulo 8.
inline constexpr std::int32_t kAroundOffsets[8] = {0, -1, 1, -2, 2, -3, 3, 4};

inline std::int32_t Wrap8(std::int32_t direction) {
  return ((direction % 8) + 8) % 8;
}

// floor(v + 0.5).
inline std::int32_t Nearest(double value) {
  return static_cast<std::int32_t>(std::floor(value + 0.5));
}

// Adding 0.5 and truncating toward zero.
inline std::int32_t RoundHalfAway(double value) {
  return static_cast<std::int32_t>(std::trunc(value + 0.5));
}

inline double Distance(IntPoint a, IntPoint b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

inline bool Overlaps(const IntRect& a, const IntRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool Contains(const IntRect& rect, IntPoint p) {
  return p.x >= rect.left && p.x < rect.right && p.y >= rect.top && p.y < rect.bottom;
}

}  // namespace field
