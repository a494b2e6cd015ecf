// The game data's set-up at loading, the difficulty chosen on the title
// screen, and a new game built from the chosen scenario's definitions.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Sjis.h"
#include "core/WorldLimits.h"
#include "platform/window/Window.h"
#include "script/GameData.h"
#include "world/game/GameFlowLinks.h"
#include "world/game/GameSetupSteps.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Every step of a new game writes into the one GameData, and the order in NewGame matters: the
// scenario's name comes first because nearly every later read is keyed by it, then numbers and
// modes, zones, territories, powers, relations, roamers and shop stock. The chosen numbers are
// also kept as "@" variables, from which RestoreScenarioNumbers rebuilds the same fields after a
// load. Both paths share one table of numbers and one clamping step, so a number added to the
// table is handled in both. Random choices draw from the engine's generator, so a changed number
// or order of draws changes what a seed gives.
struct DifficultyMode {
  const char* titleSuffix;  // UTF-8, converted on use
  const char* modeList;
};

// Indexed by the difficulty, so the order of the entries is part of the meaning: 0 is easy, 1
// normal, which adds nothing to the title, 3 the hardest.
constexpr std::array<DifficultyMode, 4> kModes = {{
    {"  イージーモード", "mode_easy"},
    {"", "mode_normal"},
    {"  ハードモード", "mode_hard"},
    {"  ルナティックモード", "mode_luna"},
}};

// The stored difficulty is not corrected, only the index: -1 reads entry 0 and 7 reads entry 3.
const DifficultyMode& ModeOf(std::int32_t difficulty) {
  return kModes[static_cast<std::size_t>(std::clamp(difficulty, 0, 3))];
}

// One key serves three places: the context's setting, the scenario's property and, with "@" before
// it, the variable that keeps the result.
struct ScenarioNumber {
  const char* key;
  std::int32_t contextDefault;
  std::int32_t GameData::*field;
};

// In the order they are read; the clamps follow once all are read.
constexpr std::array<ScenarioNumber, 7> kScenarioNumbers = {{
    {"spot_capacity", 8, &GameData::spot_capacity},
    {"war_capacity", 12, &GameData::war_capacity},
    {"gain_per", 200, &GameData::gain_per},
    {"max_unit", 1000, &GameData::max_unit},
    {"support_range", 1, &GameData::support_range},
    {"my_range", 1, &GameData::my_range},
    {"myhelp_range", 1, &GameData::myhelp_range},
}};

// The two capacities at most a territory's most troops, the three ranges
// at least 1.
void ClampScenarioNumbers(GameData& data, bool capCapacities) {
  // A new game caps the capacities; a restore passes false and keeps them as the variables hold
  // them.
  if (capCapacities) {
    data.spot_capacity = std::min(data.spot_capacity, kMostTroopsInSpot);
    data.war_capacity = std::min(data.war_capacity, kMostTroopsInSpot);
  }
  data.support_range = std::max(data.support_range, 1);
  data.my_range = std::max(data.my_range, 1);
  data.myhelp_range = std::max(data.myhelp_range, 1);
}

// A standard shuffle driven by the engine's generator, so that a seed
// repeats.
void Shuffle(std::vector<std::string>& items) {
  // Each pass fixes the last open place: with three items it draws from 3, then from 2. Lists of
  // none or one item use no draw.
  for (std::size_t i = items.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(Rand()) % i;
    std::swap(items[i - 1], items[j]);
  }
}

}  // namespace

void GameData::Init() {
  difficulty = 1;
  InitRecordTables();
}

void ShowGameModeTitle(GameData& data) {
  platform::SetWindowTitle(data.GetContextString("title_name", "") +
                           Sjis(ModeOf(data.difficulty).titleSuffix));
}

// The mode is stored unclamped. The earlier player's power and hero are dropped; StartGame sets
// them again.
void GameData::SetGameMode(std::int32_t mode) {
  difficulty = mode;
  playerPower = nullptr;
  hero = nullptr;
  ShowGameModeTitle(*this);
}

