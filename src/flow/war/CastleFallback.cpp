/*
 * Finds the castle point in one pass, replacing the best candidate only with a strictly better
 * one, so that full ties stay with the lower index.
 */
#include "flow/war/CastleFallback.h"

namespace {

constexpr std::int32_t kLowestLevel = -10;

std::int64_t DistanceSquared(IntPoint a, IntPoint b) {
  const std::int64_t dx = std::int64_t{a.x} - b.x;
  const std::int64_t dy = std::int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

std::optional<std::size_t> ChooseFallbackCastle(const std::vector<CastlePoint>& points,
                                                std::size_t fallen) {
  if (fallen >= points.size()) return std::nullopt;
  const CastlePoint& from = points[fallen];
  std::optional<std::size_t> best;
  std::int32_t bestLevel = kLowestLevel;
  std::int64_t bestDistance = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CastlePoint& point = points[i];
    // The fallen point drops out by its own level, even if its flag is not set.
    if (point.fallen || point.level >= from.level || point.level <= kLowestLevel) continue;
    const std::int64_t distance = DistanceSquared(point.centre, from.centre);
    // Levels 1, 2, 2 at squared distances 25, 100, 64 choose each in turn and end on the third.
    if (!best || point.level > bestLevel || (point.level == bestLevel && distance < bestDistance)) {
      best = i;
      bestLevel = point.level;
      bestDistance = distance;
    }
  }
  return best;
}
