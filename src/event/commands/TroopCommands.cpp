// The battle troop commands: battle events put new troops on the field and
// direct the troops there (goals, moves, shifts, formations, halts, sleep
// and wake, control, retreat, speed, skills, aim), and control the
// mini-map, the battle clock and a dungeon floor's goal. Every one runs at
// once and lets the stepper go on; the movement happens afterwards in the
// troops' own steps.
//
// Most commands address the troops of a unit definition d: the living
// battle units of d are listed, and each troop one of them belongs to is
// acted on once, in the order of the first of its units in that list.

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Directions.h"
#include "core/Unset.h"
#include "event/EventRunner.h"
#include "event/ScriptArgs.h"
#include "event/StatementBudget.h"
#include "event/commands/CommandGroups.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/StageServices.h"
#include "event/services/TroopOrders.h"
#include "script/GameData.h"
#include "world/unit/UnitData.h"

namespace {

enum TroopCode : std::int32_t {
  kMiniMap = 0,
  kResetTime = 1,
  kTroopLimit = 2,  // setLimit, addLimit
  kAddTroop = 3,
  kRemoveTroop = 4,  // removeTroop, eraseTroop
  kMoveTroop = 5,    // moveTroop, moveTroopFix
  kSMoveTroop = 6,   // smoveTroop, smoveTroopFix
  kShiftTroop = 7,   // shiftTroop, shiftTroop2
  kFormTroop = 8,
  kFreeTroop = 9,  // freeTroop, stopTroop, haltTroop
  kActiveTroop = 10,
  kCtrlTroop = 11,  // unctrlTroop, ctrlTroop
  kRetreatTroop = 12,
  kSpeedTroop = 13,
  kSkillTroop = 14,
  kAimTroop = 15,
  kGoal = 16,  // openGoal, closeGoal
};

// What a script pays (WorkMeter) for each battle unit a troop command finds:
// the unit read (its troop, place, facing and sprite), its troop told apart
// from those found, and its share of the orders its troop takes (the units
// lie scattered in memory, and a large battle reads each from afar).
constexpr std::int64_t kUnitAddressed = 24;

// A remaining time of this much or more stands for a battle without limit.
constexpr std::int32_t kUnlimitedTime = 1000000;
constexpr double kDegree = 0.017453293;

// A troop of d and the unit of d through which it was found.
struct FoundTroop {
  Troop* troop;
  TroopUnit via;
};

class TroopCommands {
 public:
  TroopCommands(EventRunner& runner, const ScriptArgs& args)
      : runner_(runner), args_(args), orders_(runner.Troops()), name_(ToLowerStatic(args.Name())) {}

  std::optional<bool> Run(std::int32_t code) {
    switch (code) {
      case kMiniMap:
        MiniMap();
        break;
      case kResetTime:
        runner_.Battle().ResetBattleTime();
        break;
      case kTroopLimit:
        Limit();
        break;
      case kAddTroop:
        AddTroop();
        break;
      case kRemoveTroop:
        RemoveTroops();
        break;
      case kMoveTroop:
        MoveTroops(false);
        break;
      case kSMoveTroop:
        MoveTroops(true);
        break;
      case kShiftTroop:
        ShiftTroops();
        break;
      case kFormTroop:
        FormTroops();
        break;
      case kFreeTroop:
        FreeTroops();
        break;
      case kActiveTroop:
        for (const FoundTroop& found : TroopsOf(args_.Text(0))) {
          orders_.SetActive(*found.troop, name_ == "activetroop");
        }
        break;
      case kCtrlTroop:
        ControlTroops();
        break;
      case kRetreatTroop:
        for (const FoundTroop& found : TroopsOf(args_.Text(0))) orders_.Retreat(*found.troop);
        break;
      case kSpeedTroop: {
        const std::string definition = args_.Text(0);
        const std::int32_t speed = args_.Int(1);
        for (const FoundTroop& found : TroopsOf(definition)) {
          orders_.SetSpeed(*found.troop, speed);
        }
        break;
      }
      case kSkillTroop:
        SkillTroops();
        break;
      case kAimTroop:
        AimTroops();
        break;
      case kGoal:
        runner_.Stage().SetGoalOpen(name_ == "opengoal");
        break;
      default:
        return std::nullopt;
    }
    return false;
  }

 private:
  // The troops of the definition's living units, each once.
  std::vector<FoundTroop> TroopsOf(const std::string& definition) const {
    std::vector<FoundTroop> found;
    const std::vector<TroopUnit> units = orders_.UnitsOf(definition, true);
    std::unordered_set<const Troop*> seen;
    for (const TroopUnit& unit : units) {
      if (unit.troop != nullptr && seen.insert(unit.troop).second)
        found.push_back({unit.troop, unit});
    }
    Charge(kUnitAddressed * static_cast<std::int64_t>(units.size()));
    return found;
  }

  void Charge(std::int64_t units) const { runner_.statementBudget.Charge(units); }

