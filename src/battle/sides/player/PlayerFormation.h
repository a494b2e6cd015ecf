#pragma once

// The arithmetic of the player's formation placement, shared by the order
// and its tests.

#include <cstdint>
#include <vector>

#include "core/Directions.h"

// The first troop's offset along a line of count troops of that average
// extent; the others follow at extent steps toward the other side
// (3 troops of 100: 100, 0, -100; 4: 150, 50, -50, -150).
std::int32_t FirstLineOffset(std::int32_t count, std::int32_t extent);
// The point at the offset from the centre for a formation facing the angle.
IntPoint PlaceAtOffset(IntPoint centre, double dx, double dy, double angle);
// A grid of units of these widths: about the square root of their count a
// row, filled alternately right and left of the centre line, rows deeper
// by twice the widest unit of the row before.
std::vector<IntPoint> GridOffsets(const std::vector<std::int32_t>& widths);
