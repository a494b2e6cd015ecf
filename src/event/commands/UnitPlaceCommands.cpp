// The world commands that hand territories to powers and place, move,
// disband and delete units. Every command reads all its arguments before it
// changes anything; a unit always ends in one place (a roamer at a spot, a
// troop leader in a spot, a member of a troop) or leaves the world, and a
// unit that leaves is retired, not freed. None waits.

#include <vector>

#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/WorldEdits.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/MapObjectServices.h"
#include "event/services/MapQueries.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

enum PlaceCode : std::int32_t {
  kAddSpot = 8,
  kRemoveSpot = 9,
  kAddUnit = 10,
  kEraseUnit = 11,
  kEraseUnitTroop = 12,
  kRoamUnit = 13,  // roamUnit, roamUnit2
  kEraseUnit2 = 14,
};

// Where addUnit puts its units.
struct Destination {
  enum class Kind { None, Troop, Roamer, Member } kind = Kind::None;
  SpotData* spot = nullptr;    // Troop, Roamer
  UnitData* leader = nullptr;  // Member
  PowerData* power = nullptr;  // whose units are made
};

class UnitPlaceCommands : private worldedit::CommandGroup {
 public:
  UnitPlaceCommands(EventRunner& runner, const ScriptArgs& args) : CommandGroup(runner, args) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kAddSpot:
        AddSpots();
        break;
      case kRemoveSpot:
        RemoveSpots();
        break;
      case kAddUnit:
        AddUnits();
        break;
      case kEraseUnit:
        for (UnitData* unit : Units(args_.ListView(0))) EraseUnit(*unit);
        break;
      case kEraseUnitTroop:
        for (UnitData* unit : Units(args_.ListView(0))) EraseTroop(*unit);
        break;
      case kRoamUnit:
        RoamUnits();
        break;
      case kEraseUnit2:
        EraseByDefinition();
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  void AddSpots() {
    const TextView names = args_.ListView(0);
    PowerData* power = args_.Count() > 1 ? data_.FindPower(args_.Text(1)) : nullptr;
    Charge(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names) {
      if (!worldedit::KnownName(data_, "spot", name)) continue;
      SpotData* spot = data_.GetOrCreateSpot(name);
      if (spot == nullptr || power == nullptr || !power->alive) continue;
      PowerData* former = spot->GetPower();
      const std::size_t entry = recordbytes::SetEntry(spot->id);
      if (former != nullptr && !former->id.empty() && former->territories.erase(spot->id) > 0) {
        data_.CountRecordBytes(0, entry);
      }
      if (power->territories.insert(spot->id).second) data_.CountRecordBytes(entry, 0);
    }
    if (power != nullptr) worldedit::RefreshTerritories(runner_, *power);
  }

  void RemoveSpots() {
    const TextView names = args_.ListView(0);
    WorldLinks* links = GetWorldLinks();
    Charge(static_cast<std::int64_t>(names.size()));
    for (const std::string& name : names) {
      SpotData* spot = data_.FindSpot(name);
      PowerData* owner = spot != nullptr ? spot->GetPower() : nullptr;
      if (owner == nullptr || owner->id.empty()) continue;
      if (owner->territories.size() == 1) {
        runner_.DestroyPower(*owner);
        continue;
      }
      if (owner->territories.erase(spot->id) > 0) {
        data_.CountRecordBytes(0, recordbytes::SetEntry(spot->id));
      }
      if (links != nullptr && links->IsSpotShown(spot->id)) {
        runner_.MapObjects().RefreshSpotFlag(spot->id);
        runner_.MapObjects().StartSpotBattle(spot->id, false);
      }
    }
  }

  // ---- addUnit ----

  // Room in the world for every unit the names may make, before the first
  // is made (ScriptLimitError).
  void RoomForUnitsOf(TextView names, bool withMembers) const {
    if (!WorkMeter::IsOpen()) return;
    std::size_t most = 0;
    for (const std::string& name : names) {
      most += UnitData::RecordsMade(data_, name, withMembers);
    }
    data_.RoomForUnits(most);
  }

