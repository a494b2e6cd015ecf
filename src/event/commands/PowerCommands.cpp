// The world commands of powers: powers added, erased and merged; a power's
// name, flag, master, personnel lists, training, level, home and money; the
// player's hero; mercenaries hired. Every command reads all its arguments
// before it changes anything, and none waits.

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/ScriptLimitError.h"
#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/NameSearch.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/WorldEdits.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/StrategyWindows.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "script/WorkCharges.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/tables/RecordBytes.h"
#include "world/unit/UnitData.h"

namespace {

// Codes 0 to 4 are the relations' (RelationCommands.cpp).
enum PowerCode : std::int32_t {
  kArbeit = 5,
  kAddPower = 6,
  kErasePower = 7,
  kUnion = 15,
  kName = 16,
  kFlag = 17,
  kFix = 18,
  kMaster = 19,
  kPlayer = 20,
  kEraseMerce = 21,
  kEraseStaff = 22,
  kAddMerce = 23,  // addPowerMerce, addPowerMerce2
  kAddStaff = 24,  // addPowerStaff, addPowerStaff2
  kTraining = 25,
  kTrainingUp = 26,
  kMoney = 27,
  kBaseLevel = 50,
  kHome = 51,
};

// The master's own entries in a mercenary list or a staff set.
const char* const kMasterEntries = "@@";

class PowerCommands : private worldedit::CommandGroup {
 public:
  PowerCommands(EventRunner& runner, const ScriptArgs& args) : CommandGroup(runner, args) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kArbeit:
        Arbeit();
        break;
      case kAddPower:
        AddPowers();
        break;
      case kErasePower:
        ErasePowers();
        break;
      case kUnion:
        Union();
        break;
      case kName:
        ChangeName();
        break;
      case kFlag:
        ChangeFlag();
        break;
      case kFix:
        ChangeFix();
        break;
      case kMaster:
        ChangeMaster();
        break;
      case kPlayer:
        ChangePlayer();
        break;
      case kEraseMerce:
        if (PowerData* power = data_.FindPower(args_.Text(0))) {
          data_.CountRecordBytes(0, recordbytes::List(power->mercenaries));
          power->mercenaries.clear();
        }
        break;
      case kEraseStaff:
        if (PowerData* power = data_.FindPower(args_.Text(0))) {
          data_.CountRecordBytes(0, recordbytes::Set(power->staff));
          power->staff.clear();
        }
        break;
      case kAddMerce:
        AddMerce();
        break;
      case kAddStaff:
        AddStaff();
        break;
      case kTraining:
        ChangeEach(&PowerData::trainingAverage, "settraining");
        break;
      case kTrainingUp:
        ChangeEach(&PowerData::trainingStep, "settrainingup");
        break;
      case kBaseLevel:
        ChangeEach(&PowerData::baseLevel, "setbaselevel");
        break;
      case kMoney:
        Money();
        break;
      case kHome:
        Home();
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  void Arbeit() {
    PowerData* power = data_.FindPower(args_.Text(0));
    const TextView units = args_.ListView(1);
    const std::int32_t turns = args_.Int(2);
    if (power == nullptr) return;
    Charge(static_cast<std::int64_t>(units.size()));
    for (const std::string& name : units) {
      UnitData* unit = data_.FindUnit(name);
      if (unit == nullptr) continue;
      if (unit->arbeit < 2) unit->arbeit = 1;
      if (unit->money < 1) unit->money = 1;
      data_.AddMercenaryContract(power, unit->id, turns);
    }
  }

  // An event power, kept out of the world until an event brings it in,
  // comes in here: it takes part in the world from now on.
  void AddPowers() {
    for (const std::string& name : args_.ListView(0)) {
      Charge(1);
      if (!worldedit::KnownName(data_, "power", name)) continue;
      PowerData* power = data_.GetOrCreatePower(name);
      if (power == nullptr) continue;
      power->alive = true;
      data_.AddPower(power);
      runner_.Turn().AppendPower(power);
      worldedit::RefreshTerritories(runner_, *power);
    }
  }

  void ErasePowers() {
    for (PowerData* power : Powers(args_.ListView(0))) {
      if (power->HasVisibleSpot()) {
        runner_.DestroyPower(*power);
        continue;
      }
      data_.CancelMercenaryContracts(power);
      worldedit::MarkPowerDead(data_, *power);
      data_.CountRecordBytes(0, recordbytes::Set(power->territories));
      power->territories.clear();
    }
  }

