/*
 * Decides icon by icon which territories carry a ring mark and of which kind, and leaves the
 * drawing to the mark's own SetKind and Hide. The marking and clearing functions walk the kept
 * icon list and mostly pass over hidden icons. Dimming works apart from the rings: it searches the
 * roads from one territory and changes the flags of its owner's others.
 */
#include "campaign/map/SpotMarks.h"

#include <algorithm>

#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "campaign/map/TerritoryIcons.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// Every territory icon of the table: a running script pays for each.
template <typename Visit>
void EachIcon(const MapObjectMap& table, Visit visit) {
  // This is the kept list itself, not a copy. A visit must not make or destroy icons and then ask
  // for the list again, as that would refill the vector being walked.
  const std::vector<Spot*>& icons = TerritoryIcons(table);
  WorkMeter::Charge(static_cast<std::int64_t>(icons.size()));
  for (Spot* icon : icons) visit(*icon);
}

}  // namespace

void MarkPowerSpots(const MapObjectMap& table, GameData& data, PowerData* power,
                    std::int32_t kind) {
  EachIcon(table, [&](Spot& icon) {
    if (icon.mark.shown && icon.mark.kind >= 0 && icon.mark.kind < 3) return;
    // Taken off before the power is looked at, so a null or unnamed power simply clears.
    if (icon.IsShown()) icon.mark.Hide();
    if (power == nullptr || power->id.empty() || !icon.IsShown() || icon.spot == nullptr ||
        icon.spot->GetPower() != power) {
      return;
    }
    icon.mark.SetKind(kind != Unset ? kind : (power == data.playerPower ? 5 : 6));
  });
}

void MarkOnlyPowerSpots(const MapObjectMap& table, GameData& data, PowerData* power) {
  const bool named = power != nullptr && !power->id.empty();
  const std::int32_t kind = power == data.playerPower ? 5 : 6;
  EachIcon(table, [&](Spot& icon) {
    // Neither leaves a mark on a hidden icon, nor takes one off.
    if (!icon.IsShown()) return;
    if (!named || icon.spot == nullptr || icon.spot->GetPower() != power) {
      icon.mark.Hide();
      return;
    }
    // With the kind unchanged, SetKind finds the mark still shown and refreshes it without
    // registering it again; after Hide it registers it anew.
    if (!icon.mark.shown || icon.mark.kind != kind) icon.mark.Hide();
    icon.mark.SetKind(kind);
  });
}

void ClearSpotMarks(const MapObjectMap& table) {
  EachIcon(table, [](Spot& icon) {
    if (icon.IsShown()) icon.mark.Hide();
  });
}

void ClearSpotMarksOfKind(const MapObjectMap& table, std::int32_t kind) {
  EachIcon(table, [&](Spot& icon) {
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
    // Turning off repeats the search, so the flags given back are those of territories unreachable
    // at that moment.
    icon->flag.suppressed = on;
    if (!on) icon->flag.alpha = 255;
  }
}
