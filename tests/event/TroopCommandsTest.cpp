// The battle troop commands: the battle clock's limit, the troops of a
// definition each addressed once, the point and facing rules, the forms of
// the move commands, the troops an event puts on the field and the records
// it makes for them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "WorldCommandFixture.h"
#include "core/Unset.h"
#include "event/ScriptErrors.h"
#include "event/StatementBudget.h"
#include "event/services/StageServices.h"
#include "event/services/TroopOrders.h"
#include "script/GameData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

// Two troops: "knight" has two units in troop 0 and one in troop 1,
// "archer" one unit without a troop and a dead one in troop 1.
class FakeTroops : public TroopOrders {
 public:
  FakeTroops() {
    units = {
        {UnitAt(0), TroopAt(0), false, {10, 20}, 2, {0, 0, 33, 41}},
        {UnitAt(1), TroopAt(0), false, {30, 20}, 2, {0, 0, 30, 30}},
        {UnitAt(2), TroopAt(1), false, {50, 60}, 6, {40, 40, 71, 81}},
    };
    archers = {
        {UnitAt(3), nullptr, false, {5, 5}, 0, {}},
        {UnitAt(4), TroopAt(1), true, {6, 6}, 0, {}},
    };
  }
  std::vector<TroopUnit> UnitsOf(const std::string& definition, bool livingOnly) const override {
    const std::vector<TroopUnit>& all = definition == "knight"   ? units
                                        : definition == "archer" ? archers
                                                                 : none;
    std::vector<TroopUnit> found;
    for (const TroopUnit& unit : all) {
      if (!(livingOnly && unit.dead)) found.push_back(unit);
    }
    return found;
  }
  void AddTroop(UnitData& leader, std::int32_t side, IntPoint point, double angle) override {
    Call("add " + leader.id + " side " + std::to_string(side) + " at " + Point(point) + " " +
         Angle(angle));
  }
  void Vanish(Unit& unit) override { Call("vanish " + Name(&unit)); }
  void UseSkill(Unit& unit, const std::string& skill) override {
    Call("skill " + Name(&unit) + " " + skill);
  }
  void EraseMembers(Troop& troop) override { Call("erase " + Name(&troop)); }
  void SetGoalPoint(Troop& troop, IntPoint point) override {
    Call("goal " + Name(&troop) + " " + Point(point));
  }
  void MoveInFormation(Troop& troop, IntPoint point, double angle) override {
    Call("form-move " + Name(&troop) + " " + Point(point) + " " + Angle(angle));
  }
  void SetGoal(Troop& troop, Unit& target, double angle) override {
    Call("follow " + Name(&troop) + " " + Name(&target) + " " + Angle(angle));
  }
  void MoveTo(Troop& troop, IntPoint point, double angle) override {
    Call("move " + Name(&troop) + " " + Point(point) + " " + Angle(angle));
  }
  void SetOrderMode(Troop& troop, std::int32_t mode) override {
    Call("mode " + Name(&troop) + " " + std::to_string(mode));
  }
  void SetFormationMode(Troop& troop, std::int32_t mode) override {
    Call("formation " + Name(&troop) + " " + std::to_string(mode));
  }
  std::optional<IntPoint> Anchor(const Troop& troop) const override {
    if (&troop == TroopAt(0)) return IntPoint{100, 200};
    return std::nullopt;
  }
  double FormationAngle(const Troop&) const override { return 3.0; }
  void Halt(Troop& troop) override { Call("halt " + Name(&troop)); }
  void PopWaypoints(Troop& troop) override { Call("pop " + Name(&troop)); }
  void SetActive(Troop& troop, bool active) override {
    Call(std::string(active ? "wake " : "sleep ") + Name(&troop));
  }
  void SetNoControl(Troop& troop, bool on) override {
    Call(std::string(on ? "unctrl " : "ctrl ") + Name(&troop));
  }
  void Retreat(Troop& troop) override { Call("retreat " + Name(&troop)); }
  void SetSpeed(Troop& troop, std::int32_t speed) override {
    Call("speed " + Name(&troop) + " " + std::to_string(speed));
  }
  void UseSkill(Troop& troop, const std::string& skill) override {
    Call("troop-skill " + Name(&troop) + " " + skill);
  }
  void SetDestination(Troop& troop, std::optional<IntPoint> point) override {
    Call("aim " + Name(&troop) + " " + (point ? Point(*point) : std::string("none")));
  }
  void ClearPlayerSelection() override { Call("unselect"); }