  // A absorbs B: territories, money, and B's units with their merits
  // scaled; B's master steps down with the bonus merits.
  void Union() {
    PowerData* a = data_.FindPower(args_.Text(0));
    PowerData* b = data_.FindPower(args_.Text(1));
    const double factor = args_.Count() > 2 ? args_.Number(2) * 0.01 : 0.5;
    if (a == nullptr || b == nullptr || a == b) return;
    const std::vector<UnitData*> units = b->GetUnits();
    Charge(static_cast<std::int64_t>(units.size()));
    // The territories move: what B held A holds now.
    const std::size_t held = recordbytes::Set(a->territories) + recordbytes::Set(b->territories);
    a->territories.insert(b->territories.begin(), b->territories.end());
    data_.CountRecordBytes(recordbytes::Set(a->territories), held);
    a->money = SaturateInt32(std::int64_t{a->money} + b->money);
    std::int32_t best = 0;
    for (UnitData* unit : units) {
      unit->merits = RoundHalfUpClamped(unit->merits * factor);
      best = std::max(best, unit->merits);
    }
    if (UnitData* master = b->master.empty() ? nullptr : data_.FindUnit(b->master)) {
      master->master = false;
      master->merits = SaturateInt32(std::int64_t{data_.GetContextInt("merits_bonus", 100)} + best);
    }
    b->territories.clear();
    data_.CancelMercenaryContracts(b);
    worldedit::MarkPowerDead(data_, *b);
    worldedit::RedrawMenuFor(runner_, *a);
    a->UpdateRanks();
    worldedit::RefreshTerritories(runner_, *a);
  }

  void ChangeName() {
    PowerData* power = data_.FindPower(args_.Text(0));
    const std::string name = args_.Text(1);
    if (power == nullptr) return;
    worldedit::ReplaceTexts(data_, std::vector<PowerData*>{power}, &PowerData::nameKey, name);
    worldedit::RedrawMenuFor(runner_, *power);
  }

  void ChangeFlag() {
    PowerData* power = data_.FindPower(args_.Text(0));
    const std::string flag = args_.Text(1);
    if (power == nullptr) return;
    worldedit::ReplaceTexts(data_, std::vector<PowerData*>{power}, &PowerData::flag, flag);
    worldedit::RefreshTerritories(runner_, *power);
  }

  void ChangeFix() {
    PowerData* power = data_.FindPower(args_.Text(0));
    const std::string& kind = args_.Literal(1);
    if (power == nullptr) return;
    power->fixType = kind == "on"        ? FixType::On
                     : kind == "home"    ? FixType::Home
                     : kind == "hold"    ? FixType::Hold
                     : kind == "warlike" ? FixType::Warlike
                                         : FixType::None;
  }

  // The power P whose master changes and its old master O (a real unit or
  // none), for the argument forms; null when the names allow no change.
  PowerData* MasterChangeOf(UnitData*& oldMaster, UnitData*& newMaster) const {
    auto real = [](const PowerData* p) { return p != nullptr && !p->id.empty(); };
    auto realMaster = [this](const PowerData& p) {
      return p.master.empty() ? nullptr : data_.FindUnit(p.master);
    };
    PowerData* power = nullptr;
    if (args_.Count() == 1) {
      newMaster = data_.FindUnit(args_.Text(0));
      if (newMaster == nullptr) return nullptr;
      power = newMaster->GetPower();
      if (!real(power)) return nullptr;
      oldMaster = realMaster(*power);
      return power;
    }
    const std::string first = args_.Text(0);
    newMaster = data_.FindUnit(args_.Text(1));
    if (UnitData* unit = data_.FindUnit(first)) {
      power = unit->master ? unit->GetPower() : nullptr;
      oldMaster = unit;
    } else {
      power = data_.FindPower(first);
      if (real(power)) oldMaster = realMaster(*power);
    }
    if (!real(power) || newMaster == nullptr || newMaster->GetPower() != power) return nullptr;
    return power;
  }

  void ChangeMaster() {
    UnitData* oldMaster = nullptr;
    UnitData* newMaster = nullptr;
    const bool takeFlag = args_.Count() > 2 && args_.Literal(2) == "flag";
    PowerData* power = MasterChangeOf(oldMaster, newMaster);
    if (power == nullptr) return;
    if (!newMaster->troopLeader) {
      if (UnitData* leader = newMaster->FindLeader(); leader != nullptr && leader != newMaster) {
        std::erase(leader->members, newMaster->id);
      }
      if (SpotData* spot = newMaster->GetSpotData()) spot->AddTroop(*newMaster);
      newMaster->troopLeader = true;
      newMaster->retainer = false;
    }
    if (oldMaster != nullptr && oldMaster == data_.hero) data_.ClearPlayerPower();
    if (newMaster == data_.hero) data_.SetPlayerPower(power);
    power->master = newMaster->id;
    if (oldMaster != nullptr) {
      oldMaster->master = false;
      oldMaster->loyalty = 100;
    }
    newMaster->master = true;
    newMaster->loyalty = 100;
    power->UpdateRanks();
    if (takeFlag) {
      const std::string flag = newMaster->GetUnitValue("flag").text;
      if (!flag.empty()) {
        data_.CountRecordBytes(recordbytes::Text(flag), recordbytes::Text(power->flag));
        power->flag = flag;
      }
    }
    worldedit::RedrawMenuFor(runner_, *power);
  }

  // The player's hero and power change: the views and menus that follow
  // the player are set again, a fixed work whatever the world's size.
  static constexpr std::int64_t kPlayerChanged = 10'000;

