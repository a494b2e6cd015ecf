// Condition functions of the event-local lists, the battle and the members
// of a spot.

#include <algorithm>
#include <cmath>
#include <limits>

#include "event/EventRunner.h"
#include "event/NameSearch.h"
#include "event/ScriptArgs.h"
#include "event/expr/ConditionGroups.h"
#include "event/expr/ExpresHelpers.h"
#include "event/services/BattleQueries.h"
#include "event/services/RecordQueries.h"
#include "script/GameData.h"

namespace {

// The largest 32-bit integer, given when a unit is missing, so a script test such as "distance
// below 100" fails instead of seeing 0.
constexpr std::int32_t kFarAway = 2147483647;

// Lives for one evaluation and holds references to the runner, its battle queries and the
// arguments, so it must not outlive the call.
class BattleConditions {
 public:
  BattleConditions(EventRunner& runner, const ScriptArgs& args)
      : runner_(runner), battle_(runner.Battle()), args_(args) {}

  // Tests return bool, which converts to 1 or 0. The empty result is kept for codes of other
  // groups; a function without an answer returns 0 or another number instead.
  std::optional<std::int32_t> Eval(std::int32_t code) {
    switch (code) {
      case 500:
        return static_cast<std::int32_t>(runner_.locals.View(args_.Literal(0)).size());
      case 501:
        return InVar();
      case 502:
        return ConVar();
      case 503:
        return EqVar();
      case 600:
        return IsDead();
      case 601:
        return IsAllDead();
      case 602:
        return battle_.FrameCount();
      case 603:
        return battle_.RemainingTime();
      case 604:
        return IsInterval(args_.Number(0));
      case 605:
        return Distance();
      case 606:
        return IsAnyDead();
      case 607:
        return IsActive();
      case 608:
        return LifePercent();
      case 609:
        return static_cast<std::int32_t>(battle_.FindUnitsByDefinition(args_.Text(0), true).size());
      case 610:
        return SideAlive(runner_.attackingSide);
      case 611:
        return SideAlive(runner_.defendingSide);
      case 612:
        return battle_.SideUnitCount(runner_.attackingSide);
      case 613:
        return battle_.SideUnitCount(runner_.defendingSide);
      case 614:
        return IsPostIn();
      case 615:
        return battle_.SkillsInFlight(args_.Text(0));
      case 616:
        return CountPost();
      case 900:
        return MembersNamed();
      default:
        return std::nullopt;
    }
  }

 private:
  // The records a search found, each charged as looked at (the battle
  // queries charge the units they look at themselves).
  template <class Records>
  Records Looked(Records records) const {
    runner_.statementBudget.Charge(static_cast<std::int64_t>(records.size()));
    return records;
  }

  // How many texts of the local, each cut at "+", are the name cut at "+";
  // with `first`, whether one is, searched up to the first. Read in place,
  // each text charged by what is read of it.
  static std::size_t CountHeld(TextView held, const std::string& name, bool first) {
    return CountNamed(held, WantedName(name, true), true, first);
  }

  // Every wanted name must be held, and the first one missing ends the search. If the list of
  // names is empty, the answer is true.
  bool InVar() const {
    if (args_.Count() == 0) return false;
    const TextView held = runner_.locals.View(args_.Literal(0));
    for (const std::string& name : args_.ListTexts(1)) {
      if (CountHeld(held, name, true) == 0) return false;
    }
    return true;
  }

  // Adds up the hits of each wanted name, so a name asked for twice counts twice. With a, a+1 and
  // b held, asking for a and b gives 3, and asking for a and a gives 4.
  std::int32_t ConVar() const {
    if (args_.Count() == 0) return 0;
    const TextView held = runner_.locals.View(args_.Literal(0));
    std::int32_t total = 0;
    for (const std::string& name : args_.ListView(1)) {
      total += static_cast<std::int32_t>(CountHeld(held, name, false));
    }
    return total;
  }

  // Both sides are cut at "+", so "knight+1" equals "knight+2".
  bool EqVar() const {
    if (args_.Count() == 0) return false;
    return StripPlusSuffix(runner_.GetLocalText(args_.Literal(0))) ==
           StripPlusSuffix(args_.Text(1));
  }

