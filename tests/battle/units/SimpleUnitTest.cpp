// The units of the simulated battle: whole 32-pixel cells of the battle
// model's grid, short knock-backs dropped, the fast battle's halved hit
// points, and the grid's breakable objects.

#include <cstdint>
#include <cstdlib>

#include "BattleFixture.h"
#include "battle/units/Deployment.h"
#include "battle/units/SimpleUnit.h"
#include "battle/units/StaticUnit.h"
#include "world/ContextSettings.h"

namespace battletest {
namespace {

class SimpleUnitTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(20, 20, {}, {}, true);
  }

  SimpleUnit* Make(Person& side, PowerData* power, std::int32_t column, std::int32_t row) {
    auto* troop = new Troop(&side);
    auto* unit = new SimpleUnit(troop, &manager_.window, Record("fighter", power), power, &side);
    troop->AddUnit(unit);
    unit->PlaceAt(column * 32 + 16, row * 32 + 16, 4, 0);
    return unit;
  }

  class TileLinks : public RecordingLinks {
   public:
    void FreeTilesAround(Unit&) override { ++freed; }
    int freed = 0;
  };
};

TEST_F(SimpleUnitTest, StepsAreWholeCellsOfTheGrid) {
  SimpleUnit* unit = Make(*red_, redPower_, 2, 2);
  EXPECT_TRUE(unit->isSimple);
  EXPECT_EQ(model_->GridOccupant(2, 2), unit);
  unit->route = {{10 * 32 + 16, 2 * 32 + 16}};
  for (int i = 0; i < 400 && unit->HasRoute(); ++i) unit->Act();
  EXPECT_FALSE(unit->HasRoute());
  EXPECT_EQ(unit->footX % 32, 16);
  EXPECT_EQ(unit->footY, 2 * 32 + 16);
  EXPECT_GE(unit->footX, 9 * 32 + 16);
  EXPECT_EQ(model_->GridOccupant(unit->footX / 32, 2), unit);
  EXPECT_EQ(model_->GridOccupant(2, 2), nullptr);
  // An occupied cell in the way is stepped around diagonally.
  Make(*red_, redPower_, unit->footX / 32 + 1, 2);
  unit->blockedTries = 5;
  unit->facing = 6;
  const IntPoint step = unit->StepToward(unit->footX + 200, 2 * 32 + 16);
  EXPECT_EQ(step.x, 32);
  EXPECT_EQ(std::abs(step.y), 32);
}

TEST_F(SimpleUnitTest, AShortKnockBackIsDroppedAtOnce) {
  SimpleUnit* unit = Make(*red_, redPower_, 5, 5);
  unit->knockDistance = 16;
  unit->Act();
  EXPECT_EQ(unit->knockDistance, 0);
  EXPECT_EQ(unit->MapPoint(), (IntPoint{5 * 32 + 16, 5 * 32 + 16}));
  unit->knockDistance = 80;
  unit->knockAngle = 3 * kHalfPi;  // toward the right
  unit->knockSpeed = 4.0;
  unit->Act();
  EXPECT_EQ(unit->MapPoint(), (IntPoint{6 * 32 + 16, 5 * 32 + 16}));
  EXPECT_EQ(unit->knockDistance, 16);
}

// A script's speedTroop may set any 32-bit speed: the meters it feeds stay
// within their range frame after frame instead of wrapping round (a full
// meter is spent on a decision, which starts it again a little below 0).
TEST_F(SimpleUnitTest, MetersStayInRangeAtAnySpeed) {
  SimpleUnit* slow = Make(*red_, redPower_, 4, 4);
  slow->speed = INT32_MIN;
  SimpleUnit* fast = Make(*red_, redPower_, 8, 8);
  fast->speed = INT32_MAX;
  for (int frame = 0; frame < 4; ++frame) {
    slow->Act();
    fast->Act();
    EXPECT_EQ(slow->decisionMeter, INT32_MIN / 2) << frame;
    EXPECT_EQ(slow->actionMeter, INT32_MIN / 2) << frame;
    EXPECT_GE(fast->decisionMeter, -UnitActionBdr / 10) << frame;
    EXPECT_GE(fast->actionMeter, 0) << frame;
  }
}

TEST_F(SimpleUnitTest, TheFastBattleHalvesHitPoints) {
  BattleFast = true;
  SimpleUnit* unit = Make(*red_, redPower_, 3, 3);
  EXPECT_EQ(unit->hp, 50);
  EXPECT_EQ(unit->maxHp, 50);
}

TEST_F(SimpleUnitTest, NamedPointsOfTheGridMakeSimpleUnits) {
  LoadMap(20, 20, {}, {{4, 4, 2, "fighter"}}, true);
  const std::vector<Unit*>& placed = PlaceNamedPointUnits(stage_, *blue_, *red_, 0);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_NE(dynamic_cast<SimpleUnit*>(placed[0]), nullptr);
  EXPECT_EQ(model_->GridOccupant(4, 4), placed[0]);
}

TEST_F(SimpleUnitTest, TheGridsObjectsBreakAndFreeTheirTiles) {
  TileLinks links;
  SetUnitLinks(&links);
  Define("skill ram {\n func = sword\n afterhit = shoot\n afterdeath = cut*2\n}\n");
  MapObjectRecord record;
  record.definition.name = "wall";
  record.definition.width = record.definition.height = 32;
  record.hp = 10;
  record.side = blue_.get();
  auto* wall = new SimpleStaticUnit(&manager_.window, 8 * 32 + 16, 8 * 32 + 16, record);
  model_->AddObject(wall);
  EXPECT_TRUE(wall->isSimple);
  EXPECT_TRUE(wall->isStatic);
  SkillData* ram = data_.GetSkill("ram");
  EXPECT_FALSE(wall->TakeDamage(5, nullptr, ram, nullptr));
  EXPECT_TRUE(wall->TakeDamage(5, nullptr, ram, nullptr));
  EXPECT_EQ(combat_.launches, (std::vector<std::string>{"shoot shoot", "shoot cut"}));
  EXPECT_EQ(links.freed, 1);
  EXPECT_EQ(model_->GridOccupant(8, 8), nullptr);
  SetUnitLinks(&links_);
}

}  // namespace
}  // namespace battletest
