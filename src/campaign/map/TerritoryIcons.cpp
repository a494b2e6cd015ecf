/*
 * Keeps one icon list in a function static, refilled when the table's address or the icon
 * generation differs from the last call. Callers get a reference to that list, so a later call,
 * even for another table, can change what they hold.
 */
#include "campaign/map/TerritoryIcons.h"

#include <cstdint>

#include "campaign/map/Spot.h"
#include "core/WorkMeter.h"

namespace {

struct KeptIcons {
  const MapObjectMap* table = nullptr;
  std::uint64_t generation = 0;
  std::vector<Spot*> icons;
};

}  // namespace

const std::vector<Spot*>& TerritoryIcons(const MapObjectMap& table) {
  static KeptIcons kept;
  if (kept.table != &table || kept.generation != Spot::Generation()) {
    // A running script pays for the table walked.
    WorkMeter::Charge(static_cast<std::int64_t>(table.size()));
    kept.icons.clear();
    for (const auto& [name, object] : table) {
      if (object == nullptr || !object->IsTerritory()) continue;
      if (auto* icon = dynamic_cast<Spot*>(object.get())) kept.icons.push_back(icon);
    }
    kept.table = &table;
    kept.generation = Spot::Generation();
  }
  return kept.icons;
}
