// The unwatched battle of a war: the armies on the ellipse round the field
// (the mend of an ellipse of no width), the defenders at the centre of a
// map without home points, and a seeded war fought to its result with the
// real combat, the same way twice, its losses written back.

#include "battle/ui/SimulatedFight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CombatFixture.h"
#include "SimulationLinks.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/sides/fight/SideQueries.h"
#include "battle/ui/BattleWnd.h"
#include "battle/units/Troop.h"
#include "core/Random.h"
#include "platform/sys/TextCodec.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace battletest {
namespace {

TEST(SimulatedFightPlacementTest, DirectionsAndEllipsePoints) {
  struct Case {
    IntPoint toward;
    std::int32_t direction;
  };
  // 0 up, 2 left, 4 down, 6 right (map y grows downward).
  for (const Case c :
       {Case{{0, -50}, 0}, Case{{-50, -50}, 1}, Case{{-50, 0}, 2}, Case{{-40, 40}, 3},
        Case{{0, 50}, 4}, Case{{50, 50}, 5}, Case{{50, 0}, 6}, Case{{50, -50}, 7}}) {
    EXPECT_EQ(SimulatedFight::DirectionToward({0, 0}, c.toward), c.direction)
        << c.toward.x << "," << c.toward.y;
  }
  struct Point {
    std::int32_t direction;
    IntPoint point;
  };
  // Radii 300 and 150 round (1000, 500). Rounding adds a half and cuts
  // toward zero, so the points above and left of the centre lie a pixel
  // nearer to it.
  for (const Point p : {Point{0, {1000, 351}}, Point{2, {701, 500}}, Point{4, {1000, 650}},
                        Point{6, {1300, 500}}, Point{7, {1212, 395}}}) {
    EXPECT_EQ(SimulatedFight::EllipsePoint({1000, 500}, 300, 150, p.direction), p.point)
        << p.direction;
  }
  // An ellipse of no width does not divide by 0: its points lie on the
  // vertical through the centre.
  for (const Point p : {Point{0, {10, 351}}, Point{4, {10, 650}}, Point{6, {10, 500}}}) {
    EXPECT_EQ(SimulatedFight::EllipsePoint({10, 500}, 0, 150, p.direction), p.point) << p.direction;
  }
}

class SimulatedFightTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    SetUnitLinks(&routed_);
    Define(R"(
skill slash30 {
  func = sword
  str = fix*30
  range = 30
}
class swordsman : fighter {
  skill = slash30
}
)");
    flow_.playMode = 1;
    flow_.battleRunning = false;
    fight_ = std::make_unique<SimulatedFight>(flow_, &stage_);
    fight_->SetRoute([this](BattleSimulation* simulation) { routed_.simulation = simulation; });
  }
  void TearDown() override {
    fight_.reset();
    CombatTest::TearDown();
  }

  // A territory of the power at the strategy-map point.
  SpotData& MakeSpot(const std::string& id, std::int32_t x, std::int32_t y, PowerData* power) {
    Define("spot " + id + " {\n  name = " + id + "\n  x = " + std::to_string(x) +
           "\n  y = " + std::to_string(y) + "\n}\n");
    SpotData& spot = *data_.GetOrCreateSpot(id);
    if (power != nullptr) power->territories.insert(id);
    return spot;
  }
  // A troop of swordsmen stationed in the territory: its leader.
  UnitData* Station(SpotData& spot, PowerData* power, std::int32_t size) {
    UnitData* leader = data_.CreateUnit("swordsman", power, false);
    leader->troopLeader = true;
    spot.members.insert(leader->id);
    for (std::int32_t i = 1; i < size; ++i) {
      UnitData* member = data_.CreateUnit("swordsman", power, false);
      leader->members.push_back(member->id);
      spot.members.insert(member->id);
    }
    return leader;
  }
  // The war on the spot by the armies (origin, leaders).
  void Prepare(SpotData& target,
               const std::vector<std::pair<SpotData*, std::vector<UnitData*>>>& armies) {
    flow_.battleSpot = &target;
    flow_.battleMapName = "nomap";
    flow_.defenderPower = target.GetPower();
    flow_.attackerPower = redPower_;
    flow_.armies.Clear();
    for (const auto& [origin, leaders] : armies) {
      flow_.armies.Add(origin);
      for (UnitData* leader : leaders) flow_.armies.AddLeader(origin, leader);
    }
  }
  // The units of the troops, dead or alive.
  static std::int32_t Fallen(const std::vector<UnitData*>& units) {
    std::int32_t fallen = 0;
    for (const UnitData* unit : units) fallen += unit->dead;
    return fallen;
  }

  SimulationLinks routed_;
  std::unique_ptr<SimulatedFight> fight_;
};

