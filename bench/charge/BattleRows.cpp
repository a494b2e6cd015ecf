// Rows of the battle tables: the battle's condition functions, the troop
// commands and the opening's commands, run in the running battle of a war
// (bench/support/ChargeBattle.h) as a battle event's statements, the
// opening's on the event stack. Ordinary rows address one hero's troop; the
// large ones every soldier of both sides (about 600 units, as many troops),
// lists of 10,000 names and names of a megabyte. The rows run in this
// order: those that read the battle first, then those that change it, the
// win that ends it last.

#include <cmath>
#include <string>
#include <vector>

#include "battle/ui/screen/MiniMapWnd.h"
#include "charge/ChargeRows.h"
#include "core/Unset.h"
#include "event/services/BattleQueries.h"
#include "event/services/ScreenServices.h"
#include "script/GameData.h"
#include "support/ChargeBattle.h"

namespace charge {

namespace {

const char* const kRed = "war_red_hero";
const char* const kBlue = "war_blue_hero";
const char* const kSoldiers = "600 soldiers, 2 sides";
const char* const kSide = "a side of 309";
const char* const kNames = "10,000 names";
const char* const kLong = "a name of 1 MB";

GameEvent& Flow() {
  return TheGameManager().gameEvent;
}

// The local "names": 10,000 names no battle unit has; "long": one of a
// megabyte.
std::function<void(EventRunner&)> ManyNames() {
  return Lists({{"names", "n", kLargeList}});
}
std::function<void(EventRunner&)> LongName() {
  return Lists({{"long", Word(kMegabyte), 1, true}});
}

Row InBattle(Row row) {
  row.place = Row::Place::BattleEvent;
  return row;
}

// A condition whose value is read from the battle after the row.
Row Reading(std::string name, std::string scale, std::string expression,
            std::function<std::int64_t()> value, int repeat = 1) {
  Row row = InBattle(Condition(std::move(name), std::move(scale), expression, 0, repeat));
  row.holds.clear();
  row.holdsAfter = [expression, value] { return expression + " == " + std::to_string(value()); };
  return row;
}

std::int64_t LivingOf(const std::string& definition) {
  return static_cast<std::int64_t>(LivingCount(WarUnits(definition)));
}

// The living units of the side whose record's name, cut at "+", is the
// name.
std::int64_t LivingNamed(bool red, const std::string& name) {
  std::int64_t count = 0;
  if (const Person* side = WarSide(red)) {
    for (const Unit* unit : side->units) {
      if (unit->dead || unit->data == nullptr) continue;
      count += unit->data->id.substr(0, unit->data->id.find('+')) == name ? 1 : 0;
    }
  }
  return count;
}

void Conditions(std::vector<Row>& rows) {
  rows.push_back(InBattle(Condition("isDead", kOrdinary, "isDead(war_red_hero)", 0, 20)));
  Row deadNames = InBattle(Condition("isDead", kNames, "isDead(@names)", 1));
  deadNames.lists = ManyNames();
  rows.push_back(deadNames);
  Row deadLong = InBattle(Condition("isDead", kLong, "isDead(@long)", 1));
  deadLong.lists = LongName();
  rows.push_back(deadLong);
  rows.push_back(InBattle(Condition("isAllDead", kSide, "isAllDead(war_red_hero)", 0, 20)));
  rows.push_back(Reading(
      "getTime", kOrdinary, "getTime()", [] { return Flow().battleTime; }, 20));
  rows.push_back(Reading(
      "getLimit", kOrdinary, "getLimit()", [] { return Flow().Battle().RemainingTime(); }, 20));
  rows.push_back(Reading(
      "isInterval", kOrdinary, "isInterval(10)", [] { return Flow().battleTime % 10 == 0 ? 1 : 0; },
      20));
  rows.push_back(Reading(
      "getDistance", kOrdinary, "getDistance(war_red_hero, war_blue_hero)",
      [] {
        const Unit* a = FirstWarUnit(kRed);
        const Unit* b = FirstWarUnit(kBlue);
        if (a == nullptr || b == nullptr) return std::int64_t{-1};
        return static_cast<std::int64_t>(std::hypot(a->footX - b->footX, a->footY - b->footY));
      },
      20));
  rows.push_back(InBattle(Condition("isWhoDead", kOrdinary, "isWhoDead(war_red_hero)", 0, 20)));
  rows.push_back(InBattle(Condition("isWhoDead", kSoldiers, "isWhoDead(soldier)", 0)));
  Row whoNames = InBattle(Condition("isWhoDead", kNames, "isWhoDead(@names)", 0));
  whoNames.lists = ManyNames();
  rows.push_back(whoNames);
  rows.push_back(Reading(
      "isActive", kOrdinary, "isActive(war_red_hero)",
      [] {
        const Unit* hero = FirstWarUnit(kRed);
        return hero != nullptr && (hero->troop == nullptr || hero->troop->active) ? 1 : 0;
      },
      20));
  rows.push_back(Reading(
      "getLifePer", kOrdinary, "getLifePer(war_red_hero)",
      [] {
        const Unit* hero = FirstWarUnit(kRed);
        if (hero == nullptr || hero->maxHp == 0) return std::int64_t{0};
        return std::int64_t{hero->hp} * 100 / hero->maxHp;
      },
      20));
  rows.push_back(InBattle(Condition("countUnit", kOrdinary, "countUnit(war_red_hero)", 1, 20)));
  rows.push_back(
      Reading("countUnit", kSoldiers, "countUnit(soldier)", [] { return LivingOf("soldier"); }));
  Row countLong = InBattle(Condition("countUnit", kLong, "countUnit(@long)", 0));
  countLong.lists = LongName();
  rows.push_back(countLong);
  rows.push_back(InBattle(Condition("isRedAlive", kSide, "isRedAlive()", 1, 20)));
  rows.push_back(InBattle(Condition("isBlueAlive", kSide, "isBlueAlive()", 1, 20)));
  rows.push_back(Reading(
      "getRedCount", kOrdinary, "getRedCount()", [] { return WarSide(true)->unitCount; }, 20));
  rows.push_back(Reading(
      "getBlueCount", kOrdinary, "getBlueCount()", [] { return WarSide(false)->unitCount; }, 20));
  // Round a point, round a unit and in a box; far from every unit, each
  // living unit of the side is measured.
  rows.push_back(InBattle(Condition("isPostIn", kSide, "isPostIn(red, 0, 0, 100000)", 1, 5)));
  rows.push_back(InBattle(
      Condition("isPostIn", "a side, about a unit", "isPostIn(blue, war_red_hero, 100000)", 1, 5)));
  rows.push_back(InBattle(Condition("isPostIn", "a side, in a box",
                                    "isPostIn(red, -100000, -100000, 100000, 100000)", 1, 5)));
  rows.push_back(InBattle(
      Condition("isPostIn", "a side, none near", "isPostIn(red, -90000, -90000, 10)", 0, 5)));
  rows.push_back(InBattle(Condition("countSkill", kOrdinary, "countSkill(arrow)", 0, 20)));
  rows.push_back(Reading(
      "countPost", kSide, "countPost(red, soldier, -100000, -100000, 100000, 100000)",
      [] { return LivingNamed(true, "soldier"); }, 5));
  rows.push_back(InBattle(
      Condition("isSameArmy", kOrdinary, "isSameArmy(war_red_hero, war_blue_hero)", 0, 20)));
}

// A command's row in the battle, with the statements before it and its
// check.
Row Troops(std::string name, std::string scale, std::string statement, std::string before,
           std::function<std::string()> check, int repeat = 1) {
  Row row = InBattle(Command(std::move(name), std::move(scale), std::move(statement), repeat));
  row.before = std::move(before);
  row.check = [check](GameData&, EventRunner&) { return check(); };
  return row;
}

// The row for the hero's troop and for every soldier's.
void BothScales(std::vector<Row>& rows, const std::string& name, const std::string& arguments,
                const std::string& before, const char* what, std::function<bool(Troop&)> test) {
  for (const std::string definition : {kRed, "soldier"}) {
    auto with = [&](const std::string& text) {
      std::string out = text;
      for (std::size_t at = out.find("@d"); at != std::string::npos; at = out.find("@d"))
        out.replace(at, 2, definition);
      return out;
    };
    const bool hero = definition == kRed;
    rows.push_back(Troops(
        name, hero ? kOrdinary : kSoldiers, with(name + "(@d" + arguments + ")"), with(before),
        [definition, what, test] { return EveryTroop(definition, what, test); }, hero ? 20 : 1));
  }
}

bool EveryMember(const Troop& troop, const std::function<bool(const Unit&)>& test) {
  for (const Unit* unit : troop.members) {
    if (!unit->dead && !test(*unit)) return false;
  }
  return true;
}

void Orders(std::vector<Row>& rows) {
  rows.push_back(Troops(
      "minimap", kOrdinary, "minimap()", "minimap(off)",
      [] { return TheMiniMapWnd().IsOpen() ? "" : "the mini-map is closed"; }, 20));
  rows.push_back(
      Holding(InBattle(Command("resetTime", kOrdinary, "resetTime()", 20)), "getTime() == 0"));
  rows.push_back(
      Holding(InBattle(Command("setLimit", kOrdinary, "setLimit(300)", 20)), "getLimit() == 300"));
  const auto goal = [](Troop& troop) { return troop.goalX != Unset; };
  BothScales(rows, "moveTroop", ", 600, 400, 2", "freeTroop(@d)", "has no goal", goal);
  rows.push_back(Troops(
      "moveTroop", "a hero's troop to a unit", "moveTroop(war_red_hero, war_blue_hero)",
      "freeTroop(war_red_hero)",
      [] {
        return EveryTroop(kRed, "does not follow the other hero", [](Troop& t) {
          return t.goalUnit != nullptr && t.goalUnit == FirstWarUnit(kBlue);
        });
      },
      20));
  BothScales(rows, "smoveTroop", ", 500, 300, 4", "freeTroop(@d)", "has no goal", goal);
  BothScales(rows, "shiftTroop", ", 10, 10", "freeTroop(@d)", "has no goal", goal);
  BothScales(rows, "formTroop", ", 1", "formTroop(@d, 0)", "is not in ranks",
             [](Troop& troop) { return troop.formationMode == 1; });
  BothScales(rows, "freeTroop", "", "moveTroop(@d, 600, 400, 2)", "keeps its goal",
             [](Troop& troop) { return troop.goalX == Unset; });
  BothScales(rows, "activeTroop", "", "sleepTroop(@d)", "sleeps",
             [](Troop& troop) { return troop.active; });
  BothScales(rows, "unctrlTroop", "", "ctrlTroop(@d)", "can be commanded", [](Troop& troop) {
    return EveryMember(troop, [](const Unit& unit) { return unit.isUncontrollable; });
  });
  BothScales(rows, "speedTroop", ", 55", "speedTroop(@d, 60)", "is not at speed 55",
             [](Troop& troop) {
               return EveryMember(troop, [](const Unit& unit) { return unit.speed == 55; });
             });
  BothScales(rows, "aimTroop", ", 300, 300", "aimTroop(@d, -1, -1)", "aims nowhere",
             [](Troop& troop) {
               return EveryMember(troop, [](const Unit& unit) { return unit.firePointX != Unset; });
             });
  rows.push_back(Troops(
      "aimTroop", "a hero's troop at a unit", "aimTroop(war_red_hero, war_blue_hero)",
      "aimTroop(war_red_hero, -1, -1)",
      [] {
        return EveryTroop(kRed, "aims nowhere", [](Troop& troop) {
          return EveryMember(troop, [](const Unit& unit) { return unit.firePointX != Unset; });
        });
      },
      20));
  // Lists of names no unit has: each is looked up.
  Row moveNames = InBattle(Command("moveTroop", kNames, "moveTroop(@names, 600, 400, 2)"));
  moveNames.lists = ManyNames();
  rows.push_back(moveNames);
  // Forced arrows: the missiles stay in the air, the battle being still.
  Row skill =
      Holding(InBattle(Command("skillTroop", kOrdinary, "skillTroop(war_red_hero, arrow)", 5)),
              "countSkill(arrow) > 0");
  rows.push_back(skill);
  for (const char* mode : {"", ", troop"}) {
    Row all =
        Holding(InBattle(Command("skillTroop", std::string(kSoldiers) + (*mode ? ", by troop" : ""),
                                 std::string("skillTroop(soldier, arrow") + mode + ")")),
                "countSkill(arrow) > 0");
    rows.push_back(all);
  }
  rows.push_back(Troops(
      "openGoal", kOrdinary, "openGoal()", "closeGoal()",
      [] {
        // A war's map has no goal to open: the command leaves the battle as it is.
        return Flow().battleRunning ? "" : "the battle ended";
      },
      20));
}

// The troops put on the field go again after each run; the units they
// leave on the sides' lists stay (a battle keeps its fallen), so each run
// finds more of them.
void Arrivals(std::vector<Row>& rows) {
  Row one = Troops(
      "addTroop", "a troop of 1", "addTroop(war_trooper, 300, 300, 0, red)", "",
      [] { return LivingOf("war_trooper") > 0 ? "" : "no trooper on the field"; }, 10);
  one.after = "removeTroop(war_trooper)";
  one.grows = true;
  rows.push_back(one);
  Row removeOne = Troops("removeTroop", "a troop of 1", "removeTroop(war_trooper)",
                         "addTroop(war_trooper, 300, 300, 0, red)",
                         [] { return LivingOf("war_trooper") == 0 ? "" : "a trooper stands"; });
  removeOne.grows = true;
  rows.push_back(removeOne);
  Row big =
      Troops("addTroop", "a troop of 201", "addTroop(war_big_troop, 300, 300, 0, blue)", "",
             [] { return LivingOf("war_trooper") >= kBigTroop ? "" : "the big troop is missing"; });
  big.after = "removeTroop(war_big_troop)";
  big.grows = true;
  rows.push_back(big);
  Row removeBig = Troops("removeTroop", "a troop of 201", "removeTroop(war_big_troop)",
                         "addTroop(war_big_troop, 300, 300, 0, blue)", [] {
                           return LivingOf("war_big_troop") == 0 && LivingOf("war_trooper") == 0
                                      ? ""
                                      : "a unit of the big troop stands";
                         });
  removeBig.grows = true;
  rows.push_back(removeBig);
  Row names = InBattle(Command("removeTroop", kNames, "removeTroop(@names)"));
  names.lists = ManyNames();
  rows.push_back(names);
  // Retreats last but one: the troops start leaving the field.
  rows.push_back(Troops(
      "retreatTroop", kOrdinary, "retreatTroop(war_red_hero)", "",
      [] {
        const Unit* hero = FirstWarUnit(kRed);
        return hero != nullptr && hero->retreating ? "" : "the hero does not retreat";
      },
      20));
  rows.push_back(Troops("retreatTroop", kSoldiers, "retreatTroop(soldier)", "", [] {
    for (const Unit* unit : WarUnits("soldier")) {
      if (!unit->dead && unit->retreating) return std::string();
    }
    return std::string("no soldier retreats");
  }));
}

// The opening's commands, on the event stack as the opening runs them;
// each waits, so the event runs one. The title a run shows is dropped after
// it, as the strategy map's questions are.
void Opening(std::vector<Row>& rows) {
  auto opening = [](const char* name, std::function<std::string()> check) {
    Row row = Troops(name, kOrdinary, std::string(name) + "()", "", std::move(check));
    row.place = Row::Place::BattleStack;
    return row;
  };
  rows.push_back(
      opening("pb1", [] { return TheMiniMapWnd().IsOpen() ? "" : "the mini-map is closed"; }));
  rows.push_back(
      opening("pb2", [] { return Flow().Screen().IsDialogPending() ? "" : "no title shown"; }));
  rows.push_back(opening("pb3", [] { return Flow().battleRunning ? "" : "the battle ended"; }));
  rows.push_back(opening("pb4", [] { return Flow().battleRunning ? "" : "the battle ended"; }));
  // The opening's end does not wait: a wait after it holds the event, whose
  // end would switch the scene back to the strategy map's frame below it.
  Row end = opening("pb44", [] {
    // The opening ended: its counter starts; the battle had none left.
    const bool ended = Flow().openingCounter == 1;
    Flow().openingCounter = 0;
    return ended ? "" : "the opening did not end";
  });
  end.scale = "ordinary, a wait after it";
  end.statement = "pb44()\nwait(1)";
  // Each run ends an opening that has not ended.
  end.setUp = [] { Flow().openingCounter = 0; };
  rows.push_back(end);
}

}  // namespace

std::vector<Row> BattleRows() {
  std::vector<Row> rows;
  Conditions(rows);
  Orders(rows);
  Arrivals(rows);
  Opening(rows);
  Row win = Troops("win", kOrdinary, "win()", "",
                   [] { return Flow().battleRunning ? "the battle runs on" : ""; });
  // Each run wins a battle of its own, the same war declared again; each
  // war leaves its record with the powers (the territory fought over), so
  // each run finds a little more.
  win.again = true;
  win.grows = true;
  rows.push_back(win);
  return rows;
}

}  // namespace charge
