#include "campaign/map/SpotAt.h"

#include "campaign/map/Spot.h"

namespace {

bool Holds(const IntRect& r, std::int32_t x, std::int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

Spot* FindSpotIconAt(const MapObjectMap& table, std::int32_t x, std::int32_t y) {
  for (const auto& [name, object] : table) {
    auto* icon = object && object->IsTerritory() ? dynamic_cast<Spot*>(object.get()) : nullptr;
    if (icon == nullptr || icon->spot == nullptr || !icon->IsShown()) continue;
    if (Holds(icon->rect, x, y) || Holds(icon->label.rect, x, y)) return icon;
  }
  return nullptr;
}
