#pragma once

// Where the troops of a fallen castle point fall back to: among the points
// still standing whose level is below the fallen one's, the highest level,
// the nearest to the fallen point on equal levels (the first in stage order
// on equal distances). Levels of -10 and below are never chosen. The battle
// units move a troop there, or stop it when there is none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Directions.h"

struct CastlePoint {
  IntPoint centre{0, 0};
  std::int32_t level = 0;
  bool fallen = false;
};

// The index of the point to fall back to; none when none is left.
std::optional<std::size_t> ChooseFallbackCastle(const std::vector<CastlePoint>& points,
                                                std::size_t fallen);
