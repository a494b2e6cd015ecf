// The query commands that collect names of the world into an event-local
// list: the player's hero and power, powers, territories, leaders, units,
// roamers, members, masters, classes, races and skills, powers ranked by
// strength, the war's battle records and the battle's units. Each reads all
// its arguments first and replaces the local with what it found (also with
// an empty list); records are visited in name order. None waits.

#include <algorithm>
#include <optional>
#include <vector>

#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/WorldEdits.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapObjectServices.h"
#include "event/services/MapQueries.h"
#include "event/services/TurnQueries.h"
#include "script/GameData.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

enum StoreCode : std::int32_t {
  kTalentPower = 42,
  kPlayerUnit = 43,
  kPlayerPower = 44,
  kComPower = 45,  // storeNonPlayerPower, storeComPower
  kPowerOfSpot = 46,
  kPowerOfUnit = 47,
  kSpotOfPower = 48,
  kSpotOfUnit = 49,
  kLeaderOfPower = 50,
  kLeaderOfSpot = 51,
  kUnitOfPower = 52,
  kUnitOfSpot = 53,
  kRoamUnitOfSpot = 54,
  kMemberOfUnit = 55,
  kMasterOfPower = 56,
  kClassOfUnit = 57,  // storeClassOfUnit, storeBaseClassOfUnit, storeRaceOfUnit
  kSkillOfUnit = 58,
  kPowerOfForce = 59,
  kNowPower = 60,
  kAllPower = 61,
  kAllSpot = 62,
  kNeutralSpot = 63,
  kNextSpot = 64,
  kAllTalent = 65,
  kBattleSpot = 66,    // storeSpotOfBattle, storeBattleSpot
  kAttackPower = 67,   // storePowerOfAttack, storeAttackPower
  kDefensePower = 68,  // storePowerOfDefense, storeDefensePower
  kClearBattle = 69,
  kBattleUnits = 70,  // storeAliveUnit, storeTodoUnit
  kSkillset = 71,
  kRectUnit = 72,
};

void AppendIds(TextList& list, const std::vector<UnitData*>& units) {
  for (const UnitData* unit : units) list.push_back(unit->id);
}

bool IsShown(const std::string& spot) {
  WorldLinks* links = GetWorldLinks();
  return links != nullptr && links->IsSpotShown(spot);
}