namespace {

void SetScenarioNumbers(GameData& data) {
  const std::string& scenario = data.ScenarioName();
  for (const ScenarioNumber& number : kScenarioNumbers) {
    std::int32_t value = data.GetContextInt(number.key, number.contextDefault);
    // Asking whether the property exists, not whether it is nonzero, lets a scenario set 0. With a
    // default of 200, a context value of 150 and a scenario value of 120, gain_per becomes 120.
    if (data.HasProperty("scenario", number.key, scenario)) {
      value = data.GetProperty(scenario, number.key, "scenario").number;
    }
    data.*number.field = value;
  }
  // Clamped before the variables are written, so scripts and saves see the numbers in force: a
  // support_range of 0 is stored as 1.
  ClampScenarioNumbers(data, true);
  for (const ScenarioNumber& number : kScenarioNumbers) {
    data.SetVar(std::string("@") + number.key, data.*number.field, true);
  }
}

// Zones from the scenario's prefix; off when "@mode_nozone" is 1 or no zone
// list exists.
void SetUpZones(GameData& data) {
  std::string prefix = data.GetProperty(data.ScenarioName(), "zone", "scenario").text;
  data.LoadZones(prefix.empty() ? "zone" : prefix);
}

// Needs the zones loaded and "@mode_nozone" already decided, so it runs after both.
void SetZonesOffFlag(GameData& data) {
  const bool noZone = data.HasVar("@mode_nozone") && data.GetVar("@mode_nozone").number == 1;
  data.SetZonesOff(noZone || data.Zones().Zones().empty());
}

std::vector<std::string> ScenarioList(GameData& data, std::string_view key) {
  return ListTexts(
      data.GetPropertyList(key, "scenario", data.ScenarioName(), ListMode::FirstHolder));
}

// Friendship with the neutral power and every other power, alliances and
// joint fronts of P, from its own lists.
void SetUpRelations(GameData& data, PowerData& p, const std::vector<PowerData*>& all) {
  const ScriptBlock diplo = data.GetScenarioPropertyList("power", p.id, "diplo");
  const ScriptBlock league = data.GetScenarioPropertyList("power", p.id, "league");
  const ScriptBlock enemies = data.GetScenarioPropertyList("power", p.id, "enemy_power");
  // The greater the rate, the cooler the start: 0 gives 75, 50 gives 50, 100 gives 25. The halving
  // drops the remainder, so 51 also gives 50.
  data.SetFriendship(&p, data.neutralPower.get(), 75 - p.GetRate("yabo") / 2);
  for (PowerData* q : all) {
    if (q == &p) {
      // A power has no standing with itself; GetRelationName turns Unset into an empty name.
      data.SetFriendship(&p, q, Unset);
      continue;
    }
    bool named = false;
    // The first entry naming the other power counts; later duplicates are ignored.
    for (std::size_t i = 0; i < diplo.items.size() && !named; ++i) {
      const ScriptData item = ListItem(diplo, i);
      if (item.text != q->id) continue;
      data.SetFriendship(&p, q, item.number);
      named = true;
    }
    // The default of 50 only fills a gap, whereas a named value above is set even over an existing
    // one.
    if (!named && !data.HasFriendship(p.id, q->id)) data.SetFriendship(&p, q, 50);
  }
  for (std::size_t i = 0; i < league.items.size(); ++i) {
    const ScriptData item = ListItem(league, i);
    // Names of powers that do not exist in this game are passed over.
    if (PowerData* other = data.FindPower(item.text)) data.SetLeague(&p, other, item.number);
  }
  for (std::size_t i = 0; i < enemies.items.size(); ++i) {
    const ScriptData item = ListItem(enemies, i);
    if (PowerData* target = data.FindPower(item.text)) {
      data.SetJointFront(&p, target, &p, item.number);
    }
  }
}

std::vector<SpotData*> HomeCandidates(GameData& data) {
  std::vector<SpotData*> candidates;
  // The fallback places for roamers none of whose homes exist.
  for (const auto& [id, spot] : data.spots) {
    if (spot->GetValue("no_home").text == "on" || spot->IsPoliticsOn()) continue;
    if (spot->GetPower()->IsEventPower()) continue;
    candidates.push_back(spot.get());
  }
  return candidates;
}

// The roaming person's troop: talents always, generic members only for a
// person who hires ("arbeit" on, power or fix).
void BuildRoamerTroop(GameData& data, UnitData& roamer, const std::string& name) {
  // The unit definition's list, else its class's, read where it lies.
  const ScriptBlock* memberList =
      data.HasScenarioProperty("unit", "member", roamer.definition)
          ? data.FindScenarioPropertyList("unit", roamer.definition, "member")
          : data.FindScenarioPropertyList("class", roamer.unitClass, "member");
  if (memberList == nullptr) return;
  const std::string arbeit = data.GetScenarioProperty(name, "arbeit", "unit").text;
  const bool hires = arbeit == "on" || arbeit == "power" || arbeit == "fix";
  for (const auto& item : memberList->items) {
    // The members past the world's most units are left out.
    if (!data.HasRoomForUnit()) break;
    const std::string& member = ListItemText(item.get());
    // A master or talent exists once in the world, so one already present is not made again;
    // generic members may repeat.
    if (UnitData* existing = data.FindUnit(member); existing && existing->IsMasterOrTalent()) {
      continue;
    }
    if (!hires && data.GetProperty(member, "talent", "unit").text != "on") continue;
    UnitData* unit = data.CreateUnit(member, nullptr, false);
    if (!unit) continue;
    if (unit->IsMasterOrTalent()) unit->retainer = true;
    unit->loyalty = 100;
    // The members become available on the same turn as the person they follow.
    unit->enableTurn = roamer.enableTurn;
    roamer.members.push_back(unit->id);
  }
}

void PlaceRoamers(GameData& data) {
  const std::vector<SpotData*> candidates = HomeCandidates(data);
  for (const std::string& name : ScenarioList(data, "roam")) {
    // Skips a name listed twice, and a person already made with a power or as a member of an
    // earlier roamer's troop.
    if (data.FindUnit(name)) continue;
    // The roamers past the world's most units are left out.
    if (!data.HasRoomForUnit()) break;
    UnitData* unit = data.CreateUnit(name, nullptr, false);
    if (!unit) continue;
    std::vector<std::string> homes =
        ListTexts(data.GetScenarioPropertyList("unit", unit->definition, "home"));
    // Shuffled so that the first existing home found below is a random one among those that exist.
    Shuffle(homes);
    SpotData* place = nullptr;
    for (const std::string& home : homes) {
      if ((place = data.FindSpot(home))) break;
    }
    if (!place) {
      // With no home and no fallback the unit just created is removed again, so that none is left
      // without a place.
      if (candidates.empty()) {
        data.DeleteUnit(unit);
        continue;
      }
      const auto index =
          static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(candidates.size())));
      // Keeps the index on the last candidate even if the draw returned the size itself.
      place = candidates[std::min(index, candidates.size() - 1)];
    }
    BuildRoamerTroop(data, *unit, name);
    data.MakeRoamer(*unit, *place);
  }
}