  Destination Resolve(const std::string& target, bool roam) const {
    Destination to;
    if (PowerData* power = data_.FindPower(target)) {
      if (!power->HasVisibleSpot()) return to;
      SpotData* home = power->GetHomeSpot();
      if (home != nullptr && power->territories.count(home->id)) {
        to.spot = runner_.Map().NearestSpotWithRoom(*home);
        if (to.spot == nullptr) to.spot = home;
      } else {
        for (const std::string& id : power->territories) {
          if ((to.spot = data_.FindSpot(id)) != nullptr) break;
        }
      }
      if (to.spot == nullptr) return to;
      to.kind = Destination::Kind::Troop;
      to.power = power;
    } else if (SpotData* spot = data_.FindSpot(target)) {
      to.kind = roam ? Destination::Kind::Roamer : Destination::Kind::Troop;
      to.spot = spot;
      to.power = spot->GetPower();
    } else if (UnitData* leader = data_.FindUnit(target); leader && leader->IsLeaderOrRoamer()) {
      to.kind = Destination::Kind::Member;
      to.leader = leader;
      to.power = leader->GetPower();
    }
    return to;
  }

  // A full troop makes room: its first generic member leaves it. It is not
  // left without a place: it roams at the leader's spot (or leaves the world
  // when the leader stands nowhere).
  void MakeRoom(UnitData& leader) {
    if (static_cast<std::int32_t>(leader.members.size()) < Member - 1) return;
    for (const std::string& id : leader.members) {
      UnitData* member = data_.FindUnit(id);
      if (member == nullptr || member->IsMasterOrTalent()) continue;
      worldedit::Detach(data_, *member);
      if (SpotData* spot = leader.GetSpotData()) {
        data_.MakeRoamer(*member, *spot);
      } else {
        worldedit::DeleteUnit(data_, *member);
      }
      return;
    }
  }

  // The unit the name stands for: a master or talent of that name, or the
  // instance a name with "+" names; else a new one from the definition.
  // Null when the new one would be a second talent of the definition.
  // made tells whether it is a new one.
  UnitData* UnitToAdd(const std::string& name, const Destination& to, bool& made) {
    made = false;
    UnitData* existing = data_.FindUnit(name);
    if (existing != nullptr &&
        (existing->IsMasterOrTalent() || name.find('+') != std::string::npos)) {
      return existing;
    }
    made = true;
    const bool withMembers = to.kind != Destination::Kind::Member;
    UnitData* unit = data_.CreateUnit(name, to.power, withMembers);
    if (unit->talent && unit->id != name) {
      const std::vector<std::string> members = unit->members;
      for (const std::string& id : members) {
        if (UnitData* member = data_.FindUnit(id)) data_.DeleteUnit(member);
      }
      data_.DeleteUnit(unit);
      return nullptr;
    }
    return unit;
  }

  void Place(UnitData& unit, const Destination& to) {
    switch (to.kind) {
      case Destination::Kind::Roamer:
        data_.MakeRoamer(unit, *to.spot);
        break;
      case Destination::Kind::Troop:
        unit.troopLeader = true;
        unit.retainer = false;
        if (to.spot->IsPoliticsOn()) {
          if (to.spot->members.insert(unit.id).second) {
            data_.CountRecordBytes(recordbytes::SetEntry(unit.id), 0);
          }
        } else {
          to.spot->AddTroop(unit);
        }
        break;
      case Destination::Kind::Member: {
        unit.troopLeader = false;
        unit.retainer = unit.IsMasterOrTalent();
        to.leader->members.push_back(unit.id);
        std::size_t added = recordbytes::ListEntry(unit.id);
        if (to.leader->roamingSpot.empty()) {
          if (SpotData* spot = to.leader->GetSpotData();
              spot != nullptr && spot->members.insert(unit.id).second) {
            added += recordbytes::SetEntry(unit.id);
          }
        }
        data_.CountRecordBytes(added, 0);
        break;
      }
      case Destination::Kind::None:
        break;
    }
  }

  void AddUnits() {
    const TextView names = args_.ListView(0);
    const std::string target = args_.Text(1);
    const bool roam = args_.Count() > 2 && args_.Literal(2) == "roam";
    const Destination to = Resolve(target, roam);
    if (to.kind == Destination::Kind::None) return;
    RoomForUnitsOf(names, to.kind != Destination::Kind::Member);
    if (to.kind == Destination::Kind::Member) MakeRoom(*to.leader);
    for (const std::string& name : names) {
      bool made = false;
      UnitData* unit = UnitToAdd(name, to, made);
      // A leader never joins its own troop.
      if (unit == nullptr || unit == to.leader) continue;
      // A unit made just now stands nowhere yet; looking for its place
      // would search every troop of the world.
      if (!made) {
        worldedit::Detach(data_, *unit);
      }
      unit->enableTurn = 0;
      unit->loyalty = 100;
      Place(*unit, to);
    }
  }