class StoreCommands {
 public:
  StoreCommands(EventRunner& runner, const ScriptArgs& args)
      : runner_(runner), data_(*runner.data), args_(args) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kTalentPower: {
        const std::string unit = args_.Literal(0);
        Replace(1, {unit + "@np"});
        break;
      }
      case kPlayerUnit:
        Replace(0, data_.hero != nullptr ? TextList{data_.hero->id} : TextList{});
        break;
      case kPlayerPower:
        Replace(0, data_.playerPower != nullptr ? TextList{data_.playerPower->id} : TextList{});
        break;
      case kComPower:
        Replace(0, ShownPowers(data_.playerPower));
        break;
      case kPowerOfSpot:
        ForEachSpot([](TextList& out, SpotData& spot) { out.push_back(spot.GetPower()->id); });
        break;
      case kPowerOfUnit:
        ForEachUnit([](TextList& out, UnitData& unit) { out.push_back(unit.GetPower()->id); });
        break;
      case kSpotOfPower:
        ForEachPower([](TextList& out, PowerData& power) {
          out.insert(out.end(), power.territories.begin(), power.territories.end());
        });
        break;
      case kSpotOfUnit:
        ForEachUnit([](TextList& out, UnitData& unit) {
          if (const SpotData* spot = unit.GetSpotData()) out.push_back(spot->id);
        });
        break;
      case kLeaderOfPower:
        ForEachPower([this](TextList& out, PowerData& power) {
          ChargeMembers(power);
          AppendIds(out, power.GetTroopLeaders());
        });
        break;
      case kLeaderOfSpot:
        ForEachSpot([this](TextList& out, SpotData& spot) {
          Charge(static_cast<std::int64_t>(spot.members.size()));
          std::vector<UnitData*> leaders;
          spot.GetTroopLeaders(leaders, false, false);
          AppendIds(out, leaders);
        });
        break;
      case kUnitOfPower:
        ForEachPower([](TextList& out, PowerData& power) { AppendIds(out, power.GetUnits()); });
        break;
      case kUnitOfSpot:
        ForEachSpot([](TextList& out, SpotData& spot) {
          out.insert(out.end(), spot.members.begin(), spot.members.end());
        });
        break;
      case kRoamUnitOfSpot:
        ForEachSpot([this](TextList& out, SpotData& spot) {
          std::vector<UnitData*> roamers;
          AppendIds(out, data_.CollectRoamers(roamers, std::string_view(spot.id), 2, true));
        });
        break;
      case kMemberOfUnit:
        ForEachUnit([](TextList& out, UnitData& unit) {
          if (unit.IsLeaderOrRoamer())
            out.insert(out.end(), unit.members.begin(), unit.members.end());
        });
        break;
      case kMasterOfPower: {
        const PowerData* power = data_.FindPower(args_.Text(0));
        Replace(1, power != nullptr ? TextList{power->GetMaster()->id} : TextList{});
        break;
      }
      case kClassOfUnit:
        ClassOfUnits();
        break;
      case kSkillOfUnit:
        ForEachUnit([](TextList& out, UnitData& unit) {
          out.insert(out.end(), unit.skills.begin(), unit.skills.end());
        });
        break;
      case kPowerOfForce:
        PowersByForce();
        break;
      case kNowPower: {
        const PowerData* now = runner_.Turn().CurrentPower();
        Replace(0, now != nullptr ? TextList{now->id} : TextList{});
        break;
      }
      case kAllPower:
        Replace(0, ShownPowers(nullptr));
        break;
      case kAllSpot:
      case kNeutralSpot: {
        TextList spots;
        Charge(static_cast<std::int64_t>(data_.spots.size()));
        for (const auto& [id, spot] : data_.spots) {
          if (IsShown(id) && (code == kAllSpot || spot->IsNeutral())) spots.push_back(id);
        }
        Replace(0, std::move(spots));
        break;
      }
      case kNextSpot:
        NextSpots();
        break;
      case kAllTalent: {
        TextList talents;
        Charge(static_cast<std::int64_t>(data_.units.size()));
        for (const auto& [id, unit] : data_.units) {
          if (unit->IsMasterOrTalent() && unit->IsEnabled()) talents.push_back(id);
        }
        Replace(0, std::move(talents));
        break;
      }
      case kBattleSpot:
        Replace(0, {data_.GetVar("@battlefield").text});
        break;
      case kAttackPower:
        Replace(0, {data_.GetVar("@battleattack").text});
        break;
      case kDefensePower:
        Replace(0, {data_.GetVar("@battledefense").text});
        break;
      case kClearBattle:
        for (const char* name : {"@battlefield", "@battleattack", "@battledefense"})
          data_.GetVar(name).text.clear();
        break;
      case kBattleUnits: {
        const std::string definition = args_.Text(0);
        const bool livingOnly = ToLowerStatic(args_.Name()) == "storealiveunit";
        TextList names;
        for (const BattleUnitInfo& unit :
             runner_.Battle().FindUnitsByDefinition(definition, livingOnly)) {
          names.push_back(unit.name);
        }
        Replace(1, std::move(names));
        break;
      }
      case kSkillset: {
        // Names only: a set of thousands of names no skill defines would
        // otherwise build (and keep) a record for each.
        Replace(1, data_.GetSkillListNames(args_.Text(0)));
        break;
      }
      case kRectUnit:
        UnitsInRect();
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  // The local named by the argument becomes the list (charged as it is
  // written).
  void Replace(std::size_t localArg, TextList list) {
    runner_.locals.Replace(args_.Local(localArg), std::move(list));
  }

  void Charge(std::int64_t units) const { runner_.statementBudget.Charge(units); }
  void ChargeMembers(const PowerData& power) const { Charge(worldedit::TerritoryMembers(power)); }

