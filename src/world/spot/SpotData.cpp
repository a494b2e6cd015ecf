// Building a spot record and the rules that read its troops and owner.

#include "world/spot/SpotData.h"

#include <algorithm>

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "script/GameData.h"
#include "script/WorkCharges.h"
#include "script/vars/RelationKeys.h"
#include "world/DefinitionBounds.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/tables/RecordBytes.h"
#include "world/unit/UnitData.h"

// Meant for a new record, since members is added to and not cleared here. The game data pointer
// and the id must be set before the first GetValue, which reads through both.
void SpotData::Build(GameData& data, const std::string& name) {
  gameData = &data;
  id = name;
  retreatCount = 0;
  gain = GetValue("gain").number;
  castle = GetValue("castle").number;
  capacity = GetValue("capacity").number;
  // A capacity of 0, which a missing key also gives, takes the game's general spot capacity. Only
  // the upper end is capped, so a negative number stays and leaves no room for troops.
  if (capacity == 0) capacity = data.spot_capacity;
  capacity = std::min(capacity, kMostTroopsInSpot);
  map = GetValue("map").text;
  dungeon = GetValue("dungeon").text;
  castleBattle = 0;
  value = GetValue("value").number;

  // The list is read where it lies: it may name thousands.
  const ScriptBlock* entries = data.FindScenarioPropertyList("spot", id, "member");
  const std::size_t count = entries != nullptr ? entries->items.size() : 0;
  // A running script pays for the list as if it were copied.
  WorkMeter::ChargeEach(count, 1);
  for (std::size_t i = 0; i < count; ++i) {
    // The troops past the world's most units are left out.
    if (!data.HasRoomForUnit()) break;
    const std::string& entry = ListItemText(entries->items[i].get());
    UnitData* existing = data.FindUnit(entry);
    // A master or talent that already has a unit is not created a second time by being listed
    // here; the entry is passed over but still uses up its position.
    if (existing && existing->IsMasterOrTalent()) continue;
    UnitData* leader = data.CreateUnit(entry, GameData::EmptyPower(), true);
    leader->troopLeader = true;
    leader->enableTurn = 0;
    members.insert(leader->id);
    // The position is the index in the list, capped before it is narrowed to 32 bits. The third
    // entry (i = 2) gets order 12 as a talent and 26 as an ordinary unit, while a master gets 0.
    // The bands can overlap: a talent at index 20 gets 30 and sorts behind an ordinary leader at
    // index 0 with 24.
    const auto position = static_cast<std::int32_t>(std::min<std::size_t>(i, kMostUnits));
    leader->troopOrder = leader->master ? 0 : leader->talent ? position + 10 : position + 24;
    for (const std::string& memberId : leader->members) {
      UnitData* member = data.FindUnit(memberId);
      if (!member) continue;
      if (member->IsMasterOrTalent()) member->retainer = true;
      member->enableTurn = 0;
      members.insert(memberId);
    }
  }
}

// Reads the definition anew on each call, so changes made to the record's own fields, such as
// capacity, do not show here. The game data pointer must be set.
ScriptData SpotData::GetValue(std::string_view key) const {
  return Data().GetScenarioProperty(id, key, "spot");
}

IntPoint SpotData::MapPoint() const {
  return {defbounds::Within(GetValue("x").number, defbounds::kMapPosition),
          defbounds::Within(GetValue("y").number, defbounds::kMapPosition)};
}

bool SpotData::IsCastleBattle() const {
  if (castleBattle != 0) return castleBattle == 1;
  return GetValue("castle_battle").text == "on";
}

// Without world links no icon can count as shown, so the answer then rests on the members alone.
bool SpotData::IsEmptyAndInactive() const {
  WorldLinks* links = GetWorldLinks();
  return members.empty() && !(links && links->IsSpotShown(id));
}

// The hero pointer is followed only after IsHeroOnly has said yes; keep the two tests in this
// order.
bool SpotData::HoldsHero() const {
  const GameData& data = Data();
  return data.IsHeroOnly() && members.count(data.hero->id) > 0;
}

// Returns the first power that names the spot, so the result is right only while no two powers
// hold the same one. Nothing is cached: a caller that needs the owner repeatedly should keep the
// pointer.
PowerData* SpotData::GetPower() const {
  // Every power's territories are searched for the spot.
  for (const auto& [key, power] : Data().powers) {
    ChargeLookup(id, power->territories.size());
    if (power->territories.count(id)) return power.get();
  }
  return Data().neutralPower.get();
}

bool SpotData::IsNeutral() const {
  PowerData* owner = GetPower();
  return !owner || owner->id.empty();
}

// Counts leaders, not units: a leader with five followers is one troop. Ids that no longer lead to
// a unit are passed over.
std::int32_t SpotData::CountTroops() const {
  std::int32_t count = 0;
  for (const std::string& memberId : members) {
    UnitData* unit = Data().FindUnit(memberId);
    if (unit && unit->troopLeader) ++count;
  }
  return count;
}

std::int32_t SpotData::FreeRoom() const {
  // The subtraction is done in 64 bits because a capacity near the lowest 32-bit number less even
  // one troop would overflow.
  return SaturateInt32(std::int64_t{capacity} - CountTroops());
}