  void ChangePlayer() {
    Charge(kPlayerChanged);
    if (args_.Count() == 0) {
      data_.ReleasePlayer(false);
      return;
    }
    UnitData* unit = data_.FindUnit(args_.Text(0));
    if (unit == nullptr) return;
    const bool stored = data_.HasStoredHero();
    if (data_.hero != nullptr && data_.hero->master) data_.ClearPlayerPower();
    data_.SetHero(unit);
    if (unit->master) data_.SetPlayerPower(unit->GetPower());
    if (stored) data_.ReleasePlayer(true);
  }

  // The names are appended; the master's marker once. Room for them is
  // reserved before the list changes, in entries (kMostMercenaries) and in
  // the records' bytes.
  void AddMerce() {
    PowerData* power = data_.FindPower(args_.Text(0));
    TextList names = args_.Texts(1);
    if (power == nullptr) return;
    auto& list = power->mercenaries;
    if (Named("addpowermerce2")) {
      // The list is searched for the marker.
      Charge(static_cast<std::int64_t>(list.size()));
      if (std::find(list.begin(), list.end(), kMasterEntries) == list.end())
        names.push_back(kMasterEntries);
    }
    if (WorkMeter::IsOpen() && list.size() + names.size() > kMostMercenaries) {
      throw ScriptLimitError(ScriptLimitError::Kind::Mercenaries,
                             static_cast<std::int64_t>(kMostMercenaries));
    }
    data_.ReserveRecordBytes(0, recordbytes::List(names));
    Charge(static_cast<std::int64_t>(names.size()));
    data_.CountRecordBytes(recordbytes::List(names), 0);
    list.insert(list.end(), std::make_move_iterator(names.begin()),
                std::make_move_iterator(names.end()));
  }

  // The names the set lacks are inserted, the master's marker with them
  // for addPowerStaff2; room for them is reserved first, in names
  // (kMostStaff) and in the records' bytes.
  void AddStaff() {
    PowerData* power = data_.FindPower(args_.Text(0));
    TextList names = args_.Texts(1);
    if (power == nullptr) return;
    if (Named("addpowerstaff2")) names.push_back(kMasterEntries);
    std::size_t more = 0;
    std::size_t added = 0;
    NameSet fresh;
    fresh.Reserve(names.size());
    for (const std::string& name : names) {
      ChargeLookup(name, power->staff.size());
      if (power->staff.count(name) == 0 && fresh.Insert(name)) {
        more += recordbytes::SetEntry(name);
        ++added;
      }
    }
    if (WorkMeter::IsOpen() && power->staff.size() + added > kMostStaff) {
      throw ScriptLimitError(ScriptLimitError::Kind::Staff, static_cast<std::int64_t>(kMostStaff));
    }
    data_.ReserveRecordBytes(0, more);
    for (std::string& name : names) {
      ChargeLookup(name, power->staff.size());
      power->staff.insert(std::move(name));
    }
    data_.CountRecordBytes(more, 0);
  }

  // The field of each power of the list gets v added, or set to v under the
  // name that sets.
  void ChangeEach(std::int32_t PowerData::*field, std::string_view setName) {
    const auto powers = Powers(args_.ListView(0));
    const std::int32_t v = args_.Int(1);
    for (PowerData* power : powers)
      power->*field = worldedit::AddOrSet(Named(setName), power->*field, v);
  }

  // A power of the name first, else a unit of the name.
  void Money() {
    const TextView names = args_.ListView(0);
    const std::int32_t v = args_.Int(1);
    const bool set = Named("setmoney");
    Charge(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names) {
      if (PowerData* power = data_.FindPower(name)) {
        power->money = worldedit::AddOrSet(set, power->money, v);
      } else if (UnitData* unit = data_.FindUnit(name)) {
        unit->money = worldedit::AddOrSet(set, unit->money, v);
      }
    }
    PowerData* current = runner_.Turn().CurrentPower();
    if (current != nullptr && current == data_.playerPower) runner_.Windows().RedrawCommandMenu();
  }

  // The territories of the list, each once in its first place: a name of
  // no territory could never be a home, and a home named again adds
  // nothing to what the home list tells.
  void Home() {
    PowerData* power = data_.FindPower(args_.Text(0));
    const TextView names = args_.Count() > 1 ? args_.ListView(1) : TextView{};
    if (power == nullptr) return;
    TextList spots;
    NameSet seen;
    seen.Reserve(names.size());
    for (const std::string& name : names) {
      // A name met before is passed over before it is looked up.
      if (!seen.Insert(name)) continue;
      if (data_.FindSpot(name) == nullptr && !data_.HasProperty("spot", std::nullopt, name))
        continue;
      WorkMeter::ChargeCopy(name.size());
      spots.push_back(name);
    }
    if (spots.empty()) spots.emplace_back(kNoHomeMarker);
    const std::size_t more = recordbytes::List(spots);
    const std::size_t less = recordbytes::List(power->homeSpots);
    data_.ReserveRecordBytes(less, more);
    power->homeSpots = std::move(spots);
    data_.CountRecordBytes(more, less);
  }
};

}  // namespace

std::optional<bool> RunPowerCommand(EventRunner& runner, std::int32_t code,
                                    const ScriptArgs& args) {
  return PowerCommands(runner, args).Run(code);
}
