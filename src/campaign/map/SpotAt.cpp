/*
 * Tests the icons in turn and returns at the first hit, so of two that overlap the earlier wins.
 */
#include "campaign/map/SpotAt.h"

#include "campaign/map/Spot.h"
#include "campaign/map/TerritoryIcons.h"

namespace {

// Right and bottom edges lie outside: 10 to 42 holds 10 through 41.
bool Holds(const IntRect& r, std::int32_t x, std::int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

Spot* FindSpotIconAt(const MapObjectMap& table, std::int32_t x, std::int32_t y) {
  for (Spot* icon : TerritoryIcons(table)) {
    if (icon->spot == nullptr || !icon->IsShown()) continue;
    if (Holds(icon->rect, x, y) || Holds(icon->label.rect, x, y)) return icon;
  }
  return nullptr;
}
