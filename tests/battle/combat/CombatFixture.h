#pragma once

// The battle units' fixture battle with the real combat installed, and a
// few helpers of the combat tests: units placed at points, their skills
// given by name, fixed damage ranges.

#include <cstdint>
#include <string>
#include <string_view>

#include "BattleFixture.h"
#include "battle/combat/BattleCombat.h"
#include "battle/combat/Missile.h"
#include "battle/combat/SkillLaunch.h"

namespace battletest {

class CombatTest : public BattleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The compiled skill of the name (defined by the test with Define).
  SkillData* Skill(const std::string& name);
  // A unit of the side at the point, in a troop of its own, with its
  // meters full; its skills replaced by the named ones.
  Unit* Fighter(Person& side, std::int32_t x, std::int32_t y,
                std::initializer_list<const char*> skills = {});
  // The damage ranges 1.0 .. 1.0: the formula without randomness.
  static void FixDamageRanges();
  // Launches the skill from the unit at the target.
  Missile* Launch(const std::string& skill, Unit& user, Unit* target);

  BattleCombat realCombat_;
};

}  // namespace battletest
