// A power's territories, the units in them, its income and its home.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

// Resolves the ids in the territory set to records and builds sums, unit lists and home lookups on
// them. GetSpots is the common entry: the counts, the income and the unit lists go through it, so
// an id without a spot drops out of them alike, and the order is that of the sorted ids. The home
// methods start from the home list instead, and what is shown on the map comes from the world
// links, which may be absent.
std::vector<SpotData*> PowerData::GetSpots() const {
  std::vector<SpotData*> result;
  for (const std::string& spotId : territories) {
    if (SpotData* spot = Data().FindSpot(spotId)) result.push_back(spot);
  }
  return result;
}

std::vector<UnitData*> PowerData::GetUnits() const {
  std::vector<UnitData*> result;
  for (SpotData* spot : GetSpots()) {
    for (const std::string& unitId : spot->members) {
      if (UnitData* unit = Data().FindUnit(unitId)) result.push_back(unit);
    }
  }
  return result;
}

std::vector<UnitData*> PowerData::GetTroopLeaders() const {
  std::vector<UnitData*> result;
  for (SpotData* spot : GetSpots()) {
    for (const std::string& unitId : spot->members) {
      UnitData* unit = Data().FindUnit(unitId);
      if (!unit || !unit->troopLeader) continue;
      // Written into the unit itself although the method is const: a later call that finds the
      // unit replaces both planning fields.
      unit->planningSpot = spot;
      unit->planningValue = unit->GetTroopValue();
      result.push_back(unit);
    }
  }
  return result;
}

std::int32_t PowerData::CountTroopLeaders() const {
  std::int32_t count = 0;
  for (SpotData* spot : GetSpots()) count += spot->CountTroops();
  return count;
}

std::int32_t PowerData::SumSpotStrength() const {
  std::int64_t sum = 0;
  for (SpotData* spot : GetSpots()) sum += spot->GetStrength();
  return SaturateInt32(sum);
}

std::int32_t PowerData::CountSpotMembers() const {
  std::int32_t count = 0;
  // Counts ids, even those without a unit record, which GetUnits would skip.
  for (SpotData* spot : GetSpots()) count += static_cast<std::int32_t>(spot->members.size());
  return count;
}

std::int32_t PowerData::GetIncome() const {
  double sum = 0;
  // Gains of 101 and 200 at a gain_per of 50 give 150.5, and the added half makes the income 151.
  for (SpotData* spot : GetSpots()) sum += spot->gain;
  // Single precision on purpose: the income is rounded from a float product,
  // and a double would round some totals the other way.
  float income = static_cast<float>(static_cast<float>(Data().gain_per * 0.01f) * sum) + 0.5f;
  // Gains set near the 32-bit limit saturate instead of wrapping.
  return static_cast<std::int32_t>(std::clamp<double>(std::trunc(income), INT32_MIN, INT32_MAX));
}

std::vector<std::string> PowerData::HomeList() const {
  // An empty saved list means "use the scenario's homes", so having no home at all needs the
  // marker, which counts only as the sole entry.
  if (homeSpots.empty()) return ListTexts(Data().GetScenarioPropertyList("power", id, "home"));
  if (homeSpots.size() == 1 && homeSpots.front() == kNoHomeMarker) return {};
  return homeSpots;
}

std::set<std::string> PowerData::GetHomeSpots() const {
  std::vector<std::string> list = HomeList();
  return std::set<std::string>(list.begin(), list.end());
}

std::pair<std::int32_t, std::int32_t> PowerData::GetHomePosition(bool fallback) const {
  const std::pair<std::int32_t, std::int32_t> none{Unset, Unset};
  WorldLinks* links = GetWorldLinks();
  // Uses links without a test, so call it only after shown() has passed for a home. An icon from
  // 10 to 43 has its centre at 10 + 16 = 26.
  auto centre = [links](const std::string& spotId) {
    IntRect rect = links->SpotIconRect(spotId);
    return std::pair<std::int32_t, std::int32_t>{rect.left + ((rect.right - rect.left) >> 1),
                                                 rect.top + ((rect.bottom - rect.top) >> 1)};
  };
  auto shown = [this, links](const std::string& spotId) {
    return links && Data().FindSpot(spotId) && links->IsSpotShown(spotId);
  };
  std::pair<std::int32_t, std::int32_t> first = none;
  for (const std::string& name : HomeList()) {
    if (!shown(name)) continue;
    if (first == none) first = centre(name);
    if (!territories.count(name)) return centre(name);
    // A home that is held sends the search to its neighbours before the next home in the list, so
    // list order decides which goal wins.
    for (const std::string& neighbour : links->NeighbourSpots(name)) {
      if (!territories.count(neighbour)) return centre(neighbour);
    }
  }
  return fallback ? first : none;
}

SpotData* PowerData::GetHomeSpot() const {
  UnitData* record = Data().FindUnit(master);
  // Without a usable master, or for an event power, the territory with the lowest id stands in;
  // otherwise the seat follows the master.
  if (IsEventPower() || !record || record->id.empty()) {
    return territories.empty() ? nullptr : Data().FindSpot(*territories.begin());
  }
  return record->GetSpotData();
}

bool PowerData::HasVisibleSpot() const {
  if (!alive) return false;
  WorldLinks* links = GetWorldLinks();
  if (!links) return false;
  for (const std::string& spotId : territories) {
    WorkMeter::Charge(1);
    if (links->IsSpotShown(spotId)) return true;
  }
  return false;
}

bool PowerData::IsLoyalVassal(const UnitData& unit) const {
  if (unit.master || unit.id == master) return false;
  const std::string lord = unit.GetUnitValue("loyal").text;
  if (lord.empty() || lord != master || !Data().FindUnit(lord)) return false;
  // A hero counts as a vassal only while joinTurn is Unset; other units count whatever its value.
  return !unit.hero || joinTurn == Unset;
}
