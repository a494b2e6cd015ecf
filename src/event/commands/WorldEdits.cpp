/*
 * Looks records up by name and applies the edits that world commands share: taking a unit out of
 * its place, passing a troop on, retiring a unit or a power, and redrawing what shows the change.
 * A command builds on CommandGroup, whose lookups pass straight to the free functions. Code that
 * changes member lists also reports the bytes to the game data, so both must change together.
 * DeleteUnit neither detaches the unit nor hands its troop over by itself.
 */
#include "event/commands/WorldEdits.h"

#include <algorithm>
#include <vector>

#include "core/loop/Options.h"
#include "event/EventRunner.h"
#include "event/GameException.h"
#include "event/ScriptArgs.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/MapObjectServices.h"
#include "event/services/StrategyWindows.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitStats.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace worldedit {

// The name is lowered once here, so Named has to be given lower-case text. The runner's data is
// dereferenced at once and must exist already.
CommandGroup::CommandGroup(EventRunner& runner, const ScriptArgs& args)
    : runner_(runner), data_(*runner.data), args_(args), name_(ToLowerStatic(args.Name())) {}

void CommandGroup::Charge(std::int64_t units) const {
  runner_.statementBudget.Charge(units);
}

std::vector<UnitData*> CommandGroup::Units(TextView names) const {
  return UnitsNamed(data_, names);
}

std::vector<PowerData*> CommandGroup::Powers(TextView names) const {
  return PowersNamed(data_, names);
}

std::vector<SpotData*> CommandGroup::Spots(TextView names) const {
  return SpotsNamed(data_, names);
}

namespace {

// Keeps the order of the names and drops those without a record. A name given twice yields its
// record twice: "a", "x", "a" with no record for "x" gives two pointers to "a".
template <class Record, class Find>
std::vector<Record*> Named(TextView names, Find find) {
  std::vector<Record*> records;
  for (const std::string& name : names) {
    if (Record* record = find(name)) records.push_back(record);
  }
  return records;
}

}  // namespace

std::size_t RecordBytesOf(const UnitData& unit) {
  std::size_t entries = 0;
  const std::size_t bytes = recordbytes::Of(unit, entries);
  // The number of entries is known after the walk that measures them, so the charge follows it.
  WorkMeter::ChargeEach(entries, 1);
  return bytes;
}

// Any kind other than "spot" is looked up as a power. A record is enough; without one, a
// definition of that kind will do.
bool KnownName(const GameData& data, std::string_view kind, const std::string& name) {
  const bool record =
      kind == "spot" ? data.FindSpot(name) != nullptr : data.FindPower(name) != nullptr;
  if (record || data.HasProperty(kind, std::nullopt, name)) return true;
  if (DebugMode) throw GameException(name);
  return false;
}

std::vector<UnitData*> UnitsNamed(const GameData& data, TextView names) {
  return Named<UnitData>(names, [&data](const std::string& n) { return data.FindUnit(n); });
}

std::vector<PowerData*> PowersNamed(const GameData& data, TextView names) {
  return Named<PowerData>(names, [&data](const std::string& n) { return data.FindPower(n); });
}

std::vector<SpotData*> SpotsNamed(const GameData& data, TextView names) {
  return Named<SpotData>(names, [&data](const std::string& n) { return data.FindSpot(n); });
}

// One for each territory plus its members: two territories with 3 and 0 members give 4 + 1 = 5.
std::int64_t TerritoryMembers(const PowerData& power) {
  std::int64_t looked = 0;
  for (const SpotData* spot : power.GetSpots()) {
    looked += 1 + static_cast<std::int64_t>(spot->members.size());
  }
  return looked;
}

std::int32_t EndTurn(const GameData& data, std::int32_t turns) {
  // Without this early return, -1 would be added like any other number, and on turn 12 the
  // relation would end on turn 11. Other values are summed in 64 bits and then clamped, so 5 on
  // turn 12 gives 17.
  if (turns == -1) return -1;
  return SaturateInt32(std::int64_t{data.CurrentTurn()} + turns);
}

void RefreshTerritories(EventRunner& runner, const PowerData& power) {
  if (runner.playMode != 1) return;
  WorldLinks* links = GetWorldLinks();
  if (links == nullptr) return;
  // Copied: a battle effect may end in a way that changes the set.
  const std::vector<std::string> territories(power.territories.begin(), power.territories.end());
  for (const std::string& id : territories) {
    if (!links->IsSpotShown(id)) continue;
    runner.MapObjects().RefreshSpotFlag(id);
    // Looked up by id after the flag is drawn, so no spot pointer is kept from one battle effect
    // to the next.
    const SpotData* spot = runner.data->FindSpot(id);
    if (spot != nullptr && !spot->GetValue("image").text.empty()) {
      runner.MapObjects().StartSpotBattle(id, false);
    }
  }
}

void RedrawMenuFor(EventRunner& runner, const PowerData& power) {
  if (runner.Turn().CurrentPower() == &power && runner.data->playerPower == &power) {
    runner.Windows().RedrawCommandMenu();
  }
}

void MarkPowerDead(GameData& data, PowerData& power) {
  if (data.playerPower == &power) data.ClearPlayerPower();
  power.alive = false;
}

// Gives a pointer to member, which the caller applies to a unit of its choice after testing it for
// null. The comparison is exact, so "HP" is not found.
std::int32_t UnitData::*StatNamed(std::string_view name) {
  for (const UnitStat& stat : kUnitStats) {
    if (name == stat.base) return stat.field;
  }
  return nullptr;
}

// The cases are tested in order and the first that fits ends the work: a roamer, then a troop
// leader, then a plain member. The byte count here covers the plain member.
void Detach(GameData& data, UnitData& unit) {
  if (!unit.roamingSpot.empty()) {
    data.RemoveRoamer(&unit);
    return;
  }
  SpotData* spot = unit.GetSpotData();
  if (unit.troopLeader) {
    if (spot != nullptr) spot->RemoveTroop(unit, false);
    return;
  }
  std::size_t taken = 0;
  if (UnitData* leader = unit.FindLeader(); leader != nullptr && leader != &unit) {
    // The erase returns how many entries went, so an id that was not listed counts for nothing.
    taken += std::erase(leader->members, unit.id) * recordbytes::ListEntry(unit.id);
  }
  if (spot != nullptr) taken += spot->members.erase(unit.id) * recordbytes::SetEntry(unit.id);
  data.CountRecordBytes(0, taken);
}

void HandOverTroop(GameData& data, UnitData& leader) {
  std::vector<std::string> members = std::move(leader.members);
  leader.members.clear();
  // The heir is the first member that still has a record: with x, b, c and no unit x, b leads and
  // receives c.
  auto first = std::find_if(members.begin(), members.end(), [&data](const std::string& id) {
    return data.FindUnit(id) != nullptr;
  });
  if (first == members.end()) return;
  UnitData& heir = *data.FindUnit(*first);
  // The heir's own entry goes; the others move to its list.
  data.CountRecordBytes(0, recordbytes::ListEntry(heir.id));
  heir.troopLeader = true;
  heir.retainer = false;
  heir.loyalty = 100;
  for (auto it = std::next(first); it != members.end(); ++it) heir.members.push_back(*it);
}

void DeleteUnit(GameData& data, UnitData& unit) {
  // The hero pointer is cleared and the player moved to the neutral power before the unit is
  // retired, so the player never points to a retired unit.
  if (data.hero == &unit) {
    unit.hero = false;
    data.hero = nullptr;
    data.SetPlayerPower(data.neutralPower.get());
  }
  data.DeleteUnit(&unit);
}

}  // namespace worldedit