  // A script's view point: as it is on the strategy map (the unwatched
  // battle's grid), else a stage point.
  IntPoint StagePoint(std::int32_t x, std::int32_t y) const {
    if (runner_.playMode != 1) runner_.Battle().ToStage(x, y);
    return {x, y};
  }
  // A script's facing 0..7 as a stage angle: one step further round in the
  // quarter view.
  double StageAngle(std::int32_t facing) const {
    const double turn = runner_.Stage().IsQuarterView() ? kPi / 4 : 0.0;
    const double steps = (facing * kPi / 4 + turn + kPi / 8) / (kPi / 4);
    const std::int32_t stageFacing = static_cast<std::int32_t>(steps) & 7;
    return stageFacing * kPi / 4;
  }

  void MiniMap() {
    if (args_.Count() > 0 && ToLowerStatic(args_.Literal(0)) == "off") {
      runner_.Stage().CloseMiniMap();
    } else {
      runner_.Stage().OpenMiniMap();
    }
  }

  // setLimit: a limit below the unlimited mark is replaced; both: the value
  // is added, never below 0.
  void Limit() {
    const std::int32_t value = args_.Int(args_.Count() >= 2 ? 1 : 0);
    std::int64_t remaining = runner_.Battle().RemainingTime();
    if (name_ == "setlimit") {
      remaining -= kUnlimitedTime;
      if (remaining < 0) remaining = 0;
    }
    remaining += value;
    if (remaining < 0) remaining = 0;
    if (remaining > INT32_MAX) remaining = INT32_MAX;
    runner_.Battle().SetRemainingTime(static_cast<std::int32_t>(remaining));
  }

  void AddTroop() {
    const std::string name = args_.Text(0);
    const std::int32_t x = args_.Int(1);
    const std::int32_t y = args_.Int(2);
    const std::int32_t facing = args_.Int(3);
    const std::string side = ToLowerStatic(args_.Literal(4));
    const bool defending = side == "on" || side == "blue";
    GameData& data = *runner_.data;
    UnitData* leader = data.FindUnit(name);
    const bool reuse = leader != nullptr &&
                       (leader->master || leader->talent || name.find('+') != std::string::npos);
    // A troop on the field: its units, their pictures and their orders.
    Charge(StatementBudget::kFileOrPicture);
    if (!reuse) {
      if (name.find('+') != std::string::npos) return;
      PowerData* power = defending ? runner_.defenderPower : runner_.attackerPower;
      leader = data.CreateUnit(args_.Literal(0), power, true);
      if (leader == nullptr) return;
      leader->troopLeader = true;
      runner_.temporaryUnits.push_back(leader);
      for (const std::string& member : leader->members) {
        if (UnitData* record = data.FindUnit(member)) runner_.temporaryUnits.push_back(record);
      }
    }
    orders_.AddTroop(*leader, defending ? runner_.defendingSide : runner_.attackingSide,
                     StagePoint(x, y), StageAngle(facing));
  }

  void RemoveTroops() {
    const bool remove = name_ == "removetroop";
    for (const std::string& definition : args_.ListView(0)) {
      std::unordered_set<const Troop*> done;
      const std::vector<TroopUnit> units = orders_.UnitsOf(definition, !remove);
      Charge(1 + kUnitAddressed * static_cast<std::int64_t>(units.size()));
      for (const TroopUnit& unit : units) {
        if (remove || unit.troop == nullptr) orders_.Vanish(*unit.unit);
        if (unit.troop == nullptr || !done.insert(unit.troop).second) continue;
        orders_.EraseMembers(*unit.troop);
      }
    }
  }

  // moveTroop keeps a goal (a point, or a unit it follows); smoveTroop moves
  // once. The "Fix" forms set order mode 1.
  void MoveTroops(bool once) {
    const std::int32_t mode = name_.ends_with("fix") ? 1 : 0;
    const std::size_t count = args_.Count();
    if (count != 2 && count < 4) throw std::out_of_range("moveTroop");
    const std::string definition = args_.Text(0);
    if (count == 2) {
      const std::optional<TroopUnit> target = FirstLiving(args_.Text(1));
      if (!target) return;
      for (const FoundTroop& found : TroopsOf(definition)) {
        if (once) {
          const double angle = AngleBetweenPoints(target->position, found.via.position);
          orders_.MoveTo(*found.troop, target->position, angle);
        } else {
          orders_.SetGoal(*found.troop, *target->unit, found.via.facing * kPi / 4);
        }
        orders_.SetOrderMode(*found.troop, mode);
      }
      return;
    }
    const std::int32_t x = args_.Int(1);
    const std::int32_t y = args_.Int(2);
    const double angle = StageAngle(args_.Int(3));
    const bool set = x != Unset && y != Unset;
    const IntPoint point = set ? StagePoint(x, y) : IntPoint{x, y};
    for (const FoundTroop& found : TroopsOf(definition)) {
      if (once) {
        if (set) orders_.MoveTo(*found.troop, point, angle);
      } else {
        orders_.SetGoalPoint(*found.troop, point);
        if (set) orders_.MoveInFormation(*found.troop, point, angle);
      }
      orders_.SetOrderMode(*found.troop, mode);
    }
  }