// The first list of the two keys that is not empty.
std::vector<std::string> ItemList(GameData& data, std::string_view key, std::string_view second) {
  std::vector<std::string> items = ScenarioList(data, key);
  return items.empty() ? ScenarioList(data, second) : items;
}

void StockShop(GameData& data) {
  for (const std::string& item : ItemList(data, "item_sale", "item@entry")) {
    const std::int32_t type = data.GetProperty(item, "item_type", "skill").number;
    // Items are grouped by type in the variable's name: an item of type 3 goes to "@item3".
    data.SetVarString("@item" + std::to_string(type), item, false);
  }
  for (const std::string& item : ItemList(data, "item_hold", "item@add")) {
    data.SetVarString("@stockitem", item, false);
  }
}

void SetUpPoliticsTerritories(GameData& data) {
  const auto* definitions = data.Database().FindKind("spot");
  if (!definitions) return;
  // Goes through all territory definitions, not the scenario's list, so a politics territory is
  // made even where the scenario does not name it.
  for (const auto& entry : *definitions) {
    const std::string& tag = entry.first;
    if (data.GetOwnProperty(tag, "politics", "spot").text != "on") continue;
    SpotData* spot = data.GetOrCreateSpot(tag);
    // Past the world's most territories none is made.
    if (spot == nullptr) continue;
    std::vector<UnitData*> units;
    spot->GetUnits(units);
    for (UnitData* unit : units) unit->troopOrder = -100;
  }
}

}  // namespace

