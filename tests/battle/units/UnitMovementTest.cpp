// A unit's walking plans (speed by terrain, climbs, the plan limit), its
// lunges, routes and facing.

#include <algorithm>
#include <cmath>

#include "BattleFixture.h"
#include "battle/units/UnitGeometry.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

class UnitMovementTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Grass with a strip of mud, road and swamp at row 5 and a hill.
    LoadMap(20, 20, {{2, 5, "m"}, {4, 5, "r"}, {6, 5, "s"}, {8, 5, "h"}});
  }

  Unit* Fighter(std::int32_t x, std::int32_t y) { return Place(*red_, redPower_, "fighter", x, y); }

  // The farthest a slide's plan takes the sprite from its start.
  static double Reach(const Unit& unit, IntPoint from) {
    double reach = 0;
    for (std::int32_t i = 0; i < unit.planLength; ++i)
      reach = std::max(reach, units::DistanceBetween(unit.planPoints[i], from));
    return reach;
  }
};

TEST_F(UnitMovementTest, WalkingSpeedIsTheTerrainRatingTimesTheMoveAbility) {
  Unit* unit = Fighter(100, 100);
  // Rating 5 and move 100: one pixel a frame.
  ASSERT_TRUE(unit->BeginMove({100, 100}, {110, 100}));
  EXPECT_EQ(unit->planLength, 10);
  EXPECT_EQ(unit->planPoints[0], (IntPoint{101, 100}));
  EXPECT_EQ(unit->planPoints[9], (IntPoint{110, 100}));
  // Move 3: the slowest walk, half a pixel a frame.
  unit->move = 3;
  ASSERT_TRUE(unit->BeginMove({100, 100}, {110, 100}));
  EXPECT_EQ(unit->planLength, 20);
  // A long way at the slowest walk stops at the plan's limit.
  ASSERT_TRUE(unit->BeginMove({100, 100}, {3100, 100}));
  EXPECT_EQ(unit->planLength, Unit::kWalkPlanMax);
  // Move 0 never takes a step, even with a route.
  unit->move = 0;
  unit->planStep = Unset;
  unit->route = {{200, 100}};
  unit->StepAlongRoute();
  EXPECT_FALSE(unit->IsPlanRunning());
}

TEST_F(UnitMovementTest, TerrainRatingsDecideWhetherAndHowTheUnitWalks) {
  Unit* unit = Fighter(2 * 32 + 16, 5 * 32 + 16);  // on mud, rated 0
  EXPECT_EQ(unit->GetTerrainRating(), 0);
  EXPECT_FALSE(unit->BeginMove(unit->MapPoint(), {200, 200}));
  Unit* runner = Fighter(4 * 32 + 16, 5 * 32 + 16);  // on road, rated 8
  runner->runUp = 0;
  ASSERT_TRUE(runner->BeginMove(runner->MapPoint(), {200, 200}));
  ASSERT_TRUE(runner->BeginMove(runner->MapPoint(), {200, 200}));
  EXPECT_EQ(runner->runUp, 2);
  Unit* wader = Fighter(6 * 32 + 16, 5 * 32 + 16);  // swamp is rated 3
  wader->runUp = 5;
  ASSERT_TRUE(wader->BeginMove(wader->MapPoint(), {200, 200}));
  EXPECT_EQ(wader->runUp, 0);
}

TEST_F(UnitMovementTest, ClimbingAHillTakesExtraSteps) {
  Unit* unit = Fighter(7 * 32 + 16, 5 * 32 + 16);
  // Onto the hill (altitude 300): 300 / (0.75 x 1) steps for a short way.
  ASSERT_TRUE(unit->BeginMove(unit->MapPoint(), {8 * 32 + 16, 5 * 32 + 16}));
  EXPECT_EQ(unit->planLength, 300);
  EXPECT_EQ(unit->planAltitudes[unit->planLength - 1], 300);
  EXPECT_EQ(unit->planAltitudes[149], 150);
}

TEST_F(UnitMovementTest, SlidesReachAtMostOneAndAHalfRadiiForSwordsAndTwoForCharges) {
  Unit* unit = Fighter(300, 300);
  SkillData* cut = data_.GetSkill("cut");
  SkillData* lance = data_.GetSkill("lance");
  SkillData* shoot = data_.GetSkill("shoot");
  const IntPoint from{300, 300};
  const std::int32_t r = unit->radius;
  struct Case {
    SkillData* skill;
    std::int32_t distance;
    double strength;
    double reach;
  } cases[] = {{cut, 100, 1.0, r + r / 2.0},
               {lance, 100, 1.0, 2.0 * r},
               {cut, 40, 0.5, 20},
               {cut, 100, 2.0, 2.0 * (r + r / 2)},
               {shoot, 100, 1.0, 100}};
  for (const Case& c : cases) {
    unit->BeginSlide(from, {300 + c.distance, 300}, c.strength, c.skill, nullptr);
    EXPECT_NEAR(Reach(*unit, from), c.reach, 1.0) << c.skill->name << " " << c.strength;
    // The way back retraces the way out and ends at the start.
    EXPECT_EQ(unit->planPoints[unit->planLength - 1], from);
    EXPECT_EQ(unit->planPoints[1], unit->planPoints[unit->planLength - 2]);
  }
  // A lunge of no reach does not divide: it takes the shortest plan.
  unit->BeginSlide(from, from, 1.0, cut, nullptr);
  EXPECT_EQ(unit->planLength, 2);
  EXPECT_EQ(unit->planPoints[0], from);
}