  // The first living battle unit of the definition, else none.
  std::optional<TroopUnit> FirstLiving(const std::string& definition) const {
    const std::vector<TroopUnit> units = orders_.UnitsOf(definition, true);
    Charge(static_cast<std::int64_t>(units.size()));
    if (units.empty()) return std::nullopt;
    return units.front();
  }

  void ShiftTroops() {
    const std::string definition = args_.Text(0);
    const std::int32_t a = args_.Int(1);
    const std::int32_t b = args_.Int(2);
    const bool turn = args_.Count() > 3 && ToLowerStatic(args_.Literal(3)) == "on";
    const bool polar = name_ == "shifttroop2";
    for (const FoundTroop& found : TroopsOf(definition)) {
      const std::optional<IntPoint> anchor = orders_.Anchor(*found.troop);
      if (!anchor) continue;
      IntPoint destination;
      double angle = orders_.FormationAngle(*found.troop);
      if (polar) {
        const double radians = b * kDegree;
        const IntPoint offset = PointFromAngle(radians, a);
        destination = {anchor->x + offset.x, anchor->y + offset.y};
        if (turn) angle = radians;
      } else {
        destination = {anchor->x + a, anchor->y + b};
        if (turn) angle = AngleBetweenPoints({a, b}, {0, 0});
      }
      orders_.MoveTo(*found.troop, destination, angle);
    }
  }

  void FormTroops() {
    const std::string definition = args_.Text(0);
    const std::int32_t mode = args_.Int(1);
    if (mode > 2) return;
    for (const FoundTroop& found : TroopsOf(definition)) {
      orders_.SetFormationMode(*found.troop, mode);
    }
  }

  void FreeTroops() {
    for (const FoundTroop& found : TroopsOf(args_.Text(0))) {
      if (name_ == "halttroop") orders_.Halt(*found.troop);
      if (name_ == "stoptroop") orders_.PopWaypoints(*found.troop);
      orders_.SetGoalPoint(*found.troop, {Unset, Unset});
      orders_.SetOrderMode(*found.troop, 0);
    }
  }

  void ControlTroops() {
    const bool off = name_ == "unctrltroop";
    if (off) {
      if (runner_.battleRunning) orders_.ClearPlayerSelection();
      if (args_.Count() == 0) return;
    }
    for (const FoundTroop& found : TroopsOf(args_.Text(0))) {
      orders_.SetNoControl(*found.troop, off);
    }
  }

  void SkillTroops() {
    const std::string definition = args_.Text(0);
    const std::string skill = args_.Literal(1);
    const std::string mode = args_.Count() > 2 ? ToLowerStatic(args_.Literal(2)) : std::string();
    if (runner_.playMode == 1) return;
    runner_.data->GetSkill(skill);
    const std::vector<TroopUnit> units = orders_.UnitsOf(definition, false);
    Charge(kUnitAddressed * static_cast<std::int64_t>(units.size()));
    if (args_.Count() == 2 || mode == "dead_ok") {
      for (const TroopUnit& unit : units) {
        if (unit.dead && mode != "dead_ok") continue;
        orders_.UseSkill(*unit.unit, skill);
      }
      return;
    }
    std::unordered_set<const Troop*> done;
    for (const TroopUnit& unit : units) {
      if (unit.troop == nullptr || !done.insert(unit.troop).second) continue;
      orders_.UseSkill(*unit.troop, skill);
    }
  }

  void AimTroops() {
    const std::string definition = args_.Text(0);
    std::optional<IntPoint> point;
    if (args_.Count() == 2) {
      const std::optional<TroopUnit> target = FirstLiving(args_.Text(1));
      if (!target) return;
      const IntRect& r = target->rect;
      // Halves rounded toward minus infinity.
      point = IntPoint{r.left + static_cast<std::int32_t>(std::floor((r.right - r.left) / 2.0)),
                       r.top + static_cast<std::int32_t>(std::floor((r.bottom - r.top) / 2.0))};
    } else {
      const std::int32_t x = args_.Int(1);
      const std::int32_t y = args_.Int(2);
      if (x != -1 && y != -1) point = StagePoint(x, y);
    }
    for (const FoundTroop& found : TroopsOf(definition)) {
      orders_.SetDestination(*found.troop, point);
    }
  }

  EventRunner& runner_;
  const ScriptArgs& args_;
  TroopOrders& orders_;
  std::string name_;
};

}  // namespace

std::optional<bool> RunTroopCommand(EventRunner& runner, std::int32_t code,
                                    const ScriptArgs& args) {
  return TroopCommands(runner, args).Run(code);
}
