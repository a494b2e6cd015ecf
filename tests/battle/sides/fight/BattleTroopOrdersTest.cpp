// The script's troop commands run by a battle event on the battle's own
// troops: troops put on the field, sent, halted, re-formed, aimed, put to
// sleep, taken out of the player's hands, retreated, and made to use
// skills, with the real combat.

#include <gtest/gtest.h>

#include <string>

#include "CombatFixture.h"
#include "battle/sides/fight/BattleTroopOrders.h"
#include "battle/units/UnitWorld.h"
#include "core/Unset.h"

namespace battletest {
namespace {

class BattleTroopOrdersTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    LoadMap(40, 40);
    Define(R"(
skill flame {
  func = missile
  mp = 10
  range = 400
  check = 400
}
class bandit : fighter {
  name = 盗賊
  handle = on
  member = fighter
}
)");
    sides_ = [this](std::int32_t number) -> Person* {
      return number == 1 ? red_.get() : number == 2 ? blue_.get() : nullptr;
    };
    orders_ = std::make_unique<BattleTroopOrders>(flow_, data_, sides_);
    flow_.SetTroopOrders(orders_.get());
    flow_.commands.Build();
    flow_.attackingSide = 1;
    flow_.defendingSide = 2;
    flow_.attackerPower = redPower_;
    flow_.defenderPower = bluePower_;
  }
  void TearDown() override {
    flow_.SetTroopOrders(nullptr);
    CombatTest::TearDown();
  }

  // Runs the statements as a battle event to its end.
  void Run(const std::string& statements) {
    const std::string name = "orders" + std::to_string(++events_);
    Define("event " + name + " {\n" + statements + "\n}\n");
    flow_.StartEvent(name, nullptr, nullptr, false);
    for (int i = 0; i < 100 && !flow_.stack.Empty(); ++i) flow_.RunEventScript(false, false);
    ASSERT_TRUE(flow_.stack.Empty()) << statements;
  }

  // A troop of two fighters of the blue side in formation at the point.
  Troop* FighterTroop(std::int32_t x, std::int32_t y) {
    Troop* troop = MakeTroop(*blue_, bluePower_, {"fighter", "fighter"});
    troop->ArrangeFormation(x, y, 0);
    return troop;
  }

  BattleTroopOrders::SideLookup sides_;
  std::unique_ptr<BattleTroopOrders> orders_;
  int events_ = 0;
};

TEST_F(BattleTroopOrdersTest, AMovedTroopWalksToItsGoalInFormation) {
  Troop* troop = FighterTroop(300, 300);
  Run("moveTroopFix(fighter, 700, 320, 2)");
  EXPECT_EQ(troop->goalX, 700);
  EXPECT_EQ(troop->goalY, 320);
  EXPECT_EQ(troop->goalUnit, nullptr);
  for (Unit* unit : troop->members) {
    ASSERT_TRUE(unit->HasRoute());
    EXPECT_NEAR(unit->route.back().x, 700, 80);
    EXPECT_EQ(unit->commandMode, 1);
  }
  const std::int32_t before = troop->members[0]->footX;
  RunFrames(60);
  EXPECT_GT(troop->members[0]->footX, before + 20);

  // Halted, the members stand and the troop keeps no goal.
  Run("haltTroop(fighter)");
  EXPECT_EQ(troop->goalX, Unset);
  for (Unit* unit : troop->members) {
    EXPECT_FALSE(unit->HasRoute());
    EXPECT_EQ(unit->commandMode, 0);
  }
}

TEST_F(BattleTroopOrdersTest, ATroopFollowsAUnitOrShiftsByAnOffset) {
  Troop* troop = FighterTroop(300, 300);
  Unit* king = Place(*red_, redPower_, "redking", 900, 600);
  Run("moveTroop(fighter, redking)");
  EXPECT_EQ(troop->goalUnit, king);
  Run("freeTroop(fighter) shiftTroop(fighter, 100, -50)");
  EXPECT_EQ(troop->goalUnit, nullptr);
  const Unit* first = troop->FirstLiving();
  ASSERT_TRUE(first->HasRoute());
  EXPECT_NEAR(first->route.back().x, first->footX + 100, 60);
  EXPECT_NEAR(first->route.back().y, first->footY - 50, 60);
}

