// Roamers: persons without a power who stand at a territory on their own.
// The set with its queries, and the two moving rules: every roamer's move
// at a new turn, and the move of a roamer whom a power turned away.

#include <algorithm>

#include "core/Random.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/rules/RuleLinks.h"
#include "world/spot/SpotData.h"
#include "world/tables/RecordBytes.h"
#include "world/unit/UnitData.h"

namespace {

// The moving rules act on two values: "on" keeps the unit where it is, "home" limits it to its
// home list. Other text sets no limit.
std::string FixOf(const UnitData& unit) {
  return unit.GetUnitValue("fix").text;
}

// Without installed links the list is empty, which both moving rules take as nowhere to go.
std::vector<std::string> WithinHops(const std::string& spotId, std::int32_t hops) {
  RuleLinks* links = GetRuleLinks();
  return links ? links->SpotsWithinHops(spotId, hops) : std::vector<std::string>{};
}

// Keeps the candidates in the unit's home list ("fix" = "home").
void KeepHomes(GameData& data, const UnitData& unit, std::vector<std::string>& candidates) {
  // The list belongs to the unit's definition in the scenario. An empty one removes every
  // candidate, so the unit stays put.
  const std::vector<std::string> homes =
      ListTexts(data.GetScenarioPropertyList("unit", unit.definition, "home"));
  std::erase_if(candidates, [&homes](const std::string& spot) {
    return std::find(homes.begin(), homes.end(), spot) == homes.end();
  });
}

// May empty the list, so callers test it before PickOne.
void DropTerritories(const PowerData& power, std::vector<std::string>& candidates) {
  std::erase_if(candidates,
                [&power](const std::string& spot) { return power.territories.count(spot) > 0; });
}

// The list must not be empty, and the index relies on RandInt leaving out its upper bound: three
// candidates give 0, 1 or 2. The reference points into the list and lasts no longer than it.
const std::string& PickOne(const std::vector<std::string>& candidates) {
  return candidates[static_cast<std::size_t>(
      RandInt(0, static_cast<std::int32_t>(candidates.size())))];
}

PowerData* Dominant() {
  RuleLinks* links = GetRuleLinks();
  return links ? links->DominantPower() : nullptr;
}

}  // namespace

void GameData::MakeRoamer(UnitData& unit, const SpotData& spot) {
  unit.master = false;
  unit.troopLeader = false;
  unit.heroInWar = false;
  unit.retainer = false;
  unit.merits = 0;
  unit.loyalty = 100;
  unit.rank = 0;
  unit.troopOrder = 24;
  unit.InitLine();
  // Takes the new size and the old one, so it must run before the assignment below replaces the
  // old text.
  CountRecordBytes(recordbytes::Text(spot.id), recordbytes::Text(unit.roamingSpot));
  unit.roamingSpot = spot.id;
  WorkMeter::ChargeEach(roamers.size(), 1);
  // A unit already in the set is not added twice; calling this again only resets it and changes
  // its spot.
  if (std::find(roamers.begin(), roamers.end(), &unit) == roamers.end()) roamers.push_back(&unit);
}

// Takes the unit out of the set without destroying it. The caller gets it with its roaming spot
// cleared, or null for an unknown id.
UnitData* GameData::RemoveRoamer(Text id) {
  WorkMeter::ChargeEach(roamers.size(), 1);
  auto it =
      std::find_if(roamers.begin(), roamers.end(), [id](const UnitData* u) { return u->id == id; });
  if (it == roamers.end()) return nullptr;
  UnitData* unit = *it;
  roamers.erase(it);
  CountRecordBytes(0, recordbytes::Text(unit->roamingSpot));
  unit->roamingSpot.clear();
  return unit;
}

UnitData* GameData::FindEnabledRoamer(Text id) const {
  WorkMeter::ChargeEach(roamers.size(), 1);
  for (UnitData* unit : roamers) {
    // The first unit with the id settles the search, so a disabled one gives null just like an
    // unknown id.
    if (unit->id == id) return unit->IsEnabled() ? unit : nullptr;
  }
  return nullptr;
}

// Filter 0 leaves out free agents, 1 leaves out hired free agents, other values keep both. A given
// spot drops disabled units even when enabledOnly is false. The returned reference is the caller's
// own vector.
std::vector<UnitData*>& GameData::CollectRoamers(std::vector<UnitData*>& result,
                                                 std::optional<Text> spotId, std::int32_t filter,
                                                 bool enabledOnly) const {
  result.clear();
  WorkMeter::ChargeEach(roamers.size(), 1);
  for (UnitData* unit : roamers) {
    if (filter == 0 && unit->IsFreeAgent()) continue;
    if (filter == 1 && unit->IsHiredFreeAgent()) continue;
    if (spotId) {
      if (unit->roamingSpot != *spotId || !unit->IsEnabled()) continue;
    } else if (enabledOnly && !unit->IsEnabled()) {
      continue;
    }
    result.push_back(unit);
  }
  return result;
}

