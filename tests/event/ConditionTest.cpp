// The condition functions over a small world, the answers of the services
// that later subsystems fill ("nothing there"), and the errors.

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "FakeWorld.h"
#include "core/loop/Options.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/expr/ConditionFunctions.h"
#include "event/services/WorldRecordQueries.h"
#include "script/vars/TurnSource.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

// Evaluates condition functions one at a time against a small, fully known world and compares the
// numbers they return. Eval wraps a condition in an if of a freshly loaded event and evaluates
// that branch's condition without starting the event. BuildWorld must come first where a test
// needs records: it loads definitions, creates spots, powers and units, fills the fakes for turn,
// map and battle, and attaches them to the runner, which TearDown undoes. A test that skips
// BuildWorld sees the answers given without those services. The current turn is fixed at 2, so
// results that depend on it stay the same.
class FixedTurn : public TurnSource {
 public:
  std::int32_t CurrentTurn() const override { return 2; }
};

class ConditionTest : public EventTest {
 protected:
  // The value of a condition written as in a script.
  std::int32_t Eval(const std::string& condition) {
    // The counter gives each condition an event name of its own, so the block looked up below is
    // the one just loaded and not one from an earlier row.
    const std::string name = "probe" + std::to_string(++probes_);
    Load("event " + name + " {\n  if (" + condition + ") {\n  }\n}\n");
    const ScriptList block = runner.EventBlock(name);
    auto* branch = block.empty() ? nullptr : dynamic_cast<const ScriptIF*>(block[0].get());
    // A condition that does not parse to an if is reported as a failure without ending the test,
    // so the remaining rows of a table still run.
    if (branch == nullptr) {
      ADD_FAILURE() << "no condition parsed from " << condition;
      return Unset;
    }
    return runner.Evaluator().Value(*branch->condition);
  }

