// A hurt unit: death at 0 hit points and its merit and death event, the
// kill-outright value, knock-back odds, morale retreats and their end, and
// the summed floating number.

#include <cmath>
#include <cstdint>

#include "CombatFixture.h"
#include "battle/combat/DamageTaken.h"
#include "battle/combat/Retreat.h"
#include "battle/field/objects/FloatingTexts.h"
#include "flow/GameEvent.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

// Places the two units 40 apart on one horizontal line. The tests hand TakeDamage its amount
// directly, so the skills matter for their knock values rather than their strength.
class DamageTakenTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Define(R"(
skill shove {
  func = sword
  str = fix*1
  knock = 40
  knock_power = 0
}
skill pull {
  func = sword
  str = fix*1
  knock = -40
}
)");
    hitter_ = Fighter(*red_, 300, 300);
    victim_ = Fighter(*blue_, 340, 300);
  }

  Unit* hitter_ = nullptr;
  Unit* victim_ = nullptr;
};

TEST_F(DamageTakenTest, DamageEqualToTheHitPointsKillsAndKillingOutrightShowsNoNumber) {
  struct Case {
    std::int32_t damage;
    bool dies;
    std::size_t numbers;  // shown at once
  };
  const Case cases[] = {
      {29, false, 0},  // shown later, with the next hits
      {30, true, 1},
      {kKillOutright, true, 0},
  };
  for (const Case& c : cases) {
    Unit& unit = *Fighter(*blue_, 500, 300);
    unit.hp = 30;
    // Texts from earlier cases may still be counted, so only the increase is compared. With 30 hit
    // points, 29 damage leaves 1 and adds no text yet, while 30 kills and adds one.
    const std::size_t before = NumberTextsShown();
    EXPECT_EQ(combat::TakeDamage(unit, c.damage, hitter_, Skill("shove"), nullptr), c.dies)
        << c.damage;
    EXPECT_EQ(unit.dead, c.dies) << c.damage;
    EXPECT_EQ(NumberTextsShown() - before, c.numbers) << c.damage;
    // A survivor is removed because the next case places its unit at the same point.
    if (!c.dies) unit.Vanish();
  }
  // A dead unit stays dead and reports it.
  Unit& gone = *Fighter(*blue_, 500, 300);
  gone.hp = 1;
  combat::TakeDamage(gone, 5, hitter_, nullptr, nullptr);
  const std::int32_t hp = gone.hp;
  // The second hit must report death again without lowering the hit points further; both hits also
  // run without a skill.
  EXPECT_TRUE(combat::TakeDamage(gone, 5, hitter_, nullptr, nullptr));
  EXPECT_EQ(gone.hp, hp);
}

TEST_F(DamageTakenTest, KnockPowerZeroKnocksAResistanceOfZeroAlwaysAndOfOneNever) {
  // Enough hit points to outlast all 80 hits of 1, so death can't interfere with the count.
  victim_->hp = victim_->maxHp = 100000;
  for (std::int32_t resist : {0, 1}) {
    victim_->knockResist = resist;
    std::int32_t knocked = 0;
    for (std::int32_t i = 0; i < 40; ++i) {
      // Cleared before each hit, so a distance of 40 can only come from this one.
      victim_->knockDistance = 0;
      combat::TakeDamage(*victim_, 1, hitter_, Skill("shove"), nullptr);
      knocked += victim_->knockDistance == 40 ? 1 : 0;
    }
    EXPECT_EQ(knocked, resist == 0 ? 40 : 0) << "resistance " << resist;
  }
}

TEST_F(DamageTakenTest, ANegativeKnockPullsTowardTheHitter) {
  victim_->hp = victim_->maxHp = 1000;
  combat::TakeDamage(*victim_, 1, hitter_, Skill("shove"), nullptr);
  // The first hit pushes, which gives the reference direction for the pull that follows.
  const double away = victim_->knockAngle;
  combat::TakeDamage(*victim_, 1, hitter_, Skill("pull"), nullptr);
  EXPECT_EQ(victim_->knockDistance, 40);
  // The pull keeps a positive distance and turns the angle by half a circle instead. The remainder
  // brings the expected angle back below a full turn before the comparison.
  EXPECT_NEAR(std::fmod(away + kPi, 2 * kPi), victim_->knockAngle, 1e-9);
}