  // ---- Leaving ----

  // A unit that does not roam leaves the world: its troop stays under its
  // first member.
  void EraseStationed(UnitData& unit) {
    if (unit.troopLeader && !unit.members.empty()) worldedit::HandOverTroop(data_, unit);
    worldedit::Detach(data_, unit);
    worldedit::DeleteUnit(data_, unit);
  }

  // The unit's member list, taken out of it (its walk charged).
  std::vector<std::string> TakeMembers(UnitData& unit) {
    std::vector<std::string> members = std::move(unit.members);
    unit.members.clear();
    Charge(static_cast<std::int64_t>(members.size()));
    data_.CountRecordBytes(0, recordbytes::List(members));
    return members;
  }

  void EraseUnit(UnitData& unit) {
    if (unit.roamingSpot.empty()) {
      EraseStationed(unit);
      return;
    }
    // A roaming leader: its named members roam on at its spot, the others
    // leave with it.
    SpotData* spot = data_.FindSpot(unit.roamingSpot);
    data_.RemoveRoamer(&unit);
    const std::vector<std::string> members = TakeMembers(unit);
    for (const std::string& id : members) {
      UnitData* member = data_.FindUnit(id);
      if (member == nullptr) continue;
      if (member->IsMasterOrTalent() && spot != nullptr) {
        data_.MakeRoamer(*member, *spot);
      } else {
        worldedit::DeleteUnit(data_, *member);
      }
    }
    worldedit::DeleteUnit(data_, unit);
  }

  void EraseTroop(UnitData& unit) {
    SpotData* spot = unit.roamingSpot.empty() ? unit.GetSpotData() : nullptr;
    const std::vector<std::string> members = TakeMembers(unit);
    for (const std::string& id : members) {
      UnitData* member = data_.FindUnit(id);
      if (member == nullptr) continue;
      if (spot != nullptr && spot->members.erase(id) > 0) {
        data_.CountRecordBytes(0, recordbytes::SetEntry(id));
      }
      worldedit::DeleteUnit(data_, *member);
    }
    worldedit::Detach(data_, unit);
    worldedit::DeleteUnit(data_, unit);
  }

  void RoamUnits() {
    const TextView names = args_.ListView(0);
    SpotData* given = args_.Count() > 1 ? data_.FindSpot(args_.Text(1)) : nullptr;
    const bool withTroop = ToLowerStatic(args_.Name()) == "roamunit2";
    for (UnitData* unit : Units(names)) {
      if (!unit->roamingSpot.empty()) {
        if (given != nullptr) data_.MakeRoamer(*unit, *given);
        continue;
      }
      SpotData* spot = given != nullptr ? given : unit->GetSpotData();
      if (spot == nullptr) continue;
      if (!withTroop && unit->troopLeader) worldedit::HandOverTroop(data_, *unit);
      // Out of the spot it stands in, which need not be the one it roams at.
      worldedit::Detach(data_, *unit);
      data_.MakeRoamer(*unit, *spot);
    }
  }

  void EraseByDefinition() {
    const std::string place = args_.Text(0);
    TextList definitions = args_.Texts(1);
    for (std::string& definition : definitions) definition = StripPlusSuffix(definition);
    std::vector<UnitData*> units;
    if (PowerData* power = data_.FindPower(place)) {
      units = power->GetUnits();
    } else if (SpotData* spot = data_.FindSpot(place)) {
      spot->GetUnits(units);
    } else {
      return;
    }
    Charge(static_cast<std::int64_t>(units.size() * (1 + definitions.size())));
    for (UnitData* unit : units) {
      // Gone already with an earlier one of the list.
      if (unit->master || data_.FindUnit(unit->id) != unit) continue;
      const std::string definition = StripPlusSuffix(unit->id);
      for (const std::string& wanted : definitions) {
        if (definition != wanted) continue;
        EraseStationed(*unit);
        break;
      }
    }
  }
};

}  // namespace

std::optional<bool> RunUnitPlaceCommand(EventRunner& runner, std::int32_t code,
                                        const ScriptArgs& args) {
  return UnitPlaceCommands(runner, args).Run(code);
}