  // A name without a unit in the battle counts as dead; one unit found alive makes the whole test
  // false.
  bool IsDead() const {
    if (args_.Count() == 0) return false;
    for (const std::string& name : args_.Texts(0)) {
      auto unit = battle_.FindUnitByDefinition(name);
      if (unit && !unit->dead) return false;
    }
    return true;
  }

  // Here a unit must be found with its dead flag set, so a name without units does not count,
  // unlike in IsDead. Without arguments the answer is true.
  bool IsAnyDead() const {
    if (args_.Count() == 0) return true;
    for (const std::string& name : args_.Texts(0)) {
      for (const BattleUnitInfo& unit : battle_.FindUnitsByDefinition(name, false)) {
        if (unit.dead) return true;
      }
    }
    return false;
  }

  // A side is out when it is defeated and no reinforcements are pending; while some are still to
  // come, it counts as alive.
  bool SideAlive(std::int32_t side) const {
    return !(battle_.IsSideDefeated(side) && battle_.PendingReinforcements() == 0);
  }

  // The argument names one unit, but the test is about that unit's whole side. If the unit is not
  // found, no side is known and the answer is false.
  bool IsAllDead() const {
    if (args_.Count() == 0) return false;
    auto unit = battle_.FindUnitByDefinition(args_.Text(0));
    return unit && !SideAlive(unit->side);
  }

  // True on frame counts that are multiples of 10 x ceil(n / 10): only -9
  // to 0 give a period of 0, which has no multiples (a negative period has
  // the same multiples as its positive one).
  bool IsInterval(std::int32_t n) const {
    // Widened first, because n + 9 near the upper limit and the negation of the lowest 32-bit
    // value would both overflow.
    const std::int64_t wide = n;
    // Integer division cuts toward zero, so each sign needs its own form of rounding up: 25 gives
    // 34 / 10 = 3 and a period of 30, while -25 gives -2 and a period of -20.
    const std::int64_t tens = wide >= 0 ? (wide + 9) / 10 : -(-wide / 10);
    // Keeps the remainder below from dividing by zero.
    if (tens == 0) return false;
    return battle_.FrameCount() % (10 * tens) == 0;
  }

  static std::int32_t Truncated(double distance) {
    // Converting a double beyond the range of the integer is undefined, so large distances are
    // capped first. Smaller ones lose their fraction: 12.9 becomes 12.
    if (distance >= static_cast<double>(kFarAway)) return kFarAway;
    return static_cast<std::int32_t>(distance);
  }

  // The second argument picks the form: a word names another unit, otherwise two numbers give a
  // point on the map.
  std::int32_t Distance() const {
    auto unit = battle_.FindUnitByDefinition(args_.Text(0));
    if (args_.IsWord(1)) {
      auto other = battle_.FindUnitByDefinition(args_.Text(1));
      if (!unit || !other) return kFarAway;
      return Truncated(GetDistance(unit->x, unit->y, other->x, other->y));
    }
    // Both coordinates are read before the unit is tested, so an argument that cannot be read
    // raises its error even when the unit is missing.
    std::int32_t x = args_.Number(1);
    std::int32_t y = args_.Number(2);
    if (!unit) return kFarAway;
    // Units stand in stage coordinates, so the point is converted before the distance is taken.
    battle_.ToStage(x, y);
    return Truncated(GetDistance(unit->x, unit->y, x, y));
  }

  bool IsActive() const {
    auto unit = battle_.FindUnitByDefinition(args_.Text(0));
    return unit && unit->active;
  }

  std::int32_t LifePercent() const {
    auto unit = battle_.FindUnitByDefinition(args_.Text(0));
    // Also guards the division below against a maximum of 0.
    if (!unit || unit->maxHp == 0) return 0;
    // Multiplied in 64 bits, since hp above 21474836 times 100 would overflow 32. The result is
    // cut down: 2 of 3 gives 66, and 1 of 200 gives 0 for a unit that is still alive.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(unit->hp) * 100 / unit->maxHp);
  }