  // The world's records are built from definitions as a new game builds
  // them (spots with their troops, then powers); the rest of the state a
  // game would have reached is set on the records.
  void BuildWorld() {
    data.SetTurnSource(&turnSource);
    data.SetScenarioName("frontier");
    data.difficulty = 2;
    // A percentage on a power's income: countGain(altea) is 30 × 400 / 100 = 120, while
    // countGain(castle) stays at the plain 30.
    data.gain_per = 400;
    runner.playMode = 1;
    // The definitions are chosen for contrast: altea and gald hold land, while fallen has a master
    // but no territory and so counts as neither alive nor a power in countPower(). Alnos serves
    // under lisette, shion under rou, and kyle alone is marked with arbeit. Values left out add
    // nothing to a force, so altea's 70 is the castle's value alone.
    Load(R"(
class soldier {
}
unit lisette {
  class = soldier
  talent = on
  money = 50
  member = alnos, soldier
}
unit alnos {
  class = soldier
  talent = on
}
unit varkas {
  class = soldier
  talent = on
  value = 10
}
unit dux {
  class = soldier
}
unit rou {
  class = soldier
  talent = on
  member = shion
}
unit shion {
  class = soldier
  talent = on
}
unit kyle {
  class = soldier
  arbeit = fix
}
spot castle {
  gain = 30
  value = 70
  member = lisette, soldier
}
spot fort {
  value = 40
  member = varkas
}
spot village {
}
power altea {
  master = lisette
  member = castle
  money = 300
}
power gald {
  master = varkas
  member = fort, village
}
power fallen {
  master = dux
  event = on
}
)");
    // The records below are built from the definitions, so the script has to be loaded before this
    // point.
    data.InitRecordTables();
    SpotData* castle = data.GetOrCreateSpot("castle");
    SpotData* fort = data.GetOrCreateSpot("fort");
    SpotData* village = data.GetOrCreateSpot("village");
    PowerData* altea = data.GetOrCreatePower("altea");
    PowerData* gald = data.GetOrCreatePower("gald");
    PowerData* fallen = data.GetOrCreatePower("fallen");
    data.SetPlayerPower(altea);

    // Rou and kyle are in no spot's member list, so they are created by hand and placed as
    // roamers. They stand in different spots, which lets inRoamSpot tell them apart.
    UnitData* rou = data.CreateUnit("rou", nullptr, true);
    rou->roamingSpot = "castle";
    UnitData* kyle = data.CreateUnit("kyle", nullptr, true);
    kyle->roamingSpot = "village";
    // Equal to the current turn 2, so isDone(lisette) holds; alnos has no such mark and answers 0.
    data.FindUnit("lisette")->actedTurn = 2;
    // Later than the current turn 2, so isEnable(alnos) is still 0.
    data.FindUnit("alnos")->enableTurn = 5;

    // A chain from castle over fort to village: neighbours answer 1 to isNext, but castle and
    // village, two steps apart, answer 0 to both isNext and isJoin.
    map.roads = {{castle, fort}, {fort, village}};
    map.owners = {{castle, altea}, {fort, gald}, {village, gald}};

    // The computer's turn belongs to gald, so isComTurn() and isComTurn(gald) are 1 while
    // isComTurn(altea) and isPlayerTurn() are 0.
    turn.gameClear = turn.newTurn = turn.playerEnd = turn.comTurn = true;
    turn.current = gald;

    // Each entry gives name, side, dead, x, y, life, full life and active. Varkas at (100, 100)
    // and bandit+2 at (130, 140) are 30 and 40 apart, hence the distance 50. Life 50 of 200 gives
    // 25 percent, and 10 of 30 is cut to 33. The two bandits share a base name, one dead and one
    // living: isDead(bandit) is 0, isWhoDead(bandit) is 1 and countUnit(bandit) is 1.
    battle.units = {{"varkas", 2, false, 100, 100, 50, 200, true},
                    {"bandit+1", 2, true, 0, 0, 0, 10, true},
                    {"bandit+2", 2, false, 130, 140, 10, 10, false},
                    {"alnos", 1, false, 400, 500, 10, 30, true}};
    // The isInterval rows fit an argument cut to whole tens with its sign dropped: 15 acts as 10
    // and divides 40, -35 acts as 30 and does not, and 5 or 9 below zero is cut to 0, which
    // answers 0 like a plain 0.
    battle.frames = 40;
    battle.remaining = 300;
    battle.skills = {{"fire", 3}};
    // Fallen has no unit in the list above; as a sender it still counts as present in inBattle.
    battle.senders = {fallen};
    battle.warSpot = "castle";
    battle.dungeon = "ruins_d";
    // The floor being fought on, kept apart from the cleared floor 3 set further down:
    // isDungeon(ruins_d, 2) reads this one, getClearFloor the other.
    battle.floor = 2;
    runner.attackingSide = 2;
    runner.defendingSide = 1;
    runner.attackerPower = gald;
    runner.defenderPower = altea;

    // The number behind the plus is ignored in comparisons: soldier finds two entries here, and
    // archer+9 matches the plain archer.
    runner.locals.Replace("party", {"soldier+1", "soldier+2", "archer"});
    // Paired with hero+5 below: eqVar takes the two as equal because only their numbers differ.
    runner.SetLocalVar("one", "hero+3");
    runner.SetLocalVar("nine", "archer+9");  // conditions cannot write a "+" in a name
    runner.SetLocalVar("five", "hero+5");
    data.SetVar("@evtend_done", 1, true);
    data.SetVarString("@battleattack", "gald", true);
    data.SetVar("@dun_ruins_d", 3, true);
    // War and league are both set between the same two powers, so that isWar and isLeague can each
    // answer 1 in one world; fallen has neither and gives the zeros.
    data.SetPairVar("altea", "gald", "war", 1);
    data.SetLeague(altea, gald, 10);

    // The services are attached only here, so a test that never calls BuildWorld runs without
    // them.
    runner.SetRecordQueries(&records);
    runner.SetTurnQueries(&turn);
    runner.SetMapQueries(&map);
    runner.SetBattleQueries(&battle);
  }

  void TearDown() override {
    // The fakes are members of this class and are destroyed before the base class's part, so the
    // runner and the data must let go of them first.
    runner.SetRecordQueries(nullptr);
    runner.SetTurnQueries(nullptr);
    runner.SetMapQueries(nullptr);
    runner.SetBattleQueries(nullptr);
    data.SetTurnSource(nullptr);
    EventTest::TearDown();
  }

  FixedTurn turnSource;
  WorldRecordQueries records;
  FakeTurn turn;
  FakeMap map;
  FakeBattle battle;

 private:
  std::int32_t probes_ = 0;
};

struct Case {
  const char* condition;
  std::int32_t value;
};

