// Choosing and using skills: the stop-skills mode, special use limits,
// paralysis, and the misses of an attacker under illusion.

#include <cmath>

#include "CombatFixture.h"
#include "battle/combat/CombatPools.h"
#include "battle/combat/SkillUse.h"
#include "battle/units/SkillModes.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

// Calls the skill-use functions directly on one striker with an enemy already in contact, without
// running battle frames. SetUp gives the striker three skills and sets contactEnemy and
// nearestObject by hand. Each test then changes one condition, such as the chosen mode, a status
// gauge, the number of uses or the enemy side's count, and reads the return value, the enemy's hit
// points or the missile pool to see whether anything was used.
class SkillChoiceTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Spark costs mp and pebble does not, otherwise they are the same, and the paralysis test
    // rests on that. The skills with a special value are not in the striker's first list, so tests
    // add them as needed.
    Define(R"(
skill blow {
  func = sword
  str = fix*10
  range = 30
}
skill spark {
  func = missile
  str = fix*10
  mp = 5
  range = 400
  speed = 400
  w = 8
  h = 8
}
skill pebble {
  func = missile
  str = fix*10
  range = 400
  speed = 400
  w = 8
  h = 8
}
skill twice {
  func = sword
  str = fix*10
  special = 2
}
skill burst {
  func = sword
  str = fix*10
  special = 5
  check = 1000
}
skill always {
  func = sword
  str = fix*10
  special = 100
}
)");
    striker_ = Fighter(*red_, 300, 300, {"blow", "spark", "pebble"});
    enemy_ = Fighter(*blue_, 330, 300);
    // High enough that no series of blows here kills the enemy.
    enemy_->hp = enemy_->maxHp = 100000;
    striker_->mp = striker_->maxMp = 1000;
    striker_->contactEnemy = enemy_;
    striker_->nearestObject = enemy_;
  }

  Unit* striker_ = nullptr;
  Unit* enemy_ = nullptr;
};

TEST_F(SkillChoiceTest, TheStopSkillsModeNeverStrikesTheDefaultSelectorDoes) {
  striker_->isPlayerUnit = true;
  striker_->chosenSkill = SkillModes().stop;
  const std::int32_t hp = enemy_->hp;
  EXPECT_FALSE(combat::HitOnContact(*striker_));
  // Puts the meter at its bound, so that an unfilled meter is not the reason UseSkills does
  // nothing.
  striker_->actionMeter = UnitActionBdr;
  combat::UseSkills(*striker_);
  EXPECT_EQ(enemy_->hp, hp);
  EXPECT_EQ(CombatPool<Missile>().InUse(), 0u);

  // The same striker and contact now hit, which shows that the mode alone held the blow back.
  striker_->chosenSkill = SkillModes().selectors[0];
  EXPECT_TRUE(combat::HitOnContact(*striker_));
  EXPECT_LT(enemy_->hp, hp);
}

TEST_F(SkillChoiceTest, ASpecialOfAHundredOrMoreUsesIsUnlimited) {
  striker_->AddSkill(Skill("twice"), false);
  striker_->AddSkill(Skill("always"), false);
  // Runs well past 100 uses, so an unlimited skill cannot be mistaken for one limited to 100. With
  // special = 2, uses 0 and 1 are allowed and every later one is refused.
  for (std::int32_t use = 0; use < 150; ++use) {
    EXPECT_EQ(striker_->CanUseSkill(Skill("twice")), use < 2) << use;
    EXPECT_TRUE(striker_->CanUseSkill(Skill("always"))) << use;
    striker_->AfterSkillFired(*Skill("twice"));
    striker_->AfterSkillFired(*Skill("always"));
  }
}

TEST_F(SkillChoiceTest, AParalysedUnitCannotStrikeButShootsSkillsThatCostMagic) {
  // A gauge below 0 means the status is in force.
  striker_->statusGauge[Status::Paralysis] = -100;
  const std::int32_t hp = enemy_->hp;
  EXPECT_FALSE(combat::FireSkill(*striker_, *Skill("blow")));
  EXPECT_FALSE(combat::HitOnContact(*striker_));
  EXPECT_EQ(enemy_->hp, hp);
  // With nobody in contact the next calls have to shoot, so they test missiles and not the strike
  // refused above.
  striker_->contactEnemy = nullptr;
  EXPECT_FALSE(combat::UseSkill(*striker_, *Skill("pebble"), false));
  EXPECT_EQ(CombatPool<Missile>().InUse(), 0u);
  EXPECT_TRUE(combat::UseSkill(*striker_, *Skill("spark"), false));
  EXPECT_EQ(CombatPool<Missile>().InUse(), 1u);
}

TEST_F(SkillChoiceTest, AnAttackerUnderIllusionMissesByTheContextsChance) {
  const std::int32_t saved = UnitIllusionMiss;
  striker_->statusGauge[Status::Illusion] = -100;
  // At 0 and 100 the roll has a certain outcome, so 20 blows give exactly 20 hits or none.
  for (std::int32_t chance : {0, 100}) {
    UnitIllusionMiss = chance;
    std::int32_t hits = 0;
    for (std::int32_t i = 0; i < 20; ++i) {
      const std::int32_t hp = enemy_->hp;
      // A miss still returns true because the skill was used. Only the enemy's hit points tell a
      // hit from a miss.
      ASSERT_TRUE(combat::FireSkill(*striker_, *Skill("blow")));
      if (enemy_->hp < hp) {
        ++hits;
      } else {
        // The blow lands 32 pixels from the striker.
        const IntPoint a = striker_->MapPoint();
        // The tolerance takes up the rounding of the striker's point to whole pixels.
        EXPECT_NEAR(std::hypot(striker_->slideTargetX - a.x, striker_->slideTargetY - a.y), 32,
                    1.5);
      }
    }
    EXPECT_EQ(hits, chance == 0 ? 20 : 0) << chance;
  }
  UnitIllusionMiss = saved;
}

TEST_F(SkillChoiceTest, TheSpecialGateWithNoOpposingUnitsLeftRefusesWithoutDividing) {
  striker_->AddSkill(Skill("burst"), false);
  striker_->nearestDistance = 30;
  striker_->attackRange = 0;
  const std::int32_t saved = UnitSpecialusePer;
  UnitSpecialusePer = 0;  // any share of enemies nearby would do
  EXPECT_TRUE(striker_->CanUseSpecialNow(*Skill("burst")));
  // The share of enemies nearby would now have a count of 0 below the line, so the gate has to
  // refuse before working it out.
  enemy_->Vanish();  // the side's count falls to 0; the unit still aims at it
  EXPECT_FALSE(striker_->CanUseSpecialNow(*Skill("burst")));
  UnitSpecialusePer = saved;
}

}  // namespace
}  // namespace battletest