  // Any word but the exact "blue" means the attacking side.
  std::int32_t SideOf(const std::string& word) const {
    return word == "blue" ? runner_.defendingSide : runner_.attackingSide;
  }

  // The rectangle (x1, y1)-(x2, y2) of map pixels, in stage coordinates in a
  // battle.
  struct Box {
    std::int32_t left, top, right, bottom;
    // Edges count as inside. The test needs left <= right and top <= bottom, which ReadBox
    // ensures.
    bool Holds(const BattleUnitInfo& unit) const {
      return unit.x >= left && unit.x <= right && unit.y >= top && unit.y <= bottom;
    }
  };
  // Reads four arguments in a row from the given index. The script may name any two opposite
  // corners, as they are sorted at the end, after the conversion, so the order holds for the
  // converted values.
  Box ReadBox(std::size_t first) const {
    std::int32_t x1 = args_.Number(first), y1 = args_.Number(first + 1);
    std::int32_t x2 = args_.Number(first + 2), y2 = args_.Number(first + 3);
    if (runner_.playMode == 2) {
      battle_.ToStage(x1, y1);
      battle_.ToStage(x2, y2);
    }
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  }

  // Has three forms: a unit and a radius, a rectangle, or a point and a radius. The side's living
  // units are fetched first, and one of them in the area is enough.
  bool IsPostIn() const {
    const std::vector<BattleUnitInfo> units = battle_.LivingUnits(SideOf(args_.Literal(0)));
    if (args_.IsWord(1)) {
      auto centre = battle_.FindUnitByDefinition(args_.Text(1));
      const std::int32_t radius = args_.Number(2);
      if (!centre) return false;
      return std::any_of(units.begin(), units.end(), [&](const BattleUnitInfo& unit) {
        // The centre must not find itself. Since names are compared, every unit that shares its
        // name is left out too.
        return unit.name != centre->name &&
               GetDistance(unit.x, unit.y, centre->x, centre->y) <= radius;
      });
    }
    // The side and four corner values make 5 arguments; the side, a point and a radius make 4,
    // which leads to the code below.
    if (args_.Count() >= 5) {
      const Box box = ReadBox(1);
      return std::any_of(units.begin(), units.end(),
                         [&](const BattleUnitInfo& unit) { return box.Holds(unit); });
    }
    std::int32_t x = args_.Number(1);
    std::int32_t y = args_.Number(2);
    const std::int32_t radius = args_.Number(3);
    if (runner_.playMode == 2) battle_.ToStage(x, y);
    return std::any_of(units.begin(), units.end(), [&](const BattleUnitInfo& unit) {
      return GetDistance(unit.x, unit.y, x, y) <= radius;
    });
  }

  std::int32_t CountPost() const {
    const std::int32_t side = SideOf(args_.Literal(0));
    const std::string& name = args_.Literal(1);
    const Box box = ReadBox(2);
    std::int32_t count = 0;
    for (const BattleUnitInfo& unit : battle_.LivingUnits(side)) {
      // The unit's name is cut at "+", so "knight+1" and "knight+2" both count for "knight".
      if (StripPlusSuffix(unit.name) == name && box.Holds(unit)) ++count;
    }
    return count;
  }

  // Counts the spot's members with the given name. Both arguments are read before the spot is
  // tested, and an unknown spot gives 0.
  std::int32_t MembersNamed() const {
    if (args_.Count() == 0) return 0;
    SpotData* spot = runner_.data->FindSpot(args_.Literal(0));
    const std::string& name = args_.Literal(1);
    if (spot == nullptr) return 0;
    const std::vector<std::string> members = runner_.Records().MemberNames(*spot);
    return static_cast<std::int32_t>(CountNamed(members, name, true));
  }

  EventRunner& runner_;
  BattleQueries& battle_;
  const ScriptArgs& args_;
};

}  // namespace

// Builds a new evaluator for each call, so no state passes from one condition to the next.
std::optional<std::int32_t> EvalBattleCondition(EventRunner& runner, std::int32_t code,
                                                const ScriptArgs& args) {
  return BattleConditions(runner, args).Eval(code);
}