TEST_F(ConditionTest, EveryFunctionOverASmallWorld) {
  BuildWorld();
  // Some rows pin less obvious rules. getTurn() is one more than the stored turn 2. isPostIn(red,
  // varkas, 60) finds bandit+2 at distance 50, but radius 40 finds nobody, so varkas does not
  // count as being near himself. The dead bandit+1 at (0, 0) is not found by the area reaching to
  // (35, 45). A unit that is not in the battle is at distance 2147483647, so a test for nearness
  // fails. ptest(castle, soldier) is 2, matching the soldier in lisette's list and the one in the
  // castle's own.
  const Case cases[] = {{"isGameClear()", 1},
                        {"isPeace()", 0},
                        {"isNPM()", 0},
                        {"isWatching()", 0},
                        {"isWorld()", 1},
                        {"isMap()", 0},
                        {"isEvent()", 0},
                        {"yet(done)", 0},
                        {"yet(todo)", 1},
                        {"rand() < 100", 1},
                        {"isNewTurn()", 1},
                        {"isWorldMusicStop()", 1},
                        {"isPlayerTurn()", 0},
                        {"isPlayerEnd()", 1},
                        {"isScenario(frontier)", 1},
                        {"isScenario(other)", 0},
                        {"isComTurn()", 1},
                        {"isComTurn(altea)", 0},
                        {"isComTurn(gald)", 1},
                        {"isSelect()", 0},
                        {"istoWorld()", 0},
                        {"isPlayer(altea)", 1},
                        {"isPlayer(gald)", 0},
                        {"isPlayer(lisette)", 0},
                        {"isNpc(gald, varkas)", 1},
                        {"isNpc(gald, altea)", 0},
                        {"isAlive(altea, lisette)", 1},
                        {"isAlive(fallen)", 0},
                        {"isAlive(nobody)", 0},
                        {"isMaster(lisette)", 1},
                        {"isMaster(alnos)", 0},
                        {"isRoamer(rou)", 1},
                        {"isRoamer(alnos)", 0},
                        {"isEnemy(lisette, varkas)", 1},
                        {"isEnemy(lisette, alnos)", 0},
                        {"isEnemy(rou, kyle)", 1},
                        {"isEnemy(rou, shion)", 0},
                        {"isEnemy(castle, fort)", 1},
                        {"isEnemy(fort, village)", 0},
                        {"isLeader(lisette)", 1},
                        {"isLeader(alnos)", 0},
                        {"isLeader(rou)", 0},
                        {"isVassal(alnos)", 1},
                        {"isVassal(alnos, lisette)", 1},
                        {"isVassal(alnos, rou)", 0},
                        {"isRoamLeader(rou)", 1},
                        {"isRoamLeader(lisette)", 0},
                        {"isTalent(lisette)", 1},
                        {"isTalent(varkas)", 1},
                        {"isTalent(kyle)", 0},
                        {"isEnable(lisette)", 1},
                        {"isEnable(alnos)", 0},
                        {"isSameArmy(varkas, bandit)", 1},
                        {"isSameArmy(varkas, alnos)", 0},
                        {"isSameArmy(varkas, ghost)", 0},
                        {"isArbeit(kyle)", 1},
                        {"isArbeit(rou)", 0},
                        {"isDone(lisette)", 1},
                        {"isDone(alnos)", 0},
                        {"isFriend(lisette, alnos)", 1},
                        {"isFriend(rou, shion)", 1},
                        {"isFriend(rou, kyle)", 0},
                        {"isFriend(castle, fort)", 0},
                        {"getTurn()", 3},
                        {"countSpot(altea)", 1},
                        {"countSpot(gald)", 2},
                        {"countForce(altea)", 70},
                        {"countForce(gald)", 51},  // 40 and varkas 10 × 1.1 + 0.5
                        {"countGain(altea)", 120},
                        {"countGain(castle)", 30},
                        {"countMoney(altea)", 300},
                        {"countMoney(lisette)", 50},
                        {"getMode()", 2},
                        {"countPower()", 2},
                        {"inPower(altea, castle, lisette, soldier)", 1},
                        {"inPower(altea, fort)", 0},
                        {"inPower(fallen)", 0},
                        {"inSpot(castle, alnos, soldier)", 1},
                        {"inSpot(castle, varkas)", 0},
                        {"inBattle(varkas, gald, fallen)", 1},
                        {"inBattle()", 0},
                        {"inBattle(kyle)", 0},
                        {"inRoamSpot(castle, rou, alnos)", 1},
                        {"inRoamSpot(castle, kyle)", 0},
                        {"inRoamSpot(village, kyle)", 1},
                        {"isJoin(altea, gald)", 1},
                        {"isJoin(castle, village)", 0},
                        {"isJoin(castle, fort)", 1},
                        {"isWar(altea, gald)", 1},
                        {"isWar(altea, fallen)", 0},
                        {"isLeague(altea, gald)", 1},
                        {"isLeague(altea, fallen)", 0},
                        {"isInvade(gald)", 1},
                        {"isInvade(altea)", 0},
                        {"isDungeon()", 1},
                        {"isDungeon(ruins_d, 2)", 1},
                        {"isDungeon(ruins_d, 3)", 0},
                        {"isDungeon(cave)", 0},
                        {"getClearFloor(ruins_d)", 3},
                        {"isNext(castle, fort)", 1},
                        {"isNext(castle, village)", 0},
                        {"isNowSpot(castle)", 1},
                        {"isNowSpot(fort)", 0},
                        {"countVar(@party)", 3},
                        {"count(party)", 3},
                        {"inVar(@party, soldier, @nine)", 1},
                        {"has(party, knight)", 0},
                        {"conVar(party, soldier)", 2},
                        {"amount(party, @one)", 0},
                        {"reckon(party, archer)", 1},
                        {"eqVar(one, @five)", 1},
                        {"equal(one, knight)", 0},
                        {"isDead(bandit)", 0},
                        {"isDead(ghost)", 1},
                        {"isDead()", 0},
                        {"isAllDead(varkas)", 0},
                        {"isAllDead()", 0},
                        {"getTime()", 40},
                        {"getLimit()", 300},
                        {"isInterval(10)", 1},
                        {"isInterval(15)", 1},
                        {"isInterval(30)", 0},
                        {"isInterval(0)", 0},
                        {"isInterval(-5)", 0},
                        {"isInterval(-9)", 0},
                        {"isInterval(-10)", 1},
                        {"isInterval(-15)", 1},
                        {"isInterval(-35)", 0},
                        {"getDistance(varkas, bandit)", 50},
                        {"getDistance(varkas, 0, 0)", 0},
                        {"getDistance(ghost, varkas)", 2147483647},
                        {"getDistance(varkas, ghost)", 2147483647},
                        {"isWhoDead(bandit)", 1},
                        {"isAnyDead(varkas)", 0},
                        {"isAnyDead()", 1},
                        {"isActive(varkas)", 1},
                        {"isActive(bandit)", 0},
                        {"getLifePer(varkas)", 25},
                        {"getLife(alnos)", 33},
                        {"countUnit(bandit)", 1},
                        {"isRedAlive()", 1},
                        {"isBlueAlive()", 1},
                        {"getRedCount()", 2},
                        {"getBlueCount()", 1},
                        {"isPostIn(red, alnos, 50)", 0},
                        {"isPostIn(red, varkas, 60)", 1},
                        {"isPostIn(red, varkas, 40)", 0},
                        {"isPostIn(blue, 300, 400, 5)", 0},
                        {"isPostIn(blue, 400, 500, 1)", 1},
                        {"isPostIn(red, 0, 0, 35, 45)", 0},
                        {"isPostIn(red, 90, 90, 110, 110)", 1},
                        {"countSkill(fire)", 3},
                        {"countSkill(ice)", 0},
                        {"countPost(red, bandit, 0, 0, 200, 200)", 1},
                        {"ptest(castle, soldier)", 2},
                        {"ptest()", 0}};
  // The trace names the condition in a failure message, and EXPECT lets the rows after a wrong one
  // run as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(Eval(c.condition), c.value);
  }
}

