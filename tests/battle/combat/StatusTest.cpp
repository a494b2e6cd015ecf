// Bad statuses and one-shot effects: gauges and their recovery, death,
// experience drain, and death by negative regeneration.

#include <cstdint>

#include "CombatFixture.h"
#include "battle/combat/Statuses.h"
#include "battle/field/objects/FloatingTexts.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

// Applies statuses and recovery ticks directly to two fighters, so no battle frames are needed
// between steps. A gauge starts at 100 and its status holds while the gauge is below 0.
// ApplyBadStatus lowers the gauge, or for death and drain takes effect at once, and RecoveryTick
// raises the gauges and adds hprec to the hit points. Death and drain are read from the unit's
// dead flag and the experience in its data.
class StatusTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    user_ = Fighter(*red_, 300, 300);
    target_ = Fighter(*blue_, 340, 300);
    user_->SetDamager(user_, nullptr, nullptr, false, true, true);
  }

  Unit* user_ = nullptr;
  Unit* target_ = nullptr;
};

TEST_F(StatusTest, GaugesFloorAtMinus500AndRecoverTenATickUntilTheStatusEnds) {
  for (std::size_t gauge = 0; gauge < Status::Count; ++gauge) {
    EXPECT_EQ(target_->statusGauge[gauge], 100) << gauge;
  }
  // From 100 the first dose leads to -300. The second would lead to -700 and is held at -500.
  ApplyBadStatus("poi", 400, *target_, *user_, 0);
  ApplyBadStatus("poi", 400, *target_, *user_, 0);
  EXPECT_EQ(target_->statusGauge[Status::Poison], -500);
  EXPECT_TRUE(target_->HasStatus(Status::Poison));
  // Without regeneration the ticks below change the gauges and leave the hit points alone.
  target_->hprec = 0;
  // 49 ticks of 10 bring -500 to -10, still poisoned. The 50th reaches 0, which already ends the
  // status.
  for (std::int32_t tick = 1; tick <= 49; ++tick) RecoveryTick(*target_);
  EXPECT_EQ(target_->statusGauge[Status::Poison], -10);
  EXPECT_TRUE(target_->HasStatus(Status::Poison));
  RecoveryTick(*target_);
  EXPECT_EQ(target_->statusGauge[Status::Poison], 0);
  EXPECT_FALSE(target_->HasStatus(Status::Poison));
  // 20 ticks could add 200, but the gauge stops at its full 100.
  for (std::int32_t tick = 0; tick < 20; ++tick) RecoveryTick(*target_);
  EXPECT_EQ(target_->statusGauge[Status::Poison], 100);
}

TEST_F(StatusTest, DeathNeedsMoreThanTheThresholdAndKillsByTheResistanceRoll) {
  struct Case {
    std::int32_t amount;
    std::int32_t level;
    std::int32_t deaths;  // of 30 tries
  };
  // An amount of 100 kills nobody even at level 0. At 101, level 0 dies each time and level 10
  // never does.
  const Case cases[] = {{100, 0, 0}, {101, 0, 30}, {101, 10, 0}};
  for (const Case& c : cases) {
    std::int32_t deaths = 0;
    for (std::int32_t i = 0; i < 30; ++i) {
      Unit& unit = *Fighter(*blue_, 500, 300);
      unit.resistances["death"] = c.level;
      ApplyBadStatus("death", c.amount, unit, *user_, 0);
      deaths += unit.dead ? 1 : 0;
      // Survivors leave the field so that they do not pile up on the same spot over the tries.
      if (!unit.dead) unit.Vanish();
    }
    EXPECT_EQ(deaths, c.deaths) << "amount " << c.amount << " level " << c.level;
  }
  // The default level 5 kills about half the time.
  std::int32_t deaths = 0;
  for (std::int32_t i = 0; i < 200; ++i) {
    Unit& unit = *Fighter(*blue_, 500, 300);
    ApplyBadStatus("death", 101, unit, *user_, 0);
    deaths += unit.dead ? 1 : 0;
    if (!unit.dead) unit.Vanish();
  }
  // Around 100 deaths are expected with a spread of about 7, so the bounds lie some four spreads
  // away and chance should rarely fail the test.
  EXPECT_GT(deaths, 70);
  EXPECT_LT(deaths, 130);
}

TEST_F(StatusTest, DrainMovesFiveTimesTheAmountOfExperience) {
  target_->data->exp = 7;
  const std::uint32_t before = user_->data->exp;
  ApplyBadStatus("drain", 4, *target_, *user_, 0);
  // The loss of 20 is more than the 7 held. The value is unsigned, so it has to stop at 0 instead
  // of wrapping round, while the user still gains the full 4 * 5 = 20.
  EXPECT_EQ(target_->data->exp, 0u);
  EXPECT_EQ(user_->data->exp - before, 20u);
}

TEST_F(StatusTest, NegativeRegenerationKillsOnTheTickHitPointsGoBelowZeroWithoutMerit) {
  target_->hp = 5;
  target_->hprec = -3;
  ASSERT_NE(target_->leaderData, nullptr);
  // A unit of no value could leave the merits unchanged anyway, and the comparison at the end
  // would then show nothing.
  ASSERT_GT(target_->data->valueCache, 0);
  const std::int32_t merits = target_->leaderData->merits;
  const std::size_t numbers = NumberTextsShown();
  RecoveryTick(*target_);
  EXPECT_EQ(target_->hp, 2);
  EXPECT_FALSE(target_->dead);
  // Above the maximum it still falls.
  target_->hp = target_->maxHp + 1;
  RecoveryTick(*target_);
  EXPECT_EQ(target_->hp, target_->maxHp - 2);
  // The first tick takes 3 to 0 and the unit lives. The second takes it to -3 and it dies.
  target_->hp = 3;
  RecoveryTick(*target_);
  EXPECT_FALSE(target_->dead);  // exactly 0 is not below 0
  RecoveryTick(*target_);
  EXPECT_TRUE(target_->dead);
  EXPECT_EQ(target_->leaderData->merits, merits);
  // Damage from regeneration shows no number at all, not even on the tick that kills.
  EXPECT_EQ(NumberTextsShown(), numbers);
}

}  // namespace
}  // namespace battletest
