// Starting level and stats, experience steps, level-ups, class changes,
// learned skills, skill lists, resistances and the normal form of a skill
// list.

#include <algorithm>

#include "RulesTestSupport.h"
#include "core/Random.h"
#include "world/power/PowerData.h"
#include "world/rules/UnitStats.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::RulesTest;

// Each definition isolates one rule. In capped, the experience step grows by half and stops at
// 200; page, squire and knight form a chain that is complete at level 10; loopa and loopb point at
// each other; free has no exp at all. The units hero and grunt share the class soldier and differ
// in talent, race and their own lists, so a test can tell which source won.
constexpr const char* kScript = R"(
scenario s {
  base_level = 4
}
race beast {
  consti = fire*2, ice*7
  movetype = paw
}
class grower {
  race = beast
  multi = 10, hp, mp, 5, attack
  hp = 100
  mp = 30
  attack = 20
}
class capped {
  hp = 40
  hpUp = 7
  hpMax = 50
  exp = 100
  exp_mul = 150
  exp_max = 200
}
class slow {
  exp = 100
  exp_mul = 105
}
class free {
  level_max = 3
}
class page {
  exp = 10
  exp_mul = 100
  change = squire*10
}
class squire {
  exp = 10
  exp_mul = 100
  change = knight*10
  friend = elf
}
class knight {
  exp = 10
  exp_mul = 100
  attack = 50
}
class loopa {
  exp = 10
  exp_mul = 100
  change = loopb*2
}
class loopb {
  change = loopa*2
}
class drawer {
  skill = fixed
  skill2 = 2, a, b, c
}
class drawer2 {
  skill = fixed
  skill2 = -2, a, b, c
}
class soldier {
  skill = plain, gift
  consti = fire*4, wind*3
  movetype = boots
  attack = 30
}
class learner {
  exp = 10
  exp_mul = 100
  skill = base
  learn = 10, a, 20, b
}
skill fixed {
  func = sword
}
skill a {
  func = sword
}
skill b {
  func = sword
}
skill c {
  func = sword
}
skill base {
  func = sword
}
skill front {
  func = sword
  sortkey = 0
}
skill plain {
  func = sword
}
skill gift {
  func = sword
  talent = on
}
skill low {
  fkey = g*1
}
skill high {
  fkey = g*3
}
skill same {
  fkey = g*1
}
skill late {
  sortkey = 5
}
skill early {
  sortkey = -1
}
skillset pair {
  member = a, b
}
unit hero {
  class = soldier
  talent = on
  consti = fire*9
  attack = 10
}
unit grunt {
  class = soldier
  race = beast
  attack = 10
  delskill = pair
  skill = pair, a, pair
}
unit frontlearner {
  class = learner
  learn = -20, front
}
)";

// Every test starts from the same loaded script and creates its own units from it, so changes to a
// unit's fields do not reach other tests.
class UnitLevelsTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Load(kScript);
  }
};