  // What the visit appends for each record of the list in the first
  // argument; the local is the second argument.
  template <class Record, class Visit>
  void ForEach(std::vector<Record*> (*named)(const GameData&, TextView), Visit visit) {
    // Read in place: the local is replaced only at the end.
    const TextView names = args_.ListView(0);
    const std::string local = args_.Local(1);
    TextList found;
    for (Record* record : named(data_, names)) visit(found, *record);
    runner_.locals.Replace(local, std::move(found));
  }
  template <class Visit>
  void ForEachUnit(Visit visit) {
    ForEach(worldedit::UnitsNamed, visit);
  }
  template <class Visit>
  void ForEachSpot(Visit visit) {
    ForEach(worldedit::SpotsNamed, visit);
  }
  template <class Visit>
  void ForEachPower(Visit visit) {
    ForEach(worldedit::PowersNamed, visit);
  }

  // The powers with a shown territory in name order, one left out.
  TextList ShownPowers(const PowerData* leftOut) const {
    Charge(static_cast<std::int64_t>(data_.powers.size()));
    TextList powers;
    for (const auto& [id, power] : data_.powers) {
      if (power.get() != leftOut && power->HasVisibleSpot()) powers.push_back(id);
    }
    return powers;
  }

  void ClassOfUnits() {
    const std::string command = ToLowerStatic(args_.Name());
    ForEachUnit([this, &command](TextList& out, UnitData& unit) {
      if (command == "storeraceofunit") {
        out.push_back(unit.race);
      } else if (command == "storebaseclassofunit") {
        out.push_back(data_.GetProperty(unit.unitClass, "fkey", "class").text);
      } else {
        out.push_back(unit.unitClass);
      }
    });
  }

  // The shown powers ranked by strength, strongest first: all of them for
  // n of 0 or less, else the one at rank n (the weakest past the end).
  void PowersByForce() {
    const std::int32_t n = args_.Int(0);
    const std::string local = args_.Local(1);
    std::vector<PowerData*> ranked;
    for (const auto& [id, power] : data_.powers) {
      if (power->HasVisibleSpot()) ranked.push_back(power.get());
    }
    for (const PowerData* power : ranked) ChargeMembers(*power);
    for (PowerData* power : ranked) power->workStrength = power->SumSpotStrength();
    std::stable_sort(ranked.begin(), ranked.end(), [](const PowerData* a, const PowerData* b) {
      return a->workStrength > b->workStrength;
    });
    TextList powers;
    if (n > 0 && !ranked.empty()) {
      const std::size_t rank = std::min<std::size_t>(static_cast<std::size_t>(n), ranked.size());
      powers.push_back(ranked[rank - 1]->id);
    } else {
      for (const PowerData* power : ranked) powers.push_back(power->id);
    }
    runner_.locals.Replace(local, std::move(powers));
  }

  // One road step from the spot; the local stays as it was when the spot or
  // its icon does not exist.
  void NextSpots() {
    const SpotData* spot = data_.FindSpot(args_.Text(0));
    const std::string local = args_.Local(1);
    if (spot == nullptr || !runner_.MapObjects().SpotIconRect(spot->id)) return;
    TextList spots;
    for (const SpotData* next : runner_.Map().SpotsWithinHops(*spot, nullptr, 2, 1))
      spots.push_back(next->id);
    runner_.locals.Replace(local, std::move(spots));
  }

  // The corners are view points: each is converted to the stage before the
  // rectangle is taken from them.
  void UnitsInRect() {
    const bool blue = args_.Literal(0) == "blue";
    std::int32_t x1 = args_.Number(1), y1 = args_.Number(2);
    std::int32_t x2 = args_.Number(3), y2 = args_.Number(4);
    const std::string local = args_.Local(5);
    const BattleQueries& battle = runner_.Battle();
    auto converted = [&battle](std::int32_t x, std::int32_t y) {
      battle.ToStage(x, y);
      return IntPoint{x, y};
    };
    const IntRect rect{converted(x1, y1).x, converted(x2, y1).y, converted(x2, y2).x,
                       converted(x1, y2).y};
    const std::int32_t side = blue ? runner_.defendingSide : runner_.attackingSide;
    const std::vector<std::string> found = battle.UnitsInRect(rect, side);
    runner_.locals.Replace(local, TextList(found.begin(), found.end()));
  }

  EventRunner& runner_;
  GameData& data_;
  const ScriptArgs& args_;
};

}  // namespace

std::optional<bool> RunStoreCommand(EventRunner& runner, std::int32_t code,
                                    const ScriptArgs& args) {
  return StoreCommands(runner, args).Run(code);
}