TEST_F(ConditionTest, EveryNameOfTheTableIsCovered) {
  // Only the size is compared, so a function added to the table shows up here as a reminder to
  // give it a row above.
  EXPECT_EQ(ConditionFunctionTable().size(), 80u);
}

TEST_F(ConditionTest, BattleSideTestsCountPendingReinforcements) {
  BuildWorld();
  // The units stay in the battle's list; the side's defeat alone turns the answers for varkas, who
  // is on side 2.
  battle.defeatedSides = {2};
  EXPECT_EQ(Eval("isRedAlive()"), 0);
  EXPECT_EQ(Eval("isAllDead(varkas)"), 1);
  // With one reinforcement still to come the same defeated side counts as alive again. The fake is
  // read at each evaluation, so the change needs no new world.
  battle.pending = 1;
  EXPECT_EQ(Eval("isRedAlive()"), 1);
  EXPECT_EQ(Eval("isAllDead(varkas)"), 0);
}

TEST_F(ConditionTest, PointsAreTurnedIntoStageCoordinatesInABattle) {
  BuildWorld();
  // Set after BuildWorld, which puts the mode at 1, where points are taken as written.
  runner.playMode = 2;
  // The nearest living red unit to the written point is varkas at (100, 100), far outside a radius
  // of 1, so the 1 can only come from the converted point.
  EXPECT_EQ(Eval("isPostIn(red, 0, 0, 1)"), 1);
  EXPECT_EQ(Eval("isPostIn(red, -10, -10, 10, 10)"), 1);
}