std::vector<UnitData*> GameData::CollectRoamersInPower(const PowerData* power,
                                                       bool freeAgents) const {
  std::vector<UnitData*> result;
  if (!power) return result;
  WorkMeter::ChargeEach(roamers.size(), 1);
  for (UnitData* unit : roamers) {
    if (!power->territories.count(unit->roamingSpot) || !FindSpot(unit->roamingSpot)) continue;
    if (!unit->IsEnabled() || (!freeAgents && unit->IsFreeAgent())) continue;
    result.push_back(unit);
  }
  return result;
}

// The search result lacks the starting spot, so a pick here moves the unit, while MoveRoamers lets
// it stay. When no candidate is left at some step, the unit keeps its spot.
void GameData::MoveRoamerAway(const PowerData& power, UnitData& unit) {
  const std::string fix = FixOf(unit);
  if (unit.IsHiredFreeAgent() || unit.hero || fix == "on" || !FindSpot(unit.roamingSpot)) return;
  std::vector<std::string> candidates = WithinHops(unit.roamingSpot, 4);
  if (candidates.empty()) return;
  if (fix == "home") KeepHomes(*this, unit, candidates);
  DropTerritories(power, candidates);
  if (candidates.empty()) return;
  PowerData* dominant = GetContextString("roam_avoid", "off") == "on" ? Dominant() : nullptr;
  // The roll is drawn only when a dominant power is to be avoided. A yabo of 30 beats the rolls 0
  // to 29, so it avoids that power 30 times in 100.
  if (dominant && unit.GetPercentValue("yabo") > RandInt(0, 100)) {
    DropTerritories(*dominant, candidates);
    if (candidates.empty()) return;
  }
  unit.roamingSpot = PickOne(candidates);
}

void GameData::MoveRoamers() {
  PowerData* dominant = GetContextString("roam_avoid", "off") == "on" ? Dominant() : nullptr;
  const std::vector<UnitData*> walkers = roamers;
  for (UnitData* unit : walkers) {
    const std::string fix = FixOf(*unit);
    if (unit->hero || !unit->IsEnabled() || fix == "on") continue;

    std::int32_t hops = 2;
    // A hired free agent first jumps to one of its employer's recent spots and then walks one hop
    // from there instead of two. The jump stands even if no walk follows.
    if (unit->IsHiredFreeAgent() && fix != "home") {
      PowerData* employer = FindPower(unit->employer);
      if (employer && !employer->recentSpots.empty()) {
        const std::string& recent = PickOne(employer->recentSpots);
        if (FindSpot(recent)) {
          unit->roamingSpot = recent;
          hops = 1;
        }
      }
    }
    if (!FindSpot(unit->roamingSpot)) continue;
    std::vector<std::string> candidates = WithinHops(unit->roamingSpot, hops);
    if (candidates.empty()) continue;
    candidates.push_back(unit->roamingSpot);  // a roamer may stay
    if (fix == "home") KeepHomes(*this, *unit, candidates);

    // Free agents avoid the dominant power without a roll. For the others the range is twice that
    // of MoveRoamerAway, so a yabo of 50 avoids it in one case of four.
    if (dominant && (unit->IsFreeAgent() || unit->GetPercentValue("yabo") > RandInt(0, 200))) {
      // Filtered in a copy: if the dominant power holds every candidate, the full list is used
      // after all.
      std::vector<std::string> avoiding = candidates;
      DropTerritories(*dominant, avoiding);
      if (!avoiding.empty()) candidates = std::move(avoiding);
    }
    if (!candidates.empty()) unit->roamingSpot = PickOne(candidates);
  }
}

std::vector<SpotData*>& GameData::CollectRaisableSpots(std::vector<SpotData*>& result) {
  result.clear();
  WorldLinks* links = GetWorldLinks();
  for (const auto& [id, spot] : spots) {
    if (spot->GetValue("no_raise").text == "on") continue;
    // Without installed links no spot counts as shown, and the result stays empty.
    if (!links || !links->IsSpotShown(id)) continue;
    if (!spot->IsNeutral()) continue;
    // Not a pure query: each collected spot also gets the neutral power as its cached owner.
    spot->ownerCache = neutralPower.get();
    result.push_back(spot.get());
  }
  return result;
}
