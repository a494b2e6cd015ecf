// Level-ups at the end of a battle.

#include "BattleFixture.h"

namespace battletest {
namespace {

// Gives units enough experience to rise and compares their records before and after CheckLevelUp,
// or after the side's EndBattle, which must reach the same result for a whole troop. The classes
// in SetUp fix the growth keys, so each expected gain can be worked out by hand.
class UnitLevelUpTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Define(R"(
class grower {
  super = fighter
  hp = 100
  mp = 20
  attack = 10
  multi = 150, hp, mp, 120, attack
}
class steady {
  super = fighter
  multi = 150, hp
}
unit trained {
  class = steady
  hpUp = 7
}
class veteran {
  super = fighter
  level_max = 0
}
)");
    LoadMap(20, 20);
  }

  // Experience is set exactly to nextExp, the least that must raise the level. The unit is its
  // troop's only member, and so its leader.
  Unit* Ready(const std::string& definition, PowerData* power) {
    Unit* unit = MakeTroop(*red_, power, {definition})->members.front();
    unit->data->exp = unit->data->nextExp;
    return unit;
  }
};

TEST_F(UnitLevelUpTest, GrowthFollowsMultiAndTheFixedUpKeys) {
  Unit* unit = Ready("grower", redPower_);
  // A copy, since the level-up changes the record in place; a reference would compare it with
  // itself.
  const UnitData before = *unit->data;
  unit->route = {{10, 10}};
  unit->targetX = unit->evadeX = 5;
  unit->CheckLevelUp();
  const UnitData& after = *unit->data;
  EXPECT_EQ(after.level, before.level + 1);
  // In multi a number applies to the names after it until the next number: hp 100 * 150% = 150, mp
  // 20 * 150% = 30, attack 10 * 120% = 12.
  EXPECT_EQ(after.hp - before.hp, 150);
  EXPECT_EQ(after.mp - before.mp, 30);
  EXPECT_EQ(after.attack - before.attack, 12);
  EXPECT_EQ(after.defense, before.defense);
  EXPECT_EQ(after.speed, before.speed);
  // The route and targets are cleared whether or not it rose.
  EXPECT_TRUE(unit->route.empty());
  EXPECT_EQ(unit->targetX, Unset);
  EXPECT_EQ(unit->evadeX, Unset);

  Unit* trained = Ready("trained", redPower_);
  const std::int32_t hp = trained->data->hp;
  trained->CheckLevelUp();
  // The class lists hp under multi, yet the unit's fixed hpUp of 7 decides the gain.
  EXPECT_EQ(trained->data->hp - hp, 7);
}

TEST_F(UnitLevelUpTest, NoLevelsPastTheLimitAndNoneForTemporaryUnits) {
  Unit* veteran = Ready("veteran", redPower_);
  veteran->data->level = 100;
  // Far above nextExp, so only the limit can hold the level at 100; a level_max of 0 does not lift
  // it, and the experience is kept.
  veteran->data->exp = 1000000;
  veteran->data->nextExp = 100;
  veteran->CheckLevelUp();
  EXPECT_EQ(veteran->data->level, 100);
  EXPECT_EQ(veteran->data->exp, 1000000u);

  // A unit of no power defending counts for nothing in the world.
  Unit* neutral = MakeTroop(*blue_, nullptr, {"grower"})->members.front();
  ASSERT_TRUE(neutral->isTemporary);
  neutral->data->exp = neutral->data->nextExp + 500;
  const std::int32_t level = neutral->data->level;
  neutral->CheckLevelUp();
  EXPECT_EQ(neutral->data->level, level);
}

TEST_F(UnitLevelUpTest, TheSidesEndOfBattleRaisesFallenAndLivingUnits) {
  Troop* troop = MakeTroop(*red_, redPower_, {"grower", "grower"});
  for (Unit* unit : troop->members) unit->data->exp = unit->data->nextExp;
  troop->ArrangeFormation(200, 200, 0);
  // Leaves the field after being placed, so EndBattle finds one fallen and one living member.
  troop->members[1]->Vanish();
  const std::int32_t level = troop->members[0]->data->level;
  red_->EndBattle();
  EXPECT_EQ(troop->members[0]->data->level, level + 1);
  EXPECT_EQ(troop->members[1]->data->level, level + 1);
}

}  // namespace
}  // namespace battletest