TEST_F(ConditionTest, WithoutTheLaterSubsystemsEveryAnswerIsNothingThere) {
  // Bare records without definitions, so the names are known and the answers below come from the
  // absent world state, not from names that cannot be found.
  AddPower("altea");
  AddUnit("lisette");
  AddSpot("castle");
  AddSpot("fort");
  // Nothing there does not always mean 0: a unit without a power is a roamer, one missing from the
  // battle counts as dead, and distance and time limit take the largest 32-bit value, so
  // comparisons such as "less than" stay false.
  const Case cases[] = {{"isGameClear()", 0},
                        {"isNewTurn()", 0},
                        {"isComTurn()", 0},
                        {"isAlive(altea)", 0},
                        {"isMaster(lisette)", 0},
                        {"isRoamer(lisette)", 1},
                        {"countPower()", 0},
                        {"countSpot(altea)", 0},
                        {"isJoin(castle, fort)", 0},
                        {"isNext(castle, fort)", 0},
                        {"inBattle(lisette)", 0},
                        {"isDead(lisette)", 1},
                        {"isAnyDead(lisette)", 0},
                        {"countUnit(lisette)", 0},
                        {"getDistance(lisette, lisette)", 2147483647},
                        {"getLimit()", 2147483647},
                        {"getTime()", 0},
                        {"isRedAlive()", 0},
                        {"isDungeon()", 0},
                        {"isNowSpot(castle)", 0},
                        {"getLifePer(lisette)", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(Eval(c.condition), c.value);
  }
}

TEST_F(ConditionTest, AnUnknownNameIsZeroOutsideDebugModeAndAnErrorInIt) {
  EXPECT_EQ(Eval("noSuchTest(a)"), 0);
  // Eval loads the condition again under a new event name, so the second attempt shares nothing
  // with the first but its text.
  DebugMode = true;
  try {
    Eval("noSuchTest(a)");
    FAIL() << "no error in debug mode";
  } catch (const GameException& e) {
    EXPECT_EQ(std::string(e.what()), "nosuchtest" + ScriptErrorText::WrongName());
  }
}

TEST_F(ConditionTest, ArgumentFaultsNameTheFunction) {
  // The four rows are a number where a name is due, one argument where two are needed, a word
  // where a number is due, and no argument at all. Messages start with the function's name in
  // lower case, and a wrong count uses a text of its own for conditions.
  const std::pair<const char*, std::string> cases[] = {
      {"isMaster(5)", "ismaster" + ScriptErrorText::ArgumentKind()},
      {"isEnemy(a)", "isenemy" + ScriptErrorText::ConditionArgumentCount()},
      {"isInterval(x)", "isinterval" + ScriptErrorText::ArgumentKind()},
      {"yet()", "yet" + ScriptErrorText::ConditionArgumentCount()}};
  for (const auto& [condition, message] : cases) {
    SCOPED_TRACE(condition);
    try {
      Eval(condition);
      // Reached only when nothing was thrown; the failure is noted without leaving the loop, so
      // the other rows are still tried.
      ADD_FAILURE() << "no error";
    } catch (const GameException& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
}  // namespace eventtest
