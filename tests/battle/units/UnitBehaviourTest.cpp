// A unit's per-frame behaviour: the pacing of its decisions, the target
// search, chasing and contact, poison, and a seeded battle that repeats.

#include <algorithm>
#include <cmath>

#include "BattleFixture.h"
#include "battle/units/UnitGeometry.h"
#include "core/Random.h"
#include "world/ContextSettings.h"

namespace battletest {
namespace {

class UnitBehaviourTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(40, 30);
  }

  // The frames (from 1) on which the unit took a decision tick.
  std::vector<std::int32_t> DecisionFrames(Unit& unit, std::int32_t frames) {
    std::vector<std::int32_t> ticks;
    for (std::int32_t frame = 1; frame <= frames; ++frame) {
      const std::size_t before = combat_.skillTicks.size();
      unit.Act();
      if (combat_.skillTicks.size() != before) ticks.push_back(frame);
    }
    return ticks;
  }
};

TEST_F(UnitBehaviourTest, SpeedPacesTheDecisionTicks) {
  Unit* unit = Place(*red_, redPower_, "fighter", 300, 300);
  ASSERT_EQ(unit->speed, 100);
  const std::vector<std::int32_t> ticks = DecisionFrames(*unit, 400);
  ASSERT_GE(ticks.size(), 3u);
  // The meters start full: the first decision comes on the first frame;
  // then every 3500 / 100 frames with a random delay of up to a tenth.
  EXPECT_EQ(ticks.front(), 1);
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i] - ticks[i - 1], 36);
    EXPECT_LE(ticks[i] - ticks[i - 1], 39);
  }
  Unit* idle = Place(*red_, redPower_, "fighter", 500, 300);
  idle->speed = 0;
  idle->decisionMeter = 0;
  EXPECT_TRUE(DecisionFrames(*idle, 400).empty());
}

TEST_F(UnitBehaviourTest, BeforeTheBattleRunsUnitsOnlyWalk) {
  flow_.battleRunning = false;
  Unit* unit = Place(*red_, redPower_, "fighter", 300, 300);
  unit->MoveTo(340, 300, false, false);
  EXPECT_TRUE(DecisionFrames(*unit, 100).empty());
  EXPECT_FALSE(unit->HasRoute());
  EXPECT_EQ(unit->animCounter, 0);
}

TEST_F(UnitBehaviourTest, PoisonTakesATenthOfTheMaximumButNeverKills) {
  Unit* unit = Place(*red_, redPower_, "fighter", 300, 300);
  unit->statusGauge[Status::Poison] = -1;
  for (int i = 0; i < 15; ++i) {
    unit->searchTimer = UnitSearchBdr;
    unit->FindTargets();
  }
  EXPECT_EQ(unit->hp, 0);
  EXPECT_FALSE(unit->dead);
  EXPECT_EQ(unit->lifeBar.segments, 0);
  // With no maximum there is nothing to take and nothing divides by it.
  unit->maxHp = 0;
  unit->hp = 7;
  unit->searchTimer = UnitSearchBdr;
  unit->FindTargets();
  EXPECT_EQ(unit->hp, 7);
  EXPECT_EQ(unit->lifeBar.segments, 20);
}

TEST_F(UnitBehaviourTest, TheSearchFindsTheNearestEnemyAndStealthHides) {
  Unit* seeker = Place(*red_, redPower_, "fighter", 300, 300);
  Unit* near = Place(*blue_, bluePower_, "fighter", 400, 300);
  Unit* far = Place(*blue_, bluePower_, "fighter", 600, 300);
  seeker->searchTimer = UnitSearchBdr;
  seeker->FindTargets();
  EXPECT_EQ(seeker->chaseTarget, near);
  EXPECT_DOUBLE_EQ(seeker->nearestDistance, 100.0);
  EXPECT_EQ(seeker->hitCount, 1);  // an enemy came within range
  near->stealth = 100;
  seeker->searchTimer = UnitSearchBdr;
  seeker->FindTargets();
  EXPECT_EQ(seeker->chaseTarget, far);
  // Between searches only the touching enemy is looked at.
  seeker->FindTargets();
  EXPECT_EQ(seeker->chaseTarget, far);
}

