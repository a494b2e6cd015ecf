// The query commands that copy one number of the world into a script
// variable: money, counts, strength, income, a spot's values, friendship, a
// unit's numbers, a territory's place on the map and the battle's home
// point, field and time. Each reads all its arguments first; where a thing
// asked about does not exist the variable gets 0, or is left untouched where
// the command says so. None waits.

#include <cstdlib>
#include <optional>
#include <vector>

#include "event/EventRunner.h"
#include "event/NameSearch.h"
#include "event/ScriptArgs.h"
#include "event/commands/CommandGroups.h"
#include "event/commands/WorldEdits.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapObjectServices.h"
#include "event/services/StageServices.h"
#include "script/GameData.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The numbers come in two runs, 16 to 35 and 78 to 80; a code between them, such as 50, falls to
// the default of Run.
enum PushCode : std::int32_t {
  kPushMoney = 16,
  kCountPower = 17,
  kSpot = 18,
  kForce = 19,
  kGain = 20,
  kCastle = 21,
  kCapa = 22,
  kPushDiplo = 23,
  kSex = 24,
  kLevel = 25,
  kLoyal = 26,
  kMerits = 27,
  kRank = 28,
  kTrust = 29,
  kStatus = 30,
  kSpotPos = 31,
  kBattleHome = 32,
  kBattleRect = 33,
  kLimit = 34,
  kCon = 35,
  kPushBaseLevel = 78,
  kTrain = 79,
  kTrainUp = 80,
};

// The middle of a rectangle, the halves rounded toward minus infinity.
std::int32_t Middle(std::int32_t low, std::int32_t high) {
  // The difference is taken in 64 bits, since two 32-bit edges can lie further apart than 32 bits
  // hold. Edges 10 and 15 give 10 + 2 = 12; -3 and 2 give -3 + 2 = -1, where halving their sum
  // with a plain division would give 0.
  return SaturateInt32(std::int64_t{low} + ((std::int64_t{high} - low) >> 1));
}

// The edges may come in either order: 40 and 100 give 60, and so do 100 and 40. The difference can
// reach 4294967295, so it is widened first and narrowed by SaturateInt32 last.
std::int32_t Extent(std::int32_t low, std::int32_t high) {
  return SaturateInt32(std::llabs(std::int64_t{high} - low));
}

// Runs one command and is then thrown away, so it keeps only references. The helpers differ in
// what a missing subject does: UnitOrPower, OfUnit and Trust store 0, while OfPower and OfSpot,
// like the commands that do their own lookup, leave the variable as it was.
class PushCommands {
 public:
  // runner.data is dereferenced here, so it must be set before a command of this group is run.
  PushCommands(EventRunner& runner, const ScriptArgs& args)
      : runner_(runner), data_(*runner.data), args_(args) {}

  // An empty result says that the code belongs to no command here. False says that the command was
  // handled, even when its subject was missing and nothing was stored.
  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kPushMoney:
        UnitOrPower([](const PowerData& p) { return p.money; },
                    [](UnitData& u) { return u.money; });
        break;
      case kCountPower: {
        const std::string& name = args_.Literal(0);
        std::int32_t alive = 0;
        // The walk below looks at dead powers too, so all of them are charged: five powers of
        // which three are alive cost 5 and store 3.
        Charge(static_cast<std::int64_t>(data_.powers.size()));
        for (const auto& [id, power] : data_.powers) alive += power->alive ? 1 : 0;
        Store(name, alive);
        break;
      }
      case kSpot:
        OfPower([](const PowerData& p) { return static_cast<std::int32_t>(p.GetSpots().size()); });
        break;
      case kForce:
        UnitOrPower(
            [this](const PowerData& p) {
              // Only a power's sum is charged, and before it is taken; the unit's reader below
              // charges nothing.
              Charge(worldedit::TerritoryMembers(p));
              return p.SumSpotStrength();
            },
            [](UnitData& u) { return u.CalcValue(true); });
        break;
      case kGain: {
        const std::string thing = args_.Text(0);
        const std::string& name = args_.Literal(1);
        // A power is tried before a spot of the same name. With neither, nothing is stored, unlike
        // the 0 that UnitOrPower gives.
        if (const PowerData* power = data_.FindPower(thing)) {
          Store(name, power->GetIncome());
        } else if (const SpotData* spot = data_.FindSpot(thing)) {
          Store(name, spot->gain);
        }
        break;
      }
      case kCastle:
        OfSpot([](const SpotData& s) { return s.castle; });
        break;
      case kCapa:
        OfSpot([](const SpotData& s) { return s.capacity; });
        break;
      case kPushDiplo: {
        PowerData* a = data_.FindPower(args_.Text(0));
        PowerData* b = data_.FindPower(args_.Text(1));
        const std::string& name = args_.Literal(2);
        // Both powers must exist. A script can tell a friendship of 0 from a missing power by
        // giving the variable another value first.
        if (a != nullptr && b != nullptr) Store(name, data_.GetFriendship(a, b));
        break;
      }
      case kSex:
        OfUnit([](const UnitData& u) { return u.sex; });
        break;
      case kLevel:
        OfUnit([](const UnitData& u) { return u.level; });
        break;
      case kLoyal:
        OfUnit([](const UnitData& u) { return u.loyalty; });
        break;
      case kMerits:
        OfUnit([](const UnitData& u) { return u.merits; });
        break;
      case kRank:
        OfUnit([](const UnitData& u) { return u.rank; });
        break;
      case kTrust:
        Trust();
        break;
      case kStatus:
        Status();
        break;
      case kSpotPos:
        SpotPosition();
        break;
      case kBattleHome: {
        const std::string& x = args_.Literal(0);
        const std::string& y = args_.Literal(1);
        const IntPoint home = runner_.Stage().BattleHome();
        Store(x, home.x);
        Store(y, home.y);
        break;
      }
      case kBattleRect: {
        const std::string& w = args_.Literal(0);
        const std::string& h = args_.Literal(1);
        const IntRect& field = runner_.fieldRect;
        Store(w, Extent(field.left, field.right));
        Store(h, Extent(field.top, field.bottom));
        break;
      }
      case kLimit:
        Store(args_.Literal(0), runner_.Battle().RemainingTime());
        break;
      case kCon:
        CountDefinition();
        break;
      case kPushBaseLevel:
        OfPower([](const PowerData& p) { return p.baseLevel; });
        break;
      case kTrain:
        OfPower([](const PowerData& p) { return p.trainingAverage; });
        break;
      case kTrainUp:
        OfPower([](const PowerData& p) { return p.trainingStep; });
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  // The variable holds exactly this one number.
  void Store(const std::string& name, std::int32_t number) { data_.SetVar(name, number, true); }

