// The damage formula: strength, attribute levels, defence, retreating
// targets, fixed damage, range falloff, experience, and effect skills.

#include <cmath>

#include "CombatFixture.h"
#include "battle/combat/Damage.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

class DamageTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Define(R"(
skill blade {
  func = sword
  str = attack*100
  attr = sword
  range = 30
}
skill fixed5 {
  func = sword
  str = fix*5
  attr = sword
}
skill falloff {
  func = missile
  str = attack*100
  attr = sword
  range = 300
  damage_range_adjust = 100
}
skill flat {
  func = missile
  str = attack*100
  attr = sword
  range = 300
  damage_range_adjust = 300
}
skill mend {
  func = heal
  str = magic*100
  attr = hp
}
skill weaken {
  func = heal
  str = magic*-100
  add2 = attack, defense, magic
  add_all = on
}
skill zero_rate {
  func = sword
  str = attack*0
}
)");
    FixDamageRanges();
    shooter_ = Fighter(*red_, 300, 300);
    target_ = Fighter(*blue_, 330, 300);
    shooter_->attack = 100;
    target_->defense = 50;
    target_->hp = target_->maxHp = 5000000;
  }

  // The hit points the target loses to one hit of the skill.
  std::int32_t Loss(const std::string& skill) {
    const std::int32_t before = target_->hp;
    shooter_->SetDamager(shooter_, nullptr, Skill(skill), false, true, true);
    CalcDamage(*shooter_, *target_);
    return before - target_->hp;
  }

  Unit* shooter_ = nullptr;
  Unit* target_ = nullptr;
};

TEST_F(DamageTest, TheWorkedExampleByAttributeLevel) {
  struct Case {
    std::int32_t level;
    bool retreating;
    std::int32_t loss;
  };
  const Case cases[] = {
      {5, false, 50},       // power 100, defence 50
      {2, false, 125},      // power 175 (x1.75)
      {0, false, 1000000},  // helpless
      {10, false, 0},       // immune: not touched
      {5, true, 10},        // max(trunc(50 x 0.2), 10)
  };
  for (const Case& c : cases) {
    target_->resistances["sword"] = c.level;
    target_->retreating = c.retreating;
    EXPECT_EQ(Loss("blade"), c.loss) << "level " << c.level << " retreating " << c.retreating;
  }
}

TEST_F(DamageTest, FixedDamageIsExactAndARateOfZeroDealsNothing) {
  // Neither the abilities, the level multiplier nor the least damage count.
  target_->resistances["sword"] = 2;
  EXPECT_EQ(Loss("fixed5"), 5);
  target_->retreating = true;
  EXPECT_EQ(Loss("fixed5"), 5);
  EXPECT_EQ(Loss("zero_rate"), 0);
  // A weak hit still takes the least damage.
  target_->resistances["sword"] = 5;
  target_->defense = 97;
  target_->retreating = false;
  EXPECT_EQ(Loss("blade"), BtlMinDamage);
}

TEST_F(DamageTest, DamageFallsOffBeyondTheAdjustedReach) {
  struct Case {
    const char* skill;
    std::int32_t distance;
    std::int32_t loss;
  };
  const Case cases[] = {
      {"falloff", 100, 50},
      {"falloff", 200, 25},
      {"falloff", 300, BtlMinDamage},
      // A full-damage reach as long as the range: full damage inside it,
      // nothing beyond, and nothing divides by zero.
      {"flat", 100, 50},
      {"flat", 300, 50},
      {"flat", 400, BtlMinDamage},
  };
  for (const Case& c : cases) {
    target_->Vanish();
    target_ = Fighter(*blue_, 300 + c.distance, 300);
    target_->defense = 50;
    target_->hp = target_->maxHp = 5000;
    EXPECT_EQ(Loss(c.skill), c.loss) << c.skill << " at " << c.distance;
  }
}

TEST_F(DamageTest, ExperienceIsAShareOfTheTargetsWorthAndAtLeastTen) {
  target_->expValue = 80;
  UnitData& record = *shooter_->data;
  shooter_->SetDamager(shooter_, nullptr, Skill("blade"), false, true, true);
  const std::uint32_t before = record.exp;
  GainExpFromDamage(*shooter_, *target_, 50, 200);
  EXPECT_EQ(record.exp - before, 20u);
  // Once per damager.
  GainExpFromDamage(*shooter_, *target_, 50, 200);
  EXPECT_EQ(record.exp - before, 20u);
  shooter_->expGiven = false;
  GainExpFromDamage(*shooter_, *target_, 1, 200);
  EXPECT_EQ(record.exp - before, 30u);
  // An immune target takes nothing, yet the hit earns the least.
  target_->resistances["sword"] = 10;
  EXPECT_EQ(Loss("blade"), 0);
  EXPECT_EQ(record.exp - before, 40u);
}

TEST_F(DamageTest, AHealFillsUpToTheMaximumAndCountsOnlyWhatItGave) {
  shooter_->magic = 80;
  Unit& patient = *Fighter(*red_, 320, 300);
  patient.hp = 70;
  patient.maxHp = 100;
  patient.healCap = 500;
  shooter_->SetDamager(shooter_, nullptr, Skill("mend"), false, true, true);
  ApplyDamage(*shooter_, patient);
  EXPECT_EQ(patient.hp, 100);
  EXPECT_EQ(patient.healCap, 470);
  // The number shows the whole amount.
  EXPECT_EQ(patient.pendingNumber, 80);
  EXPECT_EQ(patient.lifeBar.segments, 20);
}

TEST_F(DamageTest, AWeakeningListChangesEveryValueButNotOneAtItsFloor) {
  shooter_->magic = 30;
  shooter_->dext = 100;
  target_->dext = 0;
  target_->attack = target_->abilityFloor[0] = 10;
  target_->abilityCap[1] = target_->abilityCap[2] = 1000;
  target_->magic = 50;
  const std::int32_t defense = target_->defense;
  const std::int32_t magic = target_->magic;
  target_->resistances["drain"] = 0;
  shooter_->SetDamager(shooter_, nullptr, Skill("weaken"), false, true, true);
  ApplyDamage(*shooter_, *target_);
  EXPECT_EQ(target_->attack, 10);
  // trunc(-1 x 30 + 0.5) = -29 each.
  EXPECT_EQ(target_->defense, defense - 29);
  EXPECT_EQ(target_->magic, magic - 29);
  // A target that resists the first harmful effect resists them all.
  target_->resistances["drain"] = 10;
  const std::int32_t now = target_->defense;
  shooter_->expGiven = false;
  ApplyDamage(*shooter_, *target_);
  EXPECT_EQ(target_->defense, now);
}

}  // namespace
}  // namespace battletest