TEST_F(UnitBehaviourTest, AWakeRangeKeepsTheUnitStillUntilAnEnemyComesNear) {
  Define("class sleeper {\n super = fighter\n wake_range = 150\n}\n");
  Unit* sleeper = Place(*red_, redPower_, "sleeper", 300, 300);
  Unit* enemy = Place(*blue_, bluePower_, "fighter", 500, 300);
  enemy->move = 0;
  red_->mode = 3;  // charge: the unit chases on its own
  RunFrames(120);
  EXPECT_EQ(sleeper->MapPoint(), (IntPoint{300, 300}));
  EXPECT_EQ(sleeper->wakeRange, 150);
  enemy->move = 100;
  blue_->mode = 3;
  RunFrames(400);
  EXPECT_EQ(sleeper->wakeRange, 0);
  EXPECT_NE(sleeper->MapPoint(), (IntPoint{300, 300}));
}

TEST_F(UnitBehaviourTest, ChargingSidesMeetAndTouch) {
  Unit* a = Place(*red_, redPower_, "fighter", 200, 400);
  Unit* b = Place(*blue_, bluePower_, "fighter", 900, 400);
  red_->mode = 3;
  blue_->mode = 3;
  const double start = units::DistanceBetween(a->MapPoint(), b->MapPoint());
  std::int32_t frame = 0;
  while (a->contactEnemy == nullptr && frame < 1500) {
    manager_.task.RunTasks();
    ++frame;
  }
  EXPECT_EQ(a->contactEnemy, b);
  EXPECT_LT(units::DistanceBetween(a->MapPoint(), b->MapPoint()), start / 4);
  EXPECT_GT(a->animCounter, 0);
}

TEST_F(UnitBehaviourTest, AFreeMoverStaysOrWandersAShortWay) {
  Define("class wanderer {\n super = fighter\n free_move = 25\n}\n");
  Unit* unit = Place(*red_, redPower_, "wanderer", 600, 400);
  std::int32_t stays = 0;
  std::int32_t walks = 0;
  for (int i = 0; i < 200; ++i) {
    unit->route.clear();
    unit->nearestDistance = 1000;
    unit->ChaseTarget(true, false);
    if (unit->route.empty()) {
      ++stays;
      continue;
    }
    ++walks;
    const double way = units::DistanceBetween(unit->MapPoint(), unit->route.back());
    EXPECT_GE(way, 10.0);
    EXPECT_LE(way, 25.0);
  }
  EXPECT_GT(stays, 60);
  EXPECT_GT(walks, 60);
}

// The map points of every unit after a seeded battle of some frames.
std::vector<IntPoint> SeededBattle(BattleTest& test, Person& red, Person& blue) {
  (void)test;
  std::vector<IntPoint> points;
  for (Person* side : {&red, &blue}) {
    for (const Unit* unit : side->units) points.push_back(unit->MapPoint());
  }
  return points;
}

TEST_F(UnitBehaviourTest, ASeededBattleRepeats) {
  auto run = [&] {
    red_->ReleaseUnits();
    blue_->ReleaseUnits();
    manager_.task.ClearTasks();
    LoadMap(40, 30);
    SeedRand(7);
    Troop* left = MakeTroop(*red_, redPower_, {"fighter", "fighter", "archer", "fighter"});
    Troop* right = MakeTroop(*blue_, bluePower_, {"fighter", "archer", "fighter"});
    left->ArrangeFormation(200, 500, 3 * kHalfPi);
    right->ArrangeFormation(1000, 450, kHalfPi);
    red_->mode = blue_->mode = 3;
    RunFrames(300);
    return SeededBattle(*this, *red_, *blue_);
  };
  const std::vector<IntPoint> first = run();
  const std::vector<IntPoint> second = run();
  EXPECT_EQ(first, second);
  ASSERT_EQ(first.size(), 7u);
  // They walked toward each other.
  EXPECT_GT(first[0].x, 200);
  EXPECT_LT(first[4].x, 1000);
}

}  // namespace
}  // namespace battletest
