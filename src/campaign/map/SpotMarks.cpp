#include "campaign/map/SpotMarks.h"

#include <algorithm>
#include <bit>

#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// Every territory icon, in name order: each found from its territory's
// record (an icon is filed under its record's id), so that a walk costs
// the territories and a lookup each, not the roads the table holds beside
// them (a dense map has a hundred roads a territory, and the computer
// powers mark their territories at every frame of their phase). A running
// script pays for each record and the levels of each lookup.
template <typename Visit>
void EachIcon(const MapObjectMap& table, const GameData& data, Visit visit) {
  WorkMeter::ChargeEach(data.spots.size(), 1 + std::bit_width(table.size()));
  for (const auto& [id, record] : data.spots) {
    const auto found = table.find(id);
    if (found == table.end() || !found->second || !found->second->IsTerritory()) continue;
    if (auto* icon = dynamic_cast<Spot*>(found->second.get())) visit(*icon);
  }
}

}  // namespace

void MarkPowerSpots(const MapObjectMap& table, GameData& data, PowerData* power,
                    std::int32_t kind) {
  EachIcon(table, data, [&](Spot& icon) {
    if (icon.mark.shown && icon.mark.kind >= 0 && icon.mark.kind < 3) return;
    if (icon.IsShown()) icon.mark.Hide();
    if (power == nullptr || power->id.empty() || !icon.IsShown() || icon.spot == nullptr ||
        icon.spot->GetPower() != power) {
      return;
    }
    icon.mark.SetKind(kind != Unset ? kind : (power == data.playerPower ? 5 : 6));
  });
}

void ClearSpotMarks(const MapObjectMap& table, const GameData& data) {
  EachIcon(table, data, [](Spot& icon) {
    if (icon.IsShown()) icon.mark.Hide();
  });
}

void ClearSpotMarksOfKind(const MapObjectMap& table, const GameData& data, std::int32_t kind) {
  EachIcon(table, data, [&](Spot& icon) {
    if (!icon.IsShown() || !icon.mark.shown) return;
    const bool match = kind != Unset ? icon.mark.kind == kind : icon.mark.kind > 4;
    if (match) icon.mark.Hide();
  });
}

void MarkUnreachableSpots(const MapObjectMap& table, GameData& data, SpotData& spot, bool on) {
  if (data.ZonesOff()) return;
  PowerData* owner = spot.GetPower();
  if (owner == nullptr) return;
  RoadSearch search(table, data);
  const std::vector<SpotData*> reachable =
      search.GetReachableSpots(search.IconOf(&spot), false, false);
  for (SpotData* own : owner->GetSpots()) {
    Spot* icon = search.IconOf(own);
    if (icon == nullptr || !icon->IsShown() || own == &spot) continue;
    if (std::find(reachable.begin(), reachable.end(), own) != reachable.end()) continue;
    icon->flag.suppressed = on;
    if (!on) icon->flag.alpha = 255;
  }
}
