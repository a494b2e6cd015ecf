/*
 * Sets up each combat test by installing the real combat over the base battle, loading a 60 by 40
 * map and adding 8 by 8 chips for digits and combat marks. Tests then place units with Fighter and
 * fire by skill name with Launch. Teardown ends the base battle first and clears the combat pools
 * last.
 */
#include "CombatFixture.h"

#include "battle/combat/CombatPools.h"
#include "battle/field/objects/FloatingTexts.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace battletest {

void CombatTest::SetUp() {
  BattleTest::SetUp();
  SetUnitCombat(&realCombat_);
  LoadMap(60, 40);
  for (const char* chip : {"t_num_w-", "t_num_w+", "t_num_w0", "t_num_w1", "t_num_w2", "t_num_w3",
                           "t_num_w4", "t_num_w5", "t_num_w6", "t_num_w7", "t_num_w8", "t_num_w9",
                           "t_spmiss", "t_cept", "t_death", "t_drain", "t_poison", "t_suck"}) {
    AddChip(chip, 8, 8);
  }
}

void CombatTest::TearDown() {
  BattleTest::TearDown();
  ClearCombatPools();
}

SkillData* CombatTest::Skill(const std::string& name) {
  return data_.GetSkill(name);
}

Unit* CombatTest::Fighter(Person& side, std::int32_t x, std::int32_t y,
                          std::initializer_list<const char*> skills) {
  // The side is compared by address: anyone but red_ gets the blue power.
  PowerData* power = &side == red_.get() ? redPower_ : bluePower_;
  Unit* unit = Place(side, power, "fighter", x, y);
  // An empty list keeps the skills the unit was placed with.
  if (skills.size() != 0) {
    unit->skills.clear();
    unit->skillSet.clear();
    unit->skillOrder.clear();
    for (const char* name : skills) unit->AddSkill(Skill(name), false);
  }
  unit->decisionMeter = unit->actionMeter = UnitActionBdr;
  return unit;
}

void CombatTest::FixDamageRanges() {
  DamageMin = DamageMax = 1.0;
  DamageMin2 = DamageMax2 = 1.0;
}

Missile* CombatTest::Launch(const std::string& skill, Unit& user, Unit* target) {
  return LaunchSkill(ShotOf(Skill(skill), user, target));
}

}  // namespace battletest