TEST_F(SimulatedFightTest, ArmiesStandOnTheEllipseOnTheirSideAndDefendersInTheMiddle) {
  SpotData& fort = MakeSpot("fort", 100, 100, bluePower_);
  SpotData& east = MakeSpot("east", 400, 100, redPower_);
  SpotData& north = MakeSpot("north", 100, -200, redPower_);
  UnitData* guard = Station(fort, bluePower_, 1);
  UnitData* fromEast = Station(east, redPower_, 2);
  UnitData* fromNorth = Station(north, redPower_, 1);
  Prepare(fort, {{&east, {fromEast}}, {&north, {fromNorth}}});
  fight_->BuildBattle(true);

  // The missing map is an empty 60 × 60 one in grid mode.
  const IntRect& field = flow_.fieldRect;
  const IntPoint centre{(field.left + field.right) / 2, (field.top + field.bottom) / 2};
  const std::int32_t rx = static_cast<std::int32_t>(0.75 * (field.right - field.left) / 2 + 0.5);
  const std::int32_t ry = static_cast<std::int32_t>(0.75 * (field.bottom - field.top) / 2 + 0.5);
  ASSERT_GT(rx, 0);
  ASSERT_EQ(fight_->attackerGroups.size(), 2u);
  const auto near = [](const Troop* troop, IntPoint point) {
    const Unit* leader = troop->GetLeader();
    return std::hypot(leader->footX - point.x, leader->footY - point.y) < 64;
  };
  EXPECT_TRUE(near(fight_->attackerGroups[0].second[0], {centre.x + rx, centre.y}));
  EXPECT_TRUE(near(fight_->attackerGroups[1].second[0], {centre.x, centre.y - ry}));
  ASSERT_EQ(fight_->defenderTroops.size(), 1u);
  EXPECT_TRUE(near(fight_->defenderTroops[0], centre));
  EXPECT_EQ(fight_->defenderLeaders, std::vector<UnitData*>{guard});
  EXPECT_EQ(fight_->Attacker()->units.size(), 3u);
  EXPECT_EQ(fight_->Simulation().StepsLeft(), 5000);
  EXPECT_EQ(routed_.simulation, &fight_->Simulation());
  fight_->Reset();
  EXPECT_EQ(routed_.simulation, nullptr);
  EXPECT_TRUE(fight_->Defender()->units.empty());
}

TEST_F(SimulatedFightTest, ASeededWarEndsTheSameWayTwiceWithItsResultApplied) {
  struct Outcome {
    std::int32_t result = 0;
    std::int64_t steps = 0;
    bool fortLost = false;
    std::vector<std::int32_t> fallen;
    bool operator==(const Outcome&) const = default;
  };
  auto war = [&](const std::string& tag, std::uint32_t seed) {
    SpotData& fort = MakeSpot("fort" + tag, 100, 100, bluePower_);
    SpotData& camp = MakeSpot("camp" + tag, 400, 100, redPower_);
    // Blue keeps a territory, so that losing the fort does not end it.
    Station(MakeSpot("keep" + tag, 100, 400, bluePower_), bluePower_, 1);
    UnitData* guard = Station(fort, bluePower_, 2);
    std::vector<UnitData*> army{Station(camp, redPower_, 3), Station(camp, redPower_, 3)};
    std::vector<UnitData*> units = guard->GetTroop();
    for (UnitData* leader : army) {
      for (UnitData* unit : leader->GetTroop()) units.push_back(unit);
    }
    Prepare(fort, {{&camp, army}});
    SeedRand(seed);
    fight_->Start(true);
    EXPECT_FALSE(fight_->IsRunning());
    EXPECT_TRUE(fight_->Defender()->units.empty());
    EXPECT_EQ(routed_.simulation, nullptr);
    Outcome outcome;
    outcome.result = fight_->LastResult();
    outcome.steps = fight_->Simulation().StepsRun();
    outcome.fortLost = bluePower_->territories.count(fort.id) == 0;
    for (const UnitData* unit : units) outcome.fallen.push_back(unit->dead ? 1 : 0);
    return outcome;
  };
  const Outcome first = war("1", 7);
  // Six swordsmen against two: the fort's commander gives it up and the war
  // is resolved for the attacker.
  EXPECT_EQ(first.result, BattleSimulation::kAttackerWon);
  EXPECT_TRUE(first.fortLost);
  EXPECT_GT(first.steps, 0);
  EXPECT_EQ(first, war("2", 7));
}

