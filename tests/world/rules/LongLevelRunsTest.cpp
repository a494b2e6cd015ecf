// Level-ups toward a level limit as high as the 32-bit range: the levels
// between two changes (a class change, a learned skill) are taken at once,
// with the same result as one at a time, so that neither a script's
// levelup nor a power's training nor a battle's experience runs for every
// level of a scenario's huge limit.

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "support/MeteredWork.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::RulesTest;

constexpr const char* kScript = R"(
class far {
  level_max = 2147483647
  hp = 100
  hpUp = 7
  hpMax = 5000
  attack = 10
  attackUp = -3
  magic = 2147483000
  magicUp = 1000
  exp = 100
  exp_mul = 100
  change = farther*1000
}
class farther : far {
  hpUp = 2
  hpMax = 9000
  learn = 1500, a
}
class free {
  level_max = 2147483647
  hp = 5
  hpUp = 1
  learn = 100000, b
}
class growing {
  level_max = 400
  hp = 50
  hpUp = 3
  hpMax = 700
  defense = 9
  defenseUp = -1
  exp = 10
  exp_mul = 120
  exp_max = 90
  change = grown*30
}
class grown : growing {
  hpUp = 5
  learn = 45, a, 120, b, 121, c
}
class flat {
  level_max = 300
  speed = 4
  speedUp = 2
  exp = 7
  exp_mul = 100
  learn = 50, a, -90, c
}
class stalled {
  level_max = 250
  mp = 3
  mpUp = 1
  exp = 40
  exp_mul = 50
  learn = 60, b
}
class forgets {
  level_max = 300
  hp = 5
  hpUp = 1
  exp = 7
  exp_mul = 100
  learn = 10, no_such_skill, 120, a
}
class forgetful : forgets {
  level_max = 2147483647
  learn = 10, no_such_skill, 5000, a
}
class unlearning {
  level_max = 300
  mp = 2
  mpUp = 1
  exp = 9
  exp_mul = 110
  exp_max = 60
  learn = 20, b, 150, c
}
class far_unlearning : unlearning {
  level_max = 2147483647
}
unit shedder {
  class = unlearning
  delskill2 = b
}
unit far_shedder {
  class = far_unlearning
  delskill2 = b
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
)";

class LongLevelRunsTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Load(kScript);
  }
};

struct Shown {
  std::int32_t level, hp, mp, attack, defense, magic, speed;
  std::uint32_t exp, nextExp;
  std::string unitClass;
  std::vector<std::string> skills;
  bool operator==(const Shown&) const = default;
};

Shown Show(const UnitData& u) {
  return {u.level, u.hp,  u.mp,      u.attack,    u.defense, u.magic,
          u.speed, u.exp, u.nextExp, u.unitClass, u.skills};
}

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  out << "level " << s.level << " " << s.unitClass << " hp " << s.hp << " mp " << s.mp << " attack "
      << s.attack << " defense " << s.defense << " magic " << s.magic << " speed " << s.speed
      << " exp " << s.exp << "/" << s.nextExp << " skills";
  for (const std::string& skill : s.skills) out << " " << skill;
  return out;
}

// Thirty thousand units of work are a few hundred levels taken one by one.
constexpr std::int64_t kFewLevels = 30'000;

TEST_F(LongLevelRunsTest, TrainingToALimitAtThe32BitLimitTakesTheChangesOnly) {
  UnitData* unit = MakeAtLevel("far", 1);
  ASSERT_TRUE(testsupport::FinishesWithin(kFewLevels, [&] { unit->LevelUps(INT32_MAX); }));
  EXPECT_EQ(unit->level, INT32_MAX);
  EXPECT_EQ(unit->unitClass, "farther");                   // at level 1000
  EXPECT_EQ(unit->skills, std::vector<std::string>{"a"});  // learned at 1500
  EXPECT_EQ(unit->hp, 9000);                               // 5000 by level 1000, then 2 a level
  EXPECT_EQ(unit->attack, INT32_MIN);                      // 3 less a level, saturated
  EXPECT_EQ(unit->magic, INT32_MAX);
  // Steps of 100: the thresholds pass the 32-bit limit at level 42,949,673.
  EXPECT_EQ(unit->exp, 4294967295u);
  EXPECT_EQ(unit->nextExp, 4294967295u);
}