// Growth is the single-precision product rounded up: 0.15f × 100 lands just above 15 and gives 16,
// while 0.07f × 100 rounds to exactly 7. The same sums in double precision would change some of
// these results.
TEST(UnitGrowthArithmetic, SinglePrecisionProducts) {
  struct Case {
    std::int32_t percent, base, growth;
  } cases[] = {{15, 100, 16}, {7, 100, 7}, {10, 30, 3}, {9, 300, 28}, {5, 20, 1}, {0, 500, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(GrowthFromFraction(c.base, PercentFraction(c.percent)), c.growth)
        << c.percent << "% of " << c.base;
  }
  // Experience steps are cut down instead of rounded up. 1.05f is slightly below 1.05, so 100
  // becomes 104 and not 105.
  EXPECT_EQ(NextExpStep(100, PercentFraction(105), 0), 104u);
  EXPECT_EQ(NextExpStep(100, PercentFraction(110), 0), 110u);
  // 150 × 1.5 is 225, held at the cap in the third argument. A cap of 0 means none, so the doubled
  // 4000000000 stops only at the largest 32-bit value.
  EXPECT_EQ(NextExpStep(150, PercentFraction(150), 200), 200u);
  EXPECT_EQ(NextExpStep(4000000000u, PercentFraction(200), 0), 4294967295u);
}

// Growth is a percentage of the starting stat, added once per level above 1. At level 3, hp gains
// 2 × 10, mp 2 × 3 and attack 2 × 1; defense is not named in multi and stays 0.
TEST_F(UnitLevelsTest, MultiGrowsStatsWithoutGrowthKeys) {
  UnitData* unit = MakeAtLevel("grower", 3);
  EXPECT_EQ(unit->hp, 120);
  EXPECT_EQ(unit->mp, 36);
  EXPECT_EQ(unit->attack, 22);
  EXPECT_EQ(unit->defense, 0);
}

TEST_F(UnitLevelsTest, StartingLevelAddsThePowersLevel) {
  UnitData* unit = data_.CreateUnit("grower", nullptr, false);
  UnitData::InitLevel(GameData::EmptyPower(), *unit, 2);
  EXPECT_EQ(unit->level, 6);  // the scenario's base level 4
  PowerData* power = data_.GetOrCreatePower("p");
  // 4 + 2 − 10 would give −4, so the level is held at 1. hp is then the plain level 1 value, which
  // shows that nothing remains from the earlier call at level 6.
  power->baseLevel = -10;
  UnitData::InitLevel(power, *unit, 2);
  EXPECT_EQ(unit->level, 1);
  EXPECT_EQ(unit->hp, 100);
}

// hpUp adds 7 per level until hpMax: 40, then 47, then 54 cut to 50.
TEST_F(UnitLevelsTest, GrowthStopsAtTheCap) {
  UnitData* unit = MakeAtLevel("capped", 1);
  EXPECT_EQ(unit->hp, 40);
  unit->exp = 100;
  unit->LevelUp();
  EXPECT_EQ(unit->level, 2);
  EXPECT_EQ(unit->hp, 47);
  unit->exp = 250;
  unit->LevelUp();
  EXPECT_EQ(unit->hp, 50);
}

// nextExp is a running total, not the size of one step: the fourth step of 200 on top of 450 gives
// 650. The third step would be 225 without exp_max. A unit made at a level starts with exactly the
// total that level needs.
TEST_F(UnitLevelsTest, ExperienceStepsGrowAndStopAtTheLargest) {
  // Steps 100, 150, 200, 200.
  struct Case {
    std::int32_t level;
    std::uint32_t exp, next;
  } cases[] = {{1, 0, 100}, {2, 100, 250}, {3, 250, 450}, {4, 450, 650}};
  for (const Case& c : cases) {
    UnitData* unit = MakeAtLevel("capped", c.level);
    EXPECT_EQ(unit->exp, c.exp) << c.level;
    EXPECT_EQ(unit->nextExp, c.next) << c.level;
  }
  // The second step of 105 percent is 104 after cutting down, so the total is 100 + 104.
  UnitData* slow = MakeAtLevel("slow", 2);
  EXPECT_EQ(slow->nextExp, 204u);
}

// Steps growing by five percent pass the 32-bit range long before this level. Both totals must
// stop at the largest value, since a wrapped one would look like a small requirement.
TEST_F(UnitLevelsTest, HugeLevelsSaturateTheExperience) {
  UnitData* unit = MakeAtLevel("slow", 2000000000);
  EXPECT_EQ(unit->exp, 4294967295u);
  EXPECT_EQ(unit->nextExp, 4294967295u);
}

TEST_F(UnitLevelsTest, LevelUpRunsUntilTheExperienceIsShort) {
  UnitData* unit = MakeAtLevel("capped", 1);
  // 460 covers the totals 100, 250 and 450 but not 650, so one call climbs three levels.
  // Experience is compared and not spent, which is why exp is still 460 afterwards.
  unit->exp = 460;
  unit->LevelUp();
  EXPECT_EQ(unit->level, 4);
  EXPECT_EQ(unit->nextExp, 650u);
  EXPECT_EQ(unit->exp, 460u);
}

TEST_F(UnitLevelsTest, LevelLimitKeepsTheExperience) {
  UnitData* unit = MakeAtLevel("free", 1);
  // No "exp": every step is 0, one call goes straight to the limit.
  unit->LevelUp();
  EXPECT_EQ(unit->level, 3);
  // At level_max a surplus neither raises the level nor gets cut off.
  unit->exp = 999;
  unit->LevelUp();
  EXPECT_EQ(unit->level, 3);
  EXPECT_EQ(unit->exp, 999u);
}

// Going from level 9 to 10 meets both squire*10 and knight*10, so a single LevelUp passes through
// squire and ends at knight. The knight names no friend, so the set drawn at the squire remains.
TEST_F(UnitLevelsTest, ClassChangesChainInOneCall) {
  UnitData* unit = MakeAtLevel("page", 9);
  EXPECT_EQ(unit->unitClass, "page");
  unit->friends = {"old"};
  // Reaching the total exactly is enough for the next level.
  unit->exp = unit->nextExp;
  unit->LevelUp();
  EXPECT_EQ(unit->level, 10);
  EXPECT_EQ(unit->unitClass, "knight");
  EXPECT_EQ(unit->attack, 50);                             // the knight's own floor
  EXPECT_EQ(unit->friends, std::set<std::string>{"elf"});  // redrawn at the squire
}

// At level 5 both changes are due. The step from loopb back to loopa is not taken, otherwise the
// call would never return.
TEST_F(UnitLevelsTest, ClassChangeLoopEnds) {
  UnitData* unit = MakeAtLevel("loopa", 5);
  unit->ChangeClass();
  EXPECT_EQ(unit->unitClass, "loopb");
}

// A skill2 count of 2 draws two of a, b and c and places them after the fixed skill; a count of -2
// places them before it. The draw is random, so it is repeated and only size, position and variety
// are checked.
TEST_F(UnitLevelsTest, DrawnSkillsCountAndPlace) {
  std::set<std::vector<std::string>> draws;
  for (int i = 0; i < 20; ++i) {
    UnitData* unit = MakeAtLevel("drawer", 1);
    unit->InitSkillsAndConsti(false);
    ASSERT_EQ(unit->skills.size(), 3u);
    EXPECT_EQ(unit->skills.front(), "fixed");
    draws.insert(unit->skills);
    // A rebuild keeps the drawn skills (in a new order).
    std::set<std::string> before(unit->skills.begin(), unit->skills.end());
    unit->InitSkillsAndConsti(true);
    EXPECT_EQ(std::set<std::string>(unit->skills.begin(), unit->skills.end()), before);
  }
  // Lists are compared with their order, so this fails only if all twenty draws gave the same
  // skills in the same order.
  EXPECT_GT(draws.size(), 1u);
  UnitData* after = MakeAtLevel("drawer2", 1);
  after->InitSkillsAndConsti(false);
  ASSERT_EQ(after->skills.size(), 3u);
  EXPECT_EQ(after->skills.back(), "fixed");
}

// The class skill gift has talent = on, so grunt goes without it. His own list expands to a, b, a,
// a, b; once delskill has taken its share, two a and one b are left, and the repeated a collapses.
TEST_F(UnitLevelsTest, TalentSkillsOnlyForTalents) {
  UnitData* hero = MakeAtLevel("hero", 1);
  hero->InitSkillsAndConsti(false);
  EXPECT_EQ(hero->skills, (std::vector<std::string>{"plain", "gift"}));
  UnitData* grunt = MakeAtLevel("grunt", 1);
  grunt->InitSkillsAndConsti(false);
  // "delskill = pair" removes one "a" and one "b" of the unit's own list.
  EXPECT_EQ(grunt->skills, (std::vector<std::string>{"plain", "a", "b"}));
}

TEST_F(UnitLevelsTest, ResistancesMovetypeAndFloors) {
  UnitData* hero = MakeAtLevel("hero", 1);
  hero->InitSkillsAndConsti(false);
  // The unit's fire 9 replaces the class's 4 and is not added to it; wind comes from the class
  // untouched.
  EXPECT_EQ(hero->resistances, (std::map<std::string, std::int32_t>{{"fire", 9}, {"wind", 3}}));
  EXPECT_EQ(hero->movetype, "boots");
  EXPECT_EQ(hero->attack, 30);  // the class's own attack is a floor
  UnitData* grunt = MakeAtLevel("grunt", 1);
  grunt->InitSkillsAndConsti(false);
  // Race, class and unit are merged by key. The class's fire 4 wins over the race's 2, while ice
  // exists only in the race.
  EXPECT_EQ(grunt->resistances,
            (std::map<std::string, std::int32_t>{{"fire", 4}, {"ice", 7}, {"wind", 3}}));
  // The class grower sets no movetype, so the race's paw applies.
  UnitData* beast = MakeAtLevel("grower", 1);
  beast->InitSkillsAndConsti(false);
  EXPECT_EQ(beast->movetype, "paw");
}

// Only the entry for the highest level reached counts: at 25 the unit has b and no longer a.
TEST_F(UnitLevelsTest, LearnedSkillsByLevel) {
  UnitData* unit = MakeAtLevel("learner", 15);
  unit->ChangeClass();
  EXPECT_EQ(unit->skills, (std::vector<std::string>{"base", "a"}));
  UnitData* older = MakeAtLevel("learner", 25);
  older->ChangeClass();
  EXPECT_EQ(older->skills, (std::vector<std::string>{"base", "b"}));
  UnitData* young = MakeAtLevel("learner", 5);
  young->ChangeClass();
  EXPECT_EQ(young->skills, std::vector<std::string>{"base"});  // nothing learned yet
  // An entry of -20 is already learned at level 20 and its skill ends up ahead of base. The unit's
  // own learn list is used in place of the class's, which would have given b.
  UnitData* front = MakeAtLevel("frontlearner", 20);
  front->ChangeClass();
  EXPECT_EQ(front->skills, (std::vector<std::string>{"front", "base"}));
}

// Three rules make the normal form: a repeated skill keeps its first place; among skills with the
// same fkey name the highest number stays, and on a tie the first; the rest is ordered by sortkey,
// with equal keys keeping their order. A skill without a sortkey falls between -1 and 5.
TEST_F(UnitLevelsTest, NormalFormOfASkillList) {
  struct Case {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"a", "b", "a"}, {"a", "b"}},
      {{"low", "high", "a"}, {"high", "a"}},
      {{"high", "low"}, {"high"}},
      {{"low", "same"}, {"low"}},
      {{"late", "a", "early", "b"}, {"early", "a", "b", "late"}},
  };
  for (Case& c : cases) {
    std::vector<std::string> list = c.in;
    data_.NormalizeSkillList(list);
    EXPECT_EQ(list, c.out);
  }
}

// CreateUnit alone must give the finished unit, with no separate call to InitSkillsAndConsti or
// ChangeClass.
TEST_F(UnitLevelsTest, BuildingAUnitAppliesTheLevelRules) {
  UnitData* hero = data_.CreateUnit("hero", nullptr, false);
  EXPECT_EQ(hero->skills, (std::vector<std::string>{"plain", "gift"}));
  EXPECT_EQ(hero->movetype, "boots");
  EXPECT_EQ(hero->resistances.at("fire"), 9);
  // This second script adds to kScript, which supplies page and the skill a. The item shows up in
  // the unit's skill list.
  Load("unit veteran {\n class = page\n level = 12\n item = a\n}\n");
  UnitData* veteran = data_.CreateUnit("veteran", nullptr, false);
  EXPECT_EQ(veteran->unitClass, "knight");  // changes its level already reaches
  EXPECT_EQ(veteran->skills, std::vector<std::string>{"a"});
  // Twelve equal steps of 10, because exp_mul = 100 keeps the step constant.
  EXPECT_EQ(veteran->nextExp, 120u);
}

}  // namespace