// The game's own battle sides stand empty during an unwatched battle: the
// conditions a war's battle events test (isAllDead and the like) ask the
// simulation's commanders while it runs, and its hold on a beaten side's
// end counts as the reinforcement still pending.
TEST_F(SimulatedFightTest, BattleConditionsAskTheUnwatchedCommandersWhileTheyFight) {
  SideQueries queries(flow_, red_.get(), blue_.get(), nullptr);
  queries.SetUnwatched(fight_.get());
  SpotData& fort = MakeSpot("fort", 100, 100, bluePower_);
  SpotData& camp = MakeSpot("camp", 400, 100, redPower_);
  Station(fort, bluePower_, 2);
  UnitData* army = Station(camp, redPower_, 3);
  Prepare(fort, {{&camp, {army}}});
  fight_->BuildBattle(true);
  ASSERT_TRUE(fight_->Simulation().IsRunning());
  EXPECT_FALSE(queries.IsSideDefeated(2));
  EXPECT_FALSE(queries.IsSideDefeated(4));
  EXPECT_EQ(queries.SideUnitCount(2), 2);
  EXPECT_EQ(queries.LivingUnits(4).size(), 3u);
  const auto found = queries.FindUnitByDefinition("swordsman");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(queries.PendingReinforcements(), 0);

  for (Unit* unit : fight_->Defender()->units) unit->Vanish();
  EXPECT_TRUE(queries.IsSideDefeated(2));
  EXPECT_TRUE(queries.LivingUnits(2).empty());
  EXPECT_FALSE(queries.IsSideDefeated(4));
  // A break skill's hold, as the units' links pass it on.
  ASSERT_NE(routed_.simulation, nullptr);
  routed_.simulation->Hold(30);
  EXPECT_EQ(queries.PendingReinforcements(), 30);

  // Once it is over the game's sides answer again (blue's is empty here).
  fight_->Reset();
  EXPECT_EQ(queries.PendingReinforcements(), 0);
  EXPECT_EQ(queries.SideOf(2), blue_.get());
  EXPECT_TRUE(queries.IsSideDefeated(2));
}

TEST_F(SimulatedFightTest, TheWindowShowsTheBattleAndStepsItAFrameAtATime) {
  BattleWnd window;
  window.Setup();
  window.Attach(&manager_.window, nullptr);
  fight_->SetWindow(&window);
  SpotData& fort = MakeSpot("fort", 100, 100, bluePower_);
  SpotData& camp = MakeSpot("camp", 400, 100, redPower_);
  Station(MakeSpot("keep", 100, 400, bluePower_), bluePower_, 1);
  // Even forces, so that the battle outlasts its first frame.
  Station(fort, bluePower_, 3);
  Station(fort, bluePower_, 3);
  Prepare(fort, {{&camp, {Station(camp, redPower_, 3), Station(camp, redPower_, 3)}}});
  fight_->Start(true);
  // The window flies in with the full count of steps and runs nothing
  // meanwhile.
  EXPECT_TRUE(fight_->IsRunning());
  EXPECT_TRUE(window.IsOpen());
  EXPECT_EQ(platform::Cp932ToUtf8(window.titleLine), "fortの戦い （残り 5000ターン）");
  std::int32_t frames = 0;
  while (window.IsFading() && frames < 50) {
    window.Act();
    ++frames;
  }
  EXPECT_EQ(fight_->Simulation().StepsRun(), 0);
  // Then up to 500 steps a frame until a side has won.
  window.Act();
  EXPECT_EQ(fight_->Simulation().StepsLeft(), 4500);
  EXPECT_EQ(platform::Cp932ToUtf8(window.titleLine), "fortの戦い （残り 4500ターン）");
  for (frames = 0; fight_->IsRunning() && frames < 20; ++frames) window.Act();
  EXPECT_FALSE(fight_->IsRunning());
  EXPECT_NE(fight_->LastResult(), BattleSimulation::kGoOn);
  // It closes with its fly-out.
  EXPECT_FALSE(window.IsOpen(true));
  fight_->SetWindow(nullptr);
  // The window is the test's, not the task list's.
  manager_.task.RemoveTask(&window, false);
}

}  // namespace
}  // namespace battletest