// Leaves the player's choice open: StartGame completes the set-up once a power or person is
// picked.
void GameData::NewGame(Text scenarioName) {
  SetScenarioName(std::string(scenarioName));
  autoSaveTurn = Unset;
  // Cleared before anything is set below, or the last game's modes and stock would carry over.
  variables_.Clear();
  ClearRecordTables();
  FlowLinks().ResetTurn();

  SetVar("@gamemode", difficulty, true);
  SetVarString("@scenario", scenario_, true);
  SetScenarioNumbers(*this);
  // Each entry of the difficulty's list turns on a mode: an entry "x" sets "@mode_x" to 1.
  for (const std::string& mode : ListTexts(GetContextList(ModeOf(difficulty).modeList))) {
    SetVar("@mode_" + mode, 1, true);
  }
  SetUpZones(*this);
  // The difficulty's list may have set the same variable already; either source is enough to
  // switch the zones off.
  if (GetProperty(scenario_, "nozone", "scenario").text == "on") SetVar("@mode_nozone", 1, true);
  if (GetProperty(scenario_, "blind", "scenario").text == "on") SetVar("@mode_blind", 1, true);
  SetZonesOffFlag(*this);

  // Territories come before powers: PowerData::Build looks up its members among the existing ones,
  // and only an event power creates those it misses.
  for (const std::string& spot : ScenarioList(*this, "spot")) GetOrCreateSpot(spot);
  for (const std::string& power : ScenarioList(*this, "power")) GetOrCreatePower(power);

  // Relations wait until all listed powers exist, since each power's lists may name one created
  // after it.
  std::vector<PowerData*> all;
  for (const auto& [id, power] : powers) all.push_back(power.get());
  for (PowerData* power : all) SetUpRelations(*this, *power, all);

  PlaceRoamers(*this);
  // Powers first made here come after the relations pass and get none from it. The loop runs over
  // a copy of the list, which creating a power then cannot disturb.
  for (const std::string& power : std::vector<std::string>(GetScenarioFriendPowers())) {
    GetOrCreatePower(power);
  }
  StockShop(*this);
  SetUpPoliticsTerritories(*this);
  // Taken last, so that the count covers all records made above.
  RecountRecordBytes();
}

// Shared with the load, which restores the same numbers from the variables.
void RestoreScenarioNumbers(GameData& data) {
  // A variable the save lacks reads as 0; the clamp then raises the ranges to 1, while a capacity
  // stays 0.
  for (const ScenarioNumber& number : kScenarioNumbers) {
    data.*number.field = data.HasVar(std::string("@") + number.key)
                             ? data.GetVar(std::string("@") + number.key).number
                             : 0;
  }
  ClampScenarioNumbers(data, false);
  data.difficulty = data.HasVar("@gamemode") ? data.GetVar("@gamemode").number : 0;
  // The scenario must be named before the zones are set up, because their prefix is read from its
  // definition.
  data.SetScenarioName(data.HasVar("@scenario") ? data.GetVar("@scenario").text : "");
  SetUpZones(data);
  SetZonesOffFlag(data);
}