// With capacity 8 and 3 taken the room is 5: four leaders still give true, and the fifth ends the
// walk with false. No unit is looked up when the room is already 0 or less.
bool SpotData::HasRoomForTroop(std::int32_t taken) const {
  const std::int64_t room = std::int64_t{capacity} - taken;
  if (room <= 0) return false;
  std::int64_t count = 0;
  for (const std::string& memberId : members) {
    UnitData* unit = Data().FindUnit(memberId);
    if (unit && unit->troopLeader && ++count >= room) return false;
  }
  return true;
}

// Added up in 64 bits and narrowed only at the end, so a large partial sum cannot wrap.
std::int32_t SpotData::GetStrength() const {
  std::int64_t sum = value;
  for (const std::string& memberId : members) {
    if (UnitData* unit = Data().FindUnit(memberId)) sum += unit->CalcValue(true);
  }
  return SaturateInt32(sum);
}

// The old content of the result is replaced, not added to.
void SpotData::GetTroopLeaders(std::vector<UnitData*>& result, bool skipActed,
                               bool keepHero) const {
  std::vector<UnitData*> leaders;
  for (const std::string& memberId : members) {
    UnitData* unit = Data().FindUnit(memberId);
    if (!unit || !unit->troopLeader) continue;
    if (skipActed && unit->HasTroopActed() && !(keepHero && unit->hero)) continue;
    leaders.push_back(unit);
  }
  // A stable sort, so leaders of equal order stay in the id order of the member set and the list
  // comes out the same each time.
  std::stable_sort(leaders.begin(), leaders.end(), [](const UnitData* a, const UnitData* b) {
    return a->troopOrder < b->troopOrder;
  });
  result = std::move(leaders);
}

void SpotData::GetUnits(std::vector<UnitData*>& result) const {
  std::vector<UnitData*> roster;
  if (IsPoliticsOn()) {
    for (const std::string& memberId : members) {
      if (UnitData* unit = Data().FindUnit(memberId)) roster.push_back(unit);
    }
  } else {
    // Followers are taken from each leader's own list, not from this spot's set, so a stationed
    // unit that belongs to no leader here is missing from the roster.
    std::vector<UnitData*> leaders;
    GetTroopLeaders(leaders, false, false);
    for (UnitData* leader : leaders) {
      roster.push_back(leader);
      for (const std::string& memberId : leader->members) {
        if (UnitData* unit = Data().FindUnit(memberId)) roster.push_back(unit);
      }
    }
  }
  result = std::move(roster);
}

// Only ids that were really inserted are charged to the record byte count, so adding a troop twice
// changes nothing. RemoveTroop takes off the same amount per id; the two must stay matched.
void SpotData::AddTroop(const UnitData& leader) {
  std::size_t added = 0;
  auto add = [this, &added](const std::string& id) {
    if (members.insert(id).second) added += recordbytes::SetEntry(id);
  };
  add(leader.id);
  for (const std::string& memberId : leader.members) add(memberId);
  if (gameData != nullptr) gameData->CountRecordBytes(added, 0);
}

void SpotData::RemoveTroop(UnitData& leader, bool destroy) {
  std::size_t taken = 0;
  auto take = [this, &taken](const std::string& id) {
    if (members.erase(id) > 0) taken += recordbytes::SetEntry(id);
  };
  take(leader.id);
  // The loop runs over a copy, so it does not depend on the leader's list while units are being
  // deleted. Without destroy only the ids leave the spot and the units live on; with it, the
  // caller must not use the leader afterwards.
  const std::vector<std::string> troop = leader.members;
  for (const std::string& memberId : troop) {
    take(memberId);
    if (!destroy) continue;
    if (UnitData* unit = Data().FindUnit(memberId)) Data().DeleteUnit(unit);
  }
  if (gameData != nullptr) gameData->CountRecordBytes(0, taken);
  if (destroy) Data().DeleteUnit(&leader);
}

void SpotData::InitLights() {
  GameData& data = Data();
  const std::string& scenario = data.ScenarioName();
  // The test is whether the key is present, not its value: a spot that states 0 keeps 0 even when
  // the scenario sets another number. With neither key the result is 0.
  auto fromSpotOrScenario = [&](std::string_view key, std::string_view scenarioKey) {
    if (data.HasScenarioProperty("spot", key, id)) return GetValue(key).number;
    if (data.HasProperty("scenario", scenarioKey, scenario)) {
      return data.GetProperty(scenario, scenarioKey, "scenario").number;
    }
    return 0;
  };
  // Light and colour are amounts of a colour channel, the ranges distances
  // on the strategy map: the lights of many territories add up in 32 bits.
  using defbounds::Within;
  light = Within(fromSpotOrScenario("light", "ws_light"), defbounds::kColourChannel);
  lightRange = Within(fromSpotOrScenario("light_range", "ws_light_range"), defbounds::kMapReach);
  colour = {0, 0, 0, 0};
  ScriptBlock list = data.GetScenarioPropertyList("spot", id, "color");
  // A list shorter than four leaves the remaining channels at the 0 set above, and further entries
  // are ignored.
  for (std::size_t i = 0; i < colour.size() && i < list.items.size(); ++i) {
    colour[i] = Within(ListItem(list, i).number, defbounds::kColourChannel);
  }
  ambientRange = Within(GetValue("ambient_range").number, defbounds::kMapReach);
}