  std::vector<TroopUnit> units, archers, none;
  std::vector<std::string> calls;

 private:
  // Stand-ins for battle objects: addresses in a buffer, never used as
  // objects.
  Unit* UnitAt(int i) const { return reinterpret_cast<Unit*>(&storage_[i]); }
  Troop* TroopAt(int i) const { return reinterpret_cast<Troop*>(&storage_[10 + i]); }
  std::string Name(const void* p) const {
    const auto* c = static_cast<const char*>(p);
    const std::ptrdiff_t i = c - storage_.data();
    return i >= 10 ? "T" + std::to_string(i - 10) : "U" + std::to_string(i);
  }
  static std::string Point(IntPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  // The angle in eighths of a turn.
  static std::string Angle(double angle) {
    return std::to_string(static_cast<int>(angle / (kPi / 4) + 0.5));
  }
  void Call(const std::string& call) { calls.push_back(call); }
  mutable std::array<char, 20> storage_{};
};

class FakeStage : public StageServices {
 public:
  bool IsQuarterView() const override { return quarter; }
  void OpenMiniMap() override { calls.push_back("minimap"); }
  void CloseMiniMap() override { calls.push_back("minimap off"); }
  void SetGoalOpen(bool open) override { calls.push_back(open ? "goal open" : "goal closed"); }
  bool quarter = false;
  std::vector<std::string> calls;
};

class TroopCommandsTest : public WorldCommandTest {
 protected:
  void SetUp() override {
    WorldCommandTest::SetUp();
    BuildWorld(R"(
unit bandit {
  class = soldier
  member = soldier, soldier
}
)");
    runner.SetTroopOrders(&troops);
    runner.SetStageServices(&stage);
    runner.SetBattleQueries(&battle);
    runner.playMode = 2;
  }
  void TearDown() override {
    runner.SetTroopOrders(nullptr);
    runner.SetStageServices(nullptr);
    WorldCommandTest::TearDown();
  }
  // The troop calls of the statements run in the battle.
  std::vector<std::string> Orders(const std::string& statements) {
    troops.calls.clear();
    EXPECT_EQ(RunInBattle(statements), "") << statements;
    return troops.calls;
  }
  // The statements run as an event in the current play mode.
  std::string RunInBattle(const std::string& statements) { return Run(statements); }
  using Calls = std::vector<std::string>;
  FakeTroops troops;
  FakeStage stage;
};

TEST_F(TroopCommandsTest, TheLimitIsReplacedOrAddedToAndNeverBelowZero) {
  const struct {
    const char* statement;
    std::int32_t before, after;
  } cases[] = {
      {"setLimit(300)", 500, 300},
      {"addLimit(-1000)", 500, 0},
      {"addLimit(200)", 500, 700},
      {"setLimit(300)", 1000500, 500 + 300},
      {"setLimit(x, 300)", 500, 300},
      {"setLimit(-50)", 500, 0},
      {"addLimit(5)", 2147483647, 2147483647},
  };
  for (const auto& c : cases) {
    battle.remaining = c.before;
    EXPECT_EQ(RunInBattle(c.statement), "") << c.statement;
    EXPECT_EQ(battle.remaining, c.after) << c.statement << " from " << c.before;
  }
  battle.frames = 77;
  EXPECT_EQ(RunInBattle("resetTime()"), "");
  EXPECT_EQ(battle.frames, 0);
}

TEST_F(TroopCommandsTest, EachTroopOfADefinitionIsAddressedOnce) {
  // Two living knights share troop 0; the third leads troop 1.
  EXPECT_EQ(
      Orders("retreatTroop(knight) activeTroop(knight) speedTroop(knight, 40)"),
      (Calls{"retreat T0", "retreat T1", "wake T0", "wake T1", "speed T0 40", "speed T1 40"}));
  // A living unit without a troop is passed over; the dead one's troop too.
  EXPECT_EQ(Orders("sleepTroop(archer) unctrlTroop(archer) ctrlTroop(nobody)"), Calls{});
  EXPECT_EQ(Orders("haltTroop(knight)"),
            (Calls{"halt T0", "goal T0 " + std::to_string(Unset) + "," + std::to_string(Unset),
                   "mode T0 0", "halt T1",
                   "goal T1 " + std::to_string(Unset) + "," + std::to_string(Unset), "mode T1 0"}));
  troops.units.resize(1);
  EXPECT_EQ(Orders("stopTroop(knight) freeTroop(knight)"),
            (Calls{"pop T0", "goal T0 " + std::to_string(Unset) + "," + std::to_string(Unset),
                   "mode T0 0", "goal T0 " + std::to_string(Unset) + "," + std::to_string(Unset),
                   "mode T0 0"}));
}

TEST_F(TroopCommandsTest, TheTroopsOfADefinitionAreChargedByItsUnitsNotTheirPairs) {
  // Units each in a troop of its own: each unit is charged a few units
  // (looked at, its troop told apart from those found), never one for each
  // troop found before it.
  std::vector<char> objects(8000);
  auto work = [&](const std::string& statement, std::size_t count) {
    troops.units.clear();
    for (std::size_t i = 0; i < count; ++i) {
      troops.units.push_back({reinterpret_cast<::Unit*>(&objects[i]),
                              reinterpret_cast<::Troop*>(&objects[4000 + i]),
                              false,
                              {0, 0},
                              0,
                              {}});
    }
    EXPECT_EQ(RunInBattle(statement), "") << statement;
    return runner.statementBudget.WorkDone();
  };
  for (const char* statement :
       {"speedTroop(knight, 40)", "removeTroop(knight)", "skillTroop(knight, slash, troop)"}) {
    const std::int64_t some = work(statement, 1000);
    const std::int64_t more = work(statement, 2000);
    EXPECT_GT(more - some, 1000) << statement;
    EXPECT_LT(more - some, 40 * 1000) << statement;
  }
}

TEST_F(TroopCommandsTest, PointsAndFacingsBecomeTheStages) {
  troops.units.resize(1);
  // The stage is the map shifted by 100; facing 2 stays 2 in the flat view.
  EXPECT_EQ(Orders("moveTroop(knight, 300, 200, 2)"),
            (Calls{"goal T0 400,300", "form-move T0 400,300 2", "mode T0 0"}));
  // One step further round in the quarter view; facing 7 comes round to 0.
  stage.quarter = true;
  EXPECT_EQ(Orders("moveTroopFix(knight, 300, 200, 7)"),
            (Calls{"goal T0 400,300", "form-move T0 400,300 0", "mode T0 1"}));
  stage.quarter = false;
  // On the strategy map (the unwatched battle's grid) points stay as given.
  runner.playMode = 1;
  EXPECT_EQ(Orders("smoveTroop(knight, 300, 200, 4)"), (Calls{"move T0 300,200 4", "mode T0 0"}));
}

TEST_F(TroopCommandsTest, TheFormsOfTheMoveCommands) {
  troops.units.resize(1);
  // An unset coordinate keeps the goal but sends nobody.
  data.SetVar("unset", Unset, true);
  EXPECT_EQ(Orders("moveTroop(knight, unset, 50, 0)"),
            (Calls{"goal T0 " + std::to_string(Unset) + ",50", "mode T0 0"}));
  // Two arguments: the troop follows the first living unit of the target,
  // facing as the knight through which it was found (2).
  troops.units.push_back({troops.units[0].unit, nullptr, false, {0, 0}, 0, {}});
  EXPECT_EQ(Orders("moveTroop(knight, knight)"), (Calls{"follow T0 U0 2", "mode T0 0"}));
  // smoveTroop goes once to the target, turned toward it from the knight.
  EXPECT_EQ(Orders("smoveTroopFix(knight, knight)"), (Calls{"move T0 10,20 4", "mode T0 1"}));
  EXPECT_EQ(Orders("moveTroop(knight, nobody)"), Calls{});
  EXPECT_EQ(RunInBattle("moveTroop(knight, 1, 2)"), "movetroop" + ScriptErrorText::ArgumentCount());
  EXPECT_EQ(RunInBattle("smoveTroop(knight)"), "smovetroop" + ScriptErrorText::ArgumentCount());
}

TEST_F(TroopCommandsTest, ShiftsFormationsAndAim) {
  // From the first living member at (100, 200) of troop 0, keeping the
  // troop's facing (3.0 radians, near 4 eighths) or turning to the offset;
  // troop 1 has no living member to shift from.
  EXPECT_EQ(Orders("shiftTroop(knight, 10, -20)"), (Calls{"move T0 110,180 4"}));
  EXPECT_EQ(Orders("shiftTroop(knight, 10, 0, on)"), (Calls{"move T0 110,200 6"}));
  // Distance 100 at 90 degrees: left, x rounded as trunc(-100 + 0.5).
  EXPECT_EQ(Orders("shiftTroop2(knight, 100, 90, on)"), (Calls{"move T0 1,200 2"}));
  EXPECT_EQ(Orders("formTroop(knight, 2) formTroop(knight, 3)"),
            (Calls{"formation T0 2", "formation T1 2"}));
  // -1 clears the destination; a target's sprite centre, halves floored.
  EXPECT_EQ(Orders("aimTroop(knight, -1, 5)"), (Calls{"aim T0 none", "aim T1 none"}));
  troops.units.resize(1);
  EXPECT_EQ(Orders("aimTroop(knight, 40, 50)"), (Calls{"aim T0 140,150"}));
  EXPECT_EQ(Orders("aimTroop(knight, knight)"), (Calls{"aim T0 16,20"}));
}

TEST_F(TroopCommandsTest, ControlSkillsAndRemoval) {
  runner.battleRunning = true;
  EXPECT_EQ(Orders("unctrlTroop()"), Calls{"unselect"});
  EXPECT_EQ(Orders("unctrlTroop(knight) ctrlTroop(knight)"),
            (Calls{"unselect", "unctrl T0", "unctrl T1", "ctrl T0", "ctrl T1"}));
  // Skills: every listed unit; the dead only with dead_ok; per troop.
  EXPECT_EQ(Orders("skillTroop(archer, fire)"), Calls{"skill U3 fire"});
  EXPECT_EQ(Orders("skillTroop(archer, fire, dead_ok)"), (Calls{"skill U3 fire", "skill U4 fire"}));
  EXPECT_EQ(Orders("skillTroop(knight, fire, all)"),
            (Calls{"troop-skill T0 fire", "troop-skill T1 fire"}));
  runner.playMode = 1;
  EXPECT_EQ(Orders("skillTroop(knight, fire)"), Calls{});
  runner.playMode = 2;
  // eraseTroop: the living; removeTroop: every unit vanishes first.
  EXPECT_EQ(Orders("eraseTroop(archer)"), Calls{"vanish U3"});
  EXPECT_EQ(Orders("removeTroop(archer)"), (Calls{"vanish U3", "vanish U4", "erase T1"}));
  EXPECT_EQ(Orders("eraseTroop(knight)"), (Calls{"erase T0", "erase T1"}));
}

TEST_F(TroopCommandsTest, AddTroopReusesNamedRecordsAndMakesGenericOnes) {
  runner.defendingSide = 2;
  runner.attackingSide = 1;
  EXPECT_EQ(Orders("addTroop(king, 0, 0, 0, blue)"), Calls{"add king side 2 at 100,100 0"});
  EXPECT_TRUE(runner.temporaryUnits.empty());
  // A generic definition makes a new record each time, members included,
  // all of them kept for the battle's end.
  const std::size_t before = data.units.size();
  EXPECT_EQ(Orders("addTroop(bandit, 10, 0, 4, red) addTroop(bandit, 10, 0, 4, on)"),
            (Calls{"add bandit side 1 at 110,100 4", "add bandit+1 side 2 at 110,100 4"}));
  EXPECT_EQ(data.units.size(), before + 6);
  ASSERT_EQ(runner.temporaryUnits.size(), 6u);
  EXPECT_EQ(runner.temporaryUnits[0]->id, "bandit");
  EXPECT_TRUE(runner.temporaryUnits[0]->troopLeader);
  EXPECT_EQ(runner.temporaryUnits[3]->id, "bandit+1");
}

TEST_F(TroopCommandsTest, TheMiniMapAndTheGoal) {
  EXPECT_EQ(RunInBattle("minimap() minimap(off) minimap(on) openGoal() closeGoal()"), "");
  EXPECT_EQ(stage.calls, (Calls{"minimap", "minimap off", "minimap", "goal open", "goal closed"}));
}

}  // namespace
}  // namespace eventtest