TEST_F(UnitMovementTest, AFollowUpSkillIsLaunchedAtTheSlidesTurningPoint) {
  Unit* unit = Fighter(300, 300);
  unit->BeginSlide({300, 300}, {400, 300}, 1.0, data_.GetSkill("cut"), data_.GetSkill("shoot"));
  const std::int32_t half = unit->planLength / 2;
  for (std::int32_t i = 0; i < half; ++i) EXPECT_TRUE(unit->AdvancePlan());
  EXPECT_TRUE(combat_.launches.empty());
  EXPECT_TRUE(unit->AdvancePlan());
  EXPECT_EQ(combat_.launches, std::vector<std::string>{"launch shoot"});
  while (unit->AdvancePlan()) {
  }
  // Only the sprite lunged: the unit stands where it stood.
  EXPECT_EQ(unit->MapPoint(), (IntPoint{300, 300}));
  EXPECT_EQ(unit->FootPoint(), (IntPoint{300, 300}));
  EXPECT_FALSE(unit->IsPlanRunning());
}

TEST_F(UnitMovementTest, ARouteIsWalkedToItsEndAndTheUnitFacesItsTroop) {
  Unit* unit = Fighter(100, 300);
  unit->troop->facing = 0;  // the troop faces up
  unit->MoveTo(300, 300, false, false);
  EXPECT_EQ(unit->facing, 6);  // toward the right
  for (int i = 0; i < 400 && unit->HasRoute(); ++i) unit->Act();
  EXPECT_FALSE(unit->HasRoute());
  EXPECT_LE(units::DistanceBetween(unit->MapPoint(), {300, 300}), 4.0);
  EXPECT_EQ(unit->facing, 0);
}

TEST_F(UnitMovementTest, AMoveToTheFootPointKeepsTheFacing) {
  Unit* unit = Fighter(100, 300);
  unit->facing = 3;
  unit->MoveTo(100, 300, false, false);
  EXPECT_EQ(unit->facing, 3);
}

TEST_F(UnitMovementTest, TheRemainingRouteIsMeasuredThroughEveryFourthWaypoint) {
  Unit* unit = Fighter(0, 0);
  unit->route = {{10, 0}, {20, 0}, {30, 0}};
  EXPECT_EQ(unit->GetRouteLength({0, 0}), 30);
  unit->route = {{0, 100}, {0, 0}, {0, 100}, {0, 10}, {0, 20}, {0, 30}, {0, 40}, {0, 50}, {0, 60}};
  // 0 -> (0, 10) -> (0, 50) -> (0, 60).
  EXPECT_EQ(unit->GetRouteLength({0, 0}), 60);
  unit->route.clear();
  EXPECT_EQ(unit->GetRouteLength({0, 0}), 0);
}

TEST_F(UnitMovementTest, SteeringSlidesAroundAUnitInTheWay) {
  Unit* walker = Fighter(100, 300);
  // An enemy standing still in the way, two radii ahead.
  Unit* block = Place(*blue_, bluePower_, "fighter", 100 + 2 * walker->radius + 8, 300);
  block->move = 0;
  block->stealth = 100;  // the walker does not turn on it
  walker->MoveTo(300, 300, false, false);
  for (int i = 0; i < 1000 && walker->HasRoute(); ++i) walker->Act();
  EXPECT_FALSE(walker->HasRoute());
  EXPECT_LE(units::DistanceBetween(walker->MapPoint(), {300, 300}), 4.0);
}

TEST_F(UnitMovementTest, AKnockBackTowardAWallHalvesItsStepButUsesUpTheDistance) {
  LoadMap(20, 20, {{10, 9, "w"}, {10, 10, "w"}, {10, 11, "w"}});
  Unit* unit = Fighter(10 * 32 - 50, 10 * 32 + 16);
  unit->knockDistance = 60;
  unit->knockAngle = 3 * kHalfPi;  // toward the right
  unit->knockSpeed = 4.0;
  std::int32_t frames = 0;
  while (unit->knockDistance != 0 && frames < 100) {
    unit->KnockStep();
    ++frames;
  }
  EXPECT_EQ(unit->knockDistance, 0);
  EXPECT_LE(unit->MapPoint().x, 10 * 32);
}

}  // namespace
}  // namespace battletest
