// What the event runtime and the battle field read of the battle sides.

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/sides/SideQueries.h"

namespace battletest {
namespace {

class SideQueriesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(30, 30);
  }
};

TEST_F(SideQueriesTest, UnitsAndSidesAsTheScriptConditionsSeeThem) {
  SideQueries queries(flow_, red_.get(), blue_.get(), nullptr);
  Troop* troop = MakeTroop(*blue_, bluePower_, {"blueking", "fighter"});
  troop->ArrangeFormation(400, 300, 0);
  Unit* king = troop->members[0];
  const auto found = queries.FindUnitByDefinition("blueking");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->name, king->data->id);
  EXPECT_EQ(found->side, 2);
  EXPECT_EQ(found->x, king->footX);
  EXPECT_EQ(found->maxHp, king->maxHp);
  EXPECT_TRUE(found->active);
  EXPECT_EQ(queries.LivingUnits(2).size(), 2u);
  EXPECT_EQ(queries.SideUnitCount(2), 2);
  EXPECT_FALSE(queries.IsSideDefeated(2));
  EXPECT_TRUE(queries.IsSideDefeated(1));  // nobody on red's side
  EXPECT_TRUE(queries.IsSideDefeated(4));  // no such side in this battle
  EXPECT_FALSE(queries.IsAnyUnitBusy(2));
  king->MoveTo(600, 300, false, false);
  EXPECT_TRUE(queries.IsAnyUnitBusy(2));
  king->Vanish();
  EXPECT_EQ(queries.LivingUnits(2).size(), 1u);
  EXPECT_TRUE(queries.FindUnitByDefinition("blueking")->dead);
  EXPECT_EQ(queries.FindUnitsByDefinition("blueking", true).size(), 0u);
  // The battle field's view of the battle.
  EXPECT_TRUE(queries.IsBattleRunning());
  EXPECT_EQ(queries.EnemySide(), blue_.get());
  EXPECT_EQ(queries.PlayerSide(), red_.get());
}

}  // namespace
}  // namespace battletest