// A learned name that never stays in the list (no skill of that name, or
// one the unit's delskill2 takes away) is missing at every level after its
// own: the rebuilds give the same list and the levels are taken at once.
TEST_F(LongLevelRunsTest, ALearnedSkillThatNeverStaysCostsItsChangesOnly) {
  struct Case {
    const char* definition;
    std::vector<std::string> skills;
  };
  const Case cases[] = {{"forgetful", {"a"}}, {"far_shedder", {"c"}}};
  for (const Case& c : cases) {
    UnitData* unit = MakeAtLevel(c.definition, 1);
    ASSERT_TRUE(testsupport::FinishesWithin(kFewLevels, [&] { unit->LevelUps(INT32_MAX); }))
        << c.definition;
    EXPECT_EQ(unit->level, INT32_MAX) << c.definition;
    EXPECT_EQ(unit->skills, c.skills) << c.definition;
  }
}

TEST_F(LongLevelRunsTest, ExperienceWithoutStepsRisesToTheLimitInOneCall) {
  UnitData* unit = MakeAtLevel("free", 1);
  ASSERT_TRUE(testsupport::FinishesWithin(kFewLevels, [&] { unit->LevelUp(); }));
  EXPECT_EQ(unit->level, INT32_MAX);
  EXPECT_EQ(unit->hp, INT32_MAX);
  EXPECT_EQ(unit->skills, std::vector<std::string>{"b"});
  EXPECT_EQ(unit->exp, 0u);
  EXPECT_EQ(unit->nextExp, 0u);
  // Steps of 40, 20, 10, 5, 2, 1 and then 0: the first level whose step is 0
  // cuts the experience to its threshold, and every later one is free.
  UnitData* stalled = MakeAtLevel("stalled", 1);
  stalled->exp = 1000;
  stalled->LevelUp();
  EXPECT_EQ(stalled->level, 250);
  EXPECT_EQ(stalled->exp, 78u);
  EXPECT_EQ(stalled->nextExp, 78u);
  EXPECT_EQ(stalled->mp, 3 + 249);
  EXPECT_EQ(stalled->skills, std::vector<std::string>{"b"});
}

// The same level-ups taken at once and one round at a time, through class
// changes, learned skills (one of them at a negative level, others that
// never stay), growing,
// steady and shrinking experience steps, caps and falling stats.
TEST_F(LongLevelRunsTest, LevelsTakenAtOnceEqualLevelsTakenOneByOne) {
  struct Case {
    const char* unitClass;
    std::int32_t start;
    std::int64_t rounds;
  };
  const Case cases[] = {
      {"growing", 1, 1},    {"growing", 1, 2},    {"growing", 1, 29},   {"growing", 1, 30},
      {"growing", 5, 200},  {"growing", 1, 1000}, {"growing", 40, 81},  {"flat", 1, 3},
      {"flat", 1, 49},      {"flat", 1, 50},      {"flat", 2, 120},     {"flat", 1, 1000},
      {"stalled", 1, 5},    {"stalled", 3, 100},  {"stalled", 1, 999},  {"forgets", 1, 9},
      {"forgets", 1, 10},   {"forgets", 3, 200},  {"forgets", 1, 1000}, {"shedder", 1, 25},
      {"shedder", 19, 140}, {"shedder", 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.unitClass << " from " << c.start << ", " << c.rounds);
    UnitData* atOnce = MakeAtLevel(c.unitClass, c.start);
    UnitData* oneByOne = MakeAtLevel(c.unitClass, c.start);
    atOnce->LevelUps(c.rounds);
    for (std::int64_t i = 0; i < c.rounds; ++i) oneByOne->LevelUps(1);
    EXPECT_EQ(Show(*atOnce), Show(*oneByOne));
  }
}

// Experience that pays for many levels at once rises as far as it pays
// for, and stays as it was; the same levels paid one round at a time.
TEST_F(LongLevelRunsTest, ExperienceRisesAsFarAsItPays) {
  struct Case {
    const char* unitClass;
    std::int32_t start;
    std::uint32_t exp;
  };
  const Case cases[] = {{"flat", 1, 6},           {"flat", 1, 7},
                        {"flat", 1, 700},         {"flat", 3, 2000},
                        {"flat", 1, 4294967295u}, {"growing", 1, 500},
                        {"growing", 1, 9000},     {"growing", 2, 4294967295u},
                        {"forgets", 1, 900},      {"shedder", 2, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.unitClass << " from " << c.start << ", " << c.exp);
    UnitData* atOnce = MakeAtLevel(c.unitClass, c.start);
    UnitData* oneByOne = MakeAtLevel(c.unitClass, c.start);
    const std::int32_t limit = atOnce->GetValue("level_max").number;
    atOnce->exp = c.exp;
    atOnce->LevelUp();
    while (c.exp >= oneByOne->nextExp && oneByOne->level < limit) oneByOne->LevelUps(1);
    oneByOne->exp = c.exp;
    EXPECT_EQ(Show(*atOnce), Show(*oneByOne));
    EXPECT_TRUE(atOnce->exp < atOnce->nextExp || atOnce->level == limit);
  }
}

}  // namespace
