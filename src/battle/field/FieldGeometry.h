#pragma once

// Small geometry shared by the battle field: the direction vectors, the
// order in which searches look around a direction, distances and the
// rounding rules.

#include <algorithm>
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

// A value held to the 32-bit range: arithmetic on rectangles of any size
// is done in 64 bits and brought back with it.
inline std::int32_t Saturate(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Truncated toward zero and held to the 32-bit range (NaN gives 0).
inline std::int32_t SaturateTrunc(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// floor(v + 0.5), held to the 32-bit range (a distance between points
// far apart).
inline std::int32_t Nearest(double value) {
  return SaturateTrunc(std::floor(value + 0.5));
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

// The last 32-pixel cell before an exclusive edge, at most count - 1.
inline std::int32_t LastCellBefore(std::int32_t edge, std::int32_t count) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>((std::int64_t{edge} - 1) / 32, std::int64_t{count} - 1));
}

// The first and the last of a walk's probes to take; none when first >
// last.
struct ProbeSpan {
  std::int64_t first = 0;
  std::int64_t last = -1;
};

// A walk from `from` to `to` (both included) in steps of `step` (above 0),
// kept to its probes in [low, high] and the nearest probe beyond each
// bound, which stands for every probe beyond it: a walk that stays within
// the bounds is the same walk.
inline ProbeSpan ClampProbes(std::int64_t from, std::int64_t to, std::int64_t step,
                             std::int64_t low, std::int64_t high) {
  ProbeSpan span;
  if (step <= 0 || from > to) return span;
  const auto floorDiv = [](std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
  };
  const std::int64_t count = (to - from) / step;  // probes 0..count
  // The first probe at or past low and the last at or before high.
  const std::int64_t atLow = std::clamp<std::int64_t>(-floorDiv(from - low, step), 0, count + 1);
  const std::int64_t atHigh = std::clamp<std::int64_t>(floorDiv(high - from, step), -1, count);
  const std::int64_t first = std::max<std::int64_t>(atLow - 1, 0);
  const std::int64_t last = std::min(atHigh + 1, count);
  if (first > last) return span;
  span.first = from + first * step;
  span.last = from + last * step;
  return span;
}

}  // namespace field