  void Charge(std::int64_t units) const { runner_.statementBudget.Charge(units); }

  // A power's number, else a unit's, else 0.
  template <class OfPowerRecord, class OfUnitRecord>
  void UnitOrPower(OfPowerRecord ofPower, OfUnitRecord ofUnit) {
    const std::string thing = args_.Text(0);
    const std::string& name = args_.Literal(1);
    std::int32_t value = 0;
    if (const PowerData* power = data_.FindPower(thing)) {
      value = ofPower(*power);
    } else if (UnitData* unit = data_.FindUnit(thing)) {
      value = ofUnit(*unit);
    }
    Store(name, value);
  }

  // A unit's number, else 0.
  template <class Read>
  void OfUnit(Read read) {
    const UnitData* unit = data_.FindUnit(args_.Text(0));
    const std::string& name = args_.Literal(1);
    Store(name, unit != nullptr ? read(*unit) : 0);
  }

  // A power's number; untouched without the power.
  template <class Read>
  void OfPower(Read read) {
    const PowerData* power = data_.FindPower(args_.Text(0));
    // Read before the null test, so that the same arguments are read whether or not the power
    // exists.
    const std::string& name = args_.Literal(1);
    if (power != nullptr) Store(name, read(*power));
  }

  // A spot's number; untouched without the spot.
  template <class Read>
  void OfSpot(Read read) {
    const SpotData* spot = data_.FindSpot(args_.Text(0));
    const std::string& name = args_.Literal(1);
    if (spot != nullptr) Store(name, read(*spot));
  }

  // A unit's trust; for a power, its master's.
  void Trust() {
    const std::string thing = args_.Text(0);
    const std::string& name = args_.Literal(1);
    std::int32_t trust = 0;
    // The unit goes first here, the reverse of UnitOrPower: a name borne by both yields the unit's
    // own trust.
    if (const UnitData* unit = data_.FindUnit(thing)) {
      trust = unit->trust;
    } else if (const PowerData* power = data_.FindPower(thing)) {
      trust = power->GetMaster()->trust;
    }
    Store(name, trust);
  }

  // The stat of the last existing unit of the list.
  void Status() {
    const TextView units = args_.ListView(0);
    const std::string stat = args_.Text(1);
    const std::string& name = args_.Literal(2);
    // A pointer to member picks the field once for the whole list; a stat that StatNamed does not
    // know leaves the variable untouched.
    std::int32_t UnitData::*field = worldedit::StatNamed(stat);
    if (field == nullptr) return;
    for (const std::string& id : units) {
      // Each unit found overwrites the number before it: units with 5 and 8 and a missing one
      // between them store 5, then 8. If none is found, nothing is stored.
      if (const UnitData* unit = data_.FindUnit(id)) Store(name, unit->*field);
    }
  }

  void SpotPosition() {
    const std::string id = args_.Text(0);
    const std::string& x = args_.Literal(1);
    const std::string& y = args_.Literal(2);
    // Two things can be missing, the spot and its icon on the map; either way neither x nor y is
    // stored, so a script does not get half a position.
    if (data_.FindSpot(id) == nullptr) return;
    const std::optional<IntRect> icon = runner_.MapObjects().SpotIconRect(id);
    if (!icon) return;
    Store(x, Middle(icon->left, icon->right));
    Store(y, Middle(icon->top, icon->bottom));
  }

  // Leaders and members alike whose instance name cut at "+" is the
  // definition.
  void CountDefinition() {
    const SpotData* spot = data_.FindSpot(args_.Text(0));
    const std::string definition = args_.Text(1);
    const std::string& name = args_.Literal(2);
    if (spot == nullptr) return;
    // A known spot without a match stores 0, an unknown one nothing. Members knight+1, knight+2
    // and archer+1 give 2 for the definition knight.
    Store(name, static_cast<std::int32_t>(CountNamed(spot->members, definition, true)));
  }

  EventRunner& runner_;
  GameData& data_;
  const ScriptArgs& args_;
};

}  // namespace

std::optional<bool> RunPushCommand(EventRunner& runner, std::int32_t code, const ScriptArgs& args) {
  return PushCommands(runner, args).Run(code);
}
