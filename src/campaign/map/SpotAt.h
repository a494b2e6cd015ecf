#pragma once

// The territory icon under a map point: the first shown icon, in the
// table's name order, whose picture or name label holds the point.

#include <cstdint>

#include "flow/MapObjectTable.h"

class Spot;

Spot* FindSpotIconAt(const MapObjectMap& table, std::int32_t x, std::int32_t y);