TEST_F(DamageTakenTest, HitsWithinFiftyFramesShowOneSummedNumber) {
  victim_->hp = victim_->maxHp = 1000;
  combat::TakeDamage(*victim_, 10, hitter_, nullptr, nullptr);
  const std::size_t start = NumberTextsShown();
  // The first call shows the 10 at once and starts the wait for the following hits.
  victim_->ShowPendingNumber();
  EXPECT_EQ(NumberTextsShown(), start + 1);
  combat::TakeDamage(*victim_, 5, hitter_, nullptr, nullptr);
  combat::TakeDamage(*victim_, 7, hitter_, nullptr, nullptr);
  victim_->pendingNumber += 3;  // a heal in between
  // These 49 calls must show nothing while the sum stays at -5 - 7 + 3 = -9; damage counts as
  // negative and healing as positive. The 50th call shows the sum and clears it.
  for (std::int32_t frame = 1; frame < 50; ++frame) victim_->ShowPendingNumber();
  EXPECT_EQ(NumberTextsShown(), start + 1);
  EXPECT_EQ(victim_->pendingNumber, -9);
  victim_->ShowPendingNumber();
  EXPECT_EQ(NumberTextsShown(), start + 2);
  EXPECT_EQ(victim_->pendingNumber, 0);
}

TEST_F(DamageTakenTest, MoraleStartsAndEndsRetreats) {
  struct Case {
    double hpRatio;
    bool retreatingBefore;
    bool forced;
    bool ally;
    std::int32_t sideMode;
    bool retreatingAfter;
  };
  // Tendency 0.5: retreat below half, stop above 0.6.
  const Case cases[] = {
      {0.49, false, false, false, 2, true}, {0.5, false, false, false, 2, false},
      {0.61, true, false, false, 2, false}, {0.6, true, false, false, 2, true},
      {0.61, true, true, false, 2, true},   {0.61, true, false, true, 2, true},
      {0.61, true, false, false, 4, true},
  };
  // The ratios become hit points out of 1000: 490 starts a retreat but 500 does not, and 610 ends
  // one but 600 does not. In the last three rows a forced retreat, an allied power or side mode 4
  // each keeps the unit retreating at 610.
  for (const Case& c : cases) {
    Unit& unit = *Fighter(*blue_, 500, 300);
    unit.noEscape = false;
    unit.retreatTendency = 0.5;
    unit.maxHp = 1000;
    unit.hp = static_cast<std::int32_t>(c.hpRatio * 1000);
    unit.isAllyPower = c.ally;
    if (c.retreatingBefore) combat::StartRetreat(unit, c.forced);
    blue_->mode = c.sideMode;
    combat::CheckMorale(unit);
    EXPECT_EQ(unit.retreating, c.retreatingAfter) << "hp " << c.hpRatio << " forced " << c.forced
                                                  << " ally " << c.ally << " mode " << c.sideMode;
    // The mode belongs to the side, which the cases share, so it is put back before the next unit
    // is placed.
    blue_->mode = 2;
    unit.Vanish();
  }
}

TEST_F(DamageTakenTest, AKillCreditsTheKillersLeaderAndRunsTheDeathEvent) {
  // An empty body is enough, since the test reads the local texts set for the event and not
  // anything the event does.
  Define(R"(
event fallen {
}
)");
  victim_->deadEvent = "fallen";
  victim_->hp = 10;
  ASSERT_NE(hitter_->leaderData, nullptr);
  const std::int32_t merits = hitter_->leaderData->merits;
  const std::int32_t value = victim_->data->valueCache;
  // A worth of zero would let the merit check pass even if nothing were credited.
  ASSERT_GT(value, 0);
  combat::TakeDamage(*victim_, 10, hitter_, Skill("shove"), nullptr);
  EXPECT_EQ(hitter_->leaderData->merits - merits, value);
  // The text ending in a receives the killer's record id and the one ending in d the victim's.
  EXPECT_EQ(flow_.GetLocalText("dead_event_a"), hitter_->data->id);
  EXPECT_EQ(flow_.GetLocalText("dead_event_d"), victim_->data->id);
  EXPECT_TRUE(victim_->dead);
}

}  // namespace
}  // namespace battletest