TEST_F(BattleTroopOrdersTest, TheTroopsFlagsAndTheirMembersValuesAreSet) {
  Troop* troop = FighterTroop(300, 300);
  Run("sleepTroop(fighter) unctrlTroop(fighter) speedTroop(fighter, 40) formTroop(fighter, 2)"
      " aimTroop(fighter, 120, 140)");
  EXPECT_FALSE(troop->active);
  EXPECT_EQ(troop->formationMode, 2);
  for (Unit* unit : troop->members) {
    EXPECT_TRUE(unit->isUncontrollable);
    EXPECT_EQ(unit->speed, 40);
    EXPECT_EQ(unit->firePointX, 120);
    EXPECT_EQ(unit->firePointY, 140);
  }
  Run("activeTroop(fighter) ctrlTroop(fighter) formTroop(fighter, 3) aimTroop(fighter, -1, 5)");
  EXPECT_TRUE(troop->active);
  EXPECT_EQ(troop->formationMode, 2);
  for (Unit* unit : troop->members) {
    EXPECT_FALSE(unit->isUncontrollable);
    EXPECT_EQ(unit->firePointX, Unset);
  }
  // The defenders find no territory to fall back to and stay; the
  // attacker's troop retreats.
  Unit* king = Place(*red_, redPower_, "redking", 900, 600);
  Run("retreatTroop(fighter) retreatTroop(redking)");
  for (Unit* unit : troop->members) EXPECT_FALSE(unit->retreating);
  EXPECT_TRUE(king->retreating);
}

TEST_F(BattleTroopOrdersTest, AnEventsTroopIsPutOnTheFieldForItsSide) {
  Run("addTroop(bandit, 500, 400, 2, blue) addTroop(redking, 200, 200, 0, red)");
  ASSERT_EQ(blue_->TroopList().size(), 1u);
  Troop* bandits = blue_->TroopList()[0];
  ASSERT_EQ(bandits->members.size(), 2u);
  EXPECT_TRUE(bandits->handle);
  // Its leader's "handle" makes every unit of it the player's, though its
  // power is not; the talent's troop stays the computer's.
  for (const Unit* unit : bandits->members) EXPECT_TRUE(unit->IsPlayerControlled());
  EXPECT_EQ(bandits->members[0]->power, bluePower_);
  EXPECT_NEAR(bandits->members[0]->footX, 500, 80);
  EXPECT_NEAR(bandits->members[0]->footY, 400, 80);
  // The generic leader and its member were made for this battle only; the
  // talent keeps its own record.
  EXPECT_EQ(flow_.temporaryUnits.size(), 2u);
  ASSERT_EQ(red_->TroopList().size(), 1u);
  EXPECT_EQ(red_->TroopList()[0]->members[0]->data, data_.FindUnit("redking"));
  EXPECT_FALSE(red_->TroopList()[0]->members[0]->IsPlayerControlled());

  // Erased, the whole troop leaves the field.
  Run("eraseTroop(bandit)");
  for (Unit* unit : bandits->members) EXPECT_TRUE(unit->dead);
}

TEST_F(BattleTroopOrdersTest, SkillsAreForcedOnTheTroopsMembers) {
  Troop* troop = FighterTroop(300, 300);
  Place(*red_, redPower_, "redking", 500, 300);
  for (Unit* unit : troop->members) unit->mp = 30;
  // A skill the scenario does not define is not used.
  Run("skillTroop(fighter, nothing, all)");
  for (Unit* unit : troop->members) EXPECT_EQ(unit->mp, 30);
  Run("skillTroop(fighter, flame, all)");
  for (Unit* unit : troop->members) EXPECT_EQ(unit->mp, 20);
  // Only the first fighter is left standing: a dead unit uses nothing
  // unless "dead_ok" is given.
  troop->members[1]->MarkDead();
  Run("skillTroop(fighter, flame)");
  EXPECT_EQ(troop->members[0]->mp, 10);
  EXPECT_EQ(troop->members[1]->mp, 20);
}

TEST_F(BattleTroopOrdersTest, TheSelectionOfThePlayersSideIsCleared) {
  Troop* troop = MakeTroop(*red_, redPower_, {"fighter"});
  troop->ArrangeFormation(300, 300, 0);
  troop->selected = true;
  troop->members[0]->selected = true;
  Run("unctrlTroop()");
  EXPECT_FALSE(troop->selected);
  EXPECT_FALSE(troop->members[0]->selected);
  EXPECT_FALSE(troop->members[0]->isUncontrollable);
}

}  // namespace
}  // namespace battletest
