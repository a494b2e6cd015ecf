// Building a power record, its definition values, its name, master, flag and
// standing.

#include "world/power/PowerData.h"

#include <algorithm>

#include "core/Random.h"
#include "core/Sjis.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

// A power comes into being in two ways, from its definition through Build or from a single unit
// through InitFromUnit, and the queries then combine its definition with the live state of its
// master and territories. Both ways set the game data, id and master first, since the value
// lookups and the choice of flag depend on them. An empty id marks the neutral power. GetMaster
// never returns null: without a master it hands out one record shared by all powers, so
// HasRealMaster has to be asked where the difference matters.
UnitData& EmptyMasterRecord() {
  static UnitData record;
  return record;
}

void PowerData::Build(GameData& data, const std::string& name) {
  gameData = &data;
  id = name;
  alive = true;
  ScriptData masterValue = GetValue("master");
  master = masterValue.text;
  money = GetValue("money").number;
  flag = ChooseFlag();
  RollStance();

  const bool event = IsEventPower();
  for (const std::string& spotId : ListTexts(data.GetScenarioPropertyList("power", id, "member"))) {
    SpotData* spot = data.FindSpot(spotId);
    if (!spot && event) spot = data.GetOrCreateSpot(spotId);
    // Only neutral territories are claimed; one that already belongs to another power stays there
    // although the definition lists it.
    if (spot && spot->IsNeutral()) territories.insert(spotId);
  }
  mercenaries = ListTexts(data.GetScenarioPropertyList("power", id, "merce"));
  staff = data.GetScenarioPropertySet(id, "power", "staff").names;

  std::string fix = GetValue("fix").text;
  // Text other than these four, the empty text included, gives None.
  fixType = fix == "on"        ? FixType::On
            : fix == "home"    ? FixType::Home
            : fix == "hold"    ? FixType::Hold
            : fix == "warlike" ? FixType::Warlike
                               : FixType::None;
  trainingAverage = GetValue("training_average").number;
  trainingStep = GetValue("training_up").number;
  // Both are any 32-bit numbers: the sum saturates.
  baseLevel = SaturateInt32(
      std::int64_t{data.GetProperty(data.ScenarioName(), "base_level", "scenario").number} +
      GetValue("base_level").number);
}

// The suffix keeps the power's id apart from the unit's own: unit "a" gives "a@np".
std::string RisingPowerId(const UnitData& unit) {
  return unit.id + "@np";
}

// Money comes from the unit, not from a definition, and the one territory is taken without the
// neutrality test Build makes.
void PowerData::InitFromUnit(GameData& data, const UnitData& unit, const SpotData& spot) {
  gameData = &data;
  id = RisingPowerId(unit);
  alive = true;
  player = unit.hero;
  fixType = FixType::None;
  master = unit.id;
  money = unit.money;
  territories.insert(spot.id);
  flag = ChooseFlag();
  RollStance();
}

ScriptData PowerData::GetValue(std::string_view key) const {
  return Data().GetScenarioProperty(id, key, "power");
}

bool PowerData::HasValue(std::string_view key) const {
  return Data().HasScenarioProperty("power", key, id);
}

bool PowerData::HasDefinition() const {
  // Without a key the question is whether the power is defined at all; a power raised from a unit
  // normally is not.
  return Data().HasProperty("power", std::nullopt, id);
}

bool PowerData::HasRealMaster() const {
  UnitData* record = GetMaster();
  // A unit found under the master's id may have lost its mastership, and the shared empty record
  // fails both tests.
  return record->master && !record->id.empty();
}

std::int32_t PowerData::GetRate(std::string_view key) const {
  if (HasRealMaster()) return GetMaster()->GetPercentValue(key);
  // A defined 0 counts as a value; 50 is used only where neither a master nor the definition gives
  // one.
  if (HasValue(key)) return GetValue(key).number;
  return 50;
}

std::string PowerData::GetName() {
  if (id.empty()) return Sjis("中立勢力");
  std::string text;
  if (nameKey.empty()) {
    text = GetValue("name").text;
  } else {
    ScriptBlock list = Data().GetWorkspaceList(nameKey);
    // The workspace list, when filled, overrides the definition's property of the same key; only
    // its first entry is used.
    text = list.items.empty() ? GetValue(nameKey).text : ListItem(list, 0).text;
  }
  if (text.empty()) text = Data().GetProperty(master, "power_name", "unit").text;
  if (text.empty()) {
    UnitData* unit = Data().FindUnit(master);
    // Returns before the cache is written, so nameCache keeps the last name found.
    if (!unit) return std::string();
    text = unit->GetName();
  }
  nameCache = text;
  return text;
}

UnitData* PowerData::GetMaster() const {
  if (UnitData* unit = gameData ? Data().FindUnit(master) : nullptr) return unit;
  UnitData& empty = EmptyMasterRecord();
  // Reset on each call because callers may write to the record: StartGame marks a master as hero.
  // Other fields keep what was written.
  empty.gameData = gameData;
  empty.hero = false;
  empty.master = false;
  return &empty;
}

std::string PowerData::ChooseFlag() const {
  std::string own = GetValue("flag").text;
  if (!own.empty()) return own;
  if (IsEventPower()) return std::string();
  std::string masterFlag = Data().GetScenarioProperty(master, "flag", "unit").text;
  if (!master.empty() && !masterFlag.empty()) return masterFlag;

  std::vector<std::string> pool = ListTexts(Data().GetContextList("newpower_flag"));
  // Also guards the shuffle below, where the size less one would wrap round on an empty pool.
  if (pool.empty()) return std::string();
  std::set<std::string> used;
  for (const auto& [key, power] : Data().powers) used.insert(power->flag);
  for (std::size_t i = pool.size() - 1; i > 0; --i) {
    // The upper end is excluded, hence i + 1: the place itself may be drawn.
    std::size_t j = static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(i) + 1));
    std::swap(pool[i], pool[j]);
  }
  for (const std::string& candidate : pool) {
    if (!used.count(candidate)) return candidate;
  }
  // With all flags in use one is repeated, a random one thanks to the shuffle.
  return pool.front();
}

bool PowerData::IsAlive() const {
  if (id.empty()) return true;
  // A power lives as long as its master still belongs to it, even without territories.
  if (HasRealMaster()) return GetMaster()->GetPower() == this;
  if (!HasDefinition()) return false;
  // A power defined without a master lives by its territories; one whose defined master is gone is
  // dead.
  if (GetValue("master").text.empty()) return !territories.empty();
  return false;
}

bool PowerData::ContainsPlayer() const {
  if (player) return true;
  for (const std::string& spotId : territories) {
    SpotData* spot = Data().FindSpot(spotId);
    if (!spot) continue;
    for (const std::string& unitId : spot->members) {
      UnitData* unit = Data().FindUnit(unitId);
      if (unit && unit->hero) return true;
    }
  }
  return false;
}

std::string GetRelationName(std::int32_t value) {
  // Tested first, or the marker would be read as a number. Each band excludes its upper bound: 59
  // is still the middle band, where the default 50 lies, and 60 the next.
  if (value == Unset) return std::string();
  if (value == 0) return Sjis("宿敵");
  if (value < 20) return Sjis("険悪");
  if (value < 40) return Sjis("疎遠");
  if (value < 60) return Sjis("普通");
  if (value < 80) return Sjis("良好");
  if (value < 100) return Sjis("親密");
  return Sjis("友邦");
}
