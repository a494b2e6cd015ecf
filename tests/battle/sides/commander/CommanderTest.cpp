// The computer commander: its preparation (preparation time, retreat
// threshold, decision rhythm, skill ranking) and its orders (curers, the
// call-outs) on the fixture battle's small world.

#include <gtest/gtest.h>

#include <algorithm>

#include "BattleFixture.h"
#include "battle/sides/commander/CommanderLinks.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/Random.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

// Lets a test choose the battlefield type and the elapsed time directly, without running a battle
// to reach them.
class TestLinks : public CommanderLinks {
 public:
  bool IsCastleBattle() const override { return castle; }
  std::int32_t ElapsedTime() const override { return elapsed; }
  bool castle = false;
  std::int32_t elapsed = 0;
};

class CommanderTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The digit in a skill's name is the weight its attribute gets in the ranking test: "a" is
    // tallied at -7, "b" at -3 and "c" at -1. "d" is the fully resisted one, and "side" mixes a
    // good attribute with it.
    Define(R"(
skill s7a {
  func = missile
  attr = a
}
skill s7b {
  func = missile
  attr = a
}
skill s3a {
  func = missile
  attr = b
}
skill s3b {
  func = missile
  attr = b
}
skill s1 {
  func = missile
  attr = c
}
skill wall {
  func = missile
  attr = d
}
skill wall2 {
  func = missile
  attr = d
}
skill side {
  func = missile
  attr = a
  add = d
}
skill curepoi {
  func = heal
  attr = poi
}
skill cureall {
  func = heal
  attr = all
}
skill heal {
  func = heal
  attr = hp
}
)");
    SetCommanderLinks(&links_);
  }
  void TearDown() override {
    SetCommanderLinks(nullptr);
    // A global setting that lengthens the decision interval; left on, it would shift the decision
    // calls that later tests expect.
    UnitKeepForm = false;
    BattleTest::TearDown();
  }

  // A unit of the side in a troop of its own, placed nowhere, with the
  // named skills.
  Unit* Member(Side& side, std::initializer_list<const char*> skills) {
    Troop* troop = MakeTroop(side, &side == red_.get() ? redPower_ : bluePower_, {"fighter"});
    Unit* unit = troop->members.front();
    // The fighter's own skills are removed so that only the named ones take part in ranking and
    // healing.
    unit->skills.clear();
    for (const char* name : skills) unit->skills.push_back(data_.GetSkill(name));
    return unit;
  }
  // The rank is stored in the skill data that all units share, so it can be read without going
  // through a unit.
  std::int32_t Rank(const char* skill) { return data_.GetSkill(skill)->rankOtherSide; }

  TestLinks links_;
};

TEST_F(CommanderTest, RankSkillsNumbersTheOrderAndKeepsTheMark) {
  Member(*red_, {"s7a", "s7b", "s3a", "s3b", "s1", "wall", "wall2", "side", "heal"});
  Member(*blue_, {});
  Member(*blue_, {});
  // The tally is written by hand so that the expected order follows from these four numbers. The
  // two blue units above matter too, because the deduction for "side" grows with their number.
  blue_->attributeTally = {{"a", -7}, {"b", -3}, {"c", -1}, {"d", Person::kFullyResisted}};
  // A leftover rank, to show that the ranking sets a healing skill back to 0 instead of leaving it
  // alone.
  data_.GetSkill("heal")->rankOtherSide = 42;
  red_->RankSkills();
  // "side": -(-7) + 5 × 2 units less, so 7 - 10 = -3 sorts last.
  EXPECT_EQ(Rank("s7a"), 10000);
  EXPECT_EQ(Rank("s7b"), 10000);
  // Equal weights share a number only at the top here: s7a and s7b both get 10000, while s3a and
  // s3b, both at 3, are numbered one after the other in the order they were listed.
  EXPECT_EQ(Rank("s3a"), 9999);
  EXPECT_EQ(Rank("s3b"), 9998);
  EXPECT_EQ(Rank("s1"), 9997);
  EXPECT_EQ(Rank("side"), 9996);
  // A skill with nothing but the fully resisted attribute gets the mark and takes no place in the
  // numbering.
  EXPECT_EQ(Rank("wall"), Enemy::kMarked);
  EXPECT_EQ(Rank("wall2"), Enemy::kMarked);
  EXPECT_EQ(Rank("heal"), 0);
}

TEST_F(CommanderTest, PreparationTimesAndRetreatRatioWithDefaults) {
  Member(*red_, {});
  Member(*blue_, {});
  // The bounds below would also hold for a constant 2.0; the highest value over all seeds shows
  // that the ratio really varies.
  double highest = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    SeedRand(seed);
    red_->StartBattle();
    blue_->StartBattle();
    EXPECT_GE(red_->retreatRatio, 2.0);
    EXPECT_LT(red_->retreatRatio, 3.0);
    highest = std::max(highest, red_->retreatRatio);
    EXPECT_GE(red_->prepareTimer, 50);
    EXPECT_LE(red_->prepareTimer, 99);
    // Only the size of the defender's timer is checked, since its sign may differ.
    EXPECT_GE(std::abs(blue_->prepareTimer), 50);
    EXPECT_LE(std::abs(blue_->prepareTimer), 99);
    EXPECT_EQ(red_->frameCounter, 0);
    // The defender's counter starts 40 frames behind, which is what delays its decisions against
    // the attacker's.
    EXPECT_EQ(blue_->frameCounter, -40);
  }
  EXPECT_GT(highest, 2.5);  // kosen 50 spreads it over the whole range
}

TEST_F(CommanderTest, ADefenderThatCannotEscapeNeverRetreatsByRatio) {
  Member(*red_, {});
  // One unit that cannot escape is enough: the ratio is then a fixed huge value instead of a draw
  // between 2 and 3.
  Member(*blue_, {})->noEscape = true;
  blue_->StartBattle();
  EXPECT_EQ(blue_->retreatRatio, 1000000.0);
}

// The Act calls (from 1) on which the side decided, up to `calls`.
std::vector<std::int32_t> DecisionCalls(Enemy& side, std::int32_t calls) {
  std::vector<std::int32_t> decided;
  for (std::int32_t call = 1; call <= calls; ++call) {
    // -1 serves as a marker: a decision writes the current strength over it, and a call without a
    // decision leaves it standing.
    side.strengthNow = -1;
    side.Act();
    if (side.strengthNow != -1) decided.push_back(call);
  }
  return decided;
}

TEST_F(CommanderTest, DecisionsEveryIntervalTheDefender40FramesLater) {
  Member(*red_, {"s1"});
  Member(*blue_, {"s1"});
  red_->StartBattle();
  blue_->StartBattle();
  // The mode is set after StartBattle, and again after the second start below, so that the rhythm
  // is measured in the same mode each time.
  red_->mode = blue_->mode = 3;
  EXPECT_EQ(DecisionCalls(*red_, 450), (std::vector<std::int32_t>{1, 201, 401}));
  // Call n sees the starting counter plus n - 1, so the defender reaches 0 at call 41 and 200 at
  // call 241. Its very first call decides as well, although the counter then stands at -40.
  EXPECT_EQ(DecisionCalls(*blue_, 450), (std::vector<std::int32_t>{1, 41, 241, 441}));
  UnitKeepForm = true;
  // Starting again takes the counter back to 0; otherwise the 450 calls already made would shift
  // the expected ones. Keeping formation doubles the interval from 200 to 400.
  red_->StartBattle();
  red_->mode = 3;
  EXPECT_EQ(DecisionCalls(*red_, 850), (std::vector<std::int32_t>{1, 401, 801}));
}

TEST_F(CommanderTest, SkillsAreRankedAgainEvery320Frames) {
  Member(*red_, {"s1"});
  Member(*blue_, {});
  red_->StartBattle();
  red_->mode = 3;
  red_->Act();
  EXPECT_EQ(Rank("s1"), 10000);
  // An arbitrary value that survives only as long as no ranking takes place: calls 2 to 320 see
  // the counter at 1 to 319.
  data_.GetSkill("s1")->rankOtherSide = 5;
  for (int call = 2; call <= 320; ++call) red_->Act();
  EXPECT_EQ(Rank("s1"), 5);
  red_->Act();  // the 321st: the counter stands at 320
  EXPECT_EQ(Rank("s1"), 10000);
}

TEST_F(CommanderTest, CurersAreAssignedUpToTheNeed) {
  struct Case {
    std::int32_t poisoned;
    std::size_t assigned;
  };
  // The need follows the number of poisoned units, but there are only three curers, so four
  // poisoned units still get three.
  for (const Case c : {Case{4, 3}, Case{2, 2}, Case{0, 0}}) {
    // Empties the side, so that curers and patients of the previous case do not count in this one.
    red_->ReleaseUnits();
    red_->Reset();
    Unit* all = Member(*red_, {"cureall"});
    Unit* poi1 = Member(*red_, {"curepoi"});
    Unit* poi2 = Member(*red_, {"curepoi"});
    for (std::int32_t i = 0; i < c.poisoned; ++i) {
      // A gauge below zero means the unit is poisoned; setting it to 0 further down cures it.
      Member(*red_, {})->statusGauge[Status::Poison] = -10;
    }
    red_->ClassifyUnits();
    red_->AssignHealers();
    EXPECT_EQ(red_->assignedCurers.Size(), c.assigned) << c.poisoned << " poisoned";
    // The all-curer comes first, then the poison curers in order.
    EXPECT_EQ(red_->assignedCurers.Contains(all), c.assigned >= 1);
    EXPECT_EQ(red_->assignedCurers.Contains(poi1), c.assigned >= 2);
    EXPECT_EQ(red_->assignedCurers.Contains(poi2), c.assigned >= 3);
    // Cured: every curer is released.
    for (Unit* unit : red_->units) unit->statusGauge[Status::Poison] = 0;
    // The units are not classified again, so the need must be taken afresh from the gauges on each
    // call.
    red_->AssignHealers();
    EXPECT_TRUE(red_->assignedCurers.Empty());
  }
}

TEST_F(CommanderTest, CallOutKeys) {
  Unit* voice = Member(*blue_, {});
  Member(*red_, {});
  blue_->StartBattle();
  // Set after StartBattle and by hand, so that exactly this unit receives the key.
  blue_->voiceUnits = {voice};
  struct Case {
    std::int32_t code;
    std::int32_t frameCounter;
    bool castle;
    const char* key;
  };
  // Limit 500: elapsed 100 is the end of the opening.
  links_.elapsed = 100;
  // The rows show two adjustments to the plain key. At a low frame counter, codes 3 and 8 turn
  // into "advance"; in a castle, "advance" turns into "even". Code 8 passes through both: "back"
  // at 50, "advance" at -30, and "even" at 10 in a castle. Code 0 is "hold" at either counter.
  const Case cases[] = {
      {0, 50, false, "hold"},    {1, 50, false, "even"},     {2, 50, false, "even"},
      {3, 50, false, "push"},    {6, 50, false, "advance"},  {7, 50, false, "even"},
      {8, 50, false, "back"},    {5, 50, false, "hold"},     {0, 10, false, "hold"},
      {3, 10, false, "advance"}, {8, -30, false, "advance"}, {8, 10, true, "even"},
      {6, 50, true, "even"},
  };
  for (const Case& c : cases) {
    links_.castle = c.castle;
    blue_->frameCounter = c.frameCounter;
    // Cleared so that a key left from the previous row cannot pass for this one's.
    voice->voiceKey.clear();
    blue_->CallOut(c.code);
    EXPECT_EQ(voice->voiceKey, c.key) << c.code << " at " << c.frameCounter;
  }
  // In the opening, "even" becomes "advance".
  links_.castle = false;
  // One frame before the end of the opening; the same code 7 at counter 50 gave "even" at 100.
  links_.elapsed = 99;
  blue_->frameCounter = 50;
  blue_->CallOut(7);
  EXPECT_EQ(voice->voiceKey, "advance");
}

TEST_F(CommanderTest, AHoldingSideWithoutTroopValueKeepsHolding) {
  // The defender's only unit belongs to no troop: its troop value is 0.
  new Unit(&manager_.window, Record("fighter", bluePower_), bluePower_, blue_.get(), nullptr);
  Member(*red_, {});
  blue_->StartBattle();
  blue_->mode = 0;
  blue_->prepareTimer = -10;
  links_.elapsed = 0;
  // The step is called directly, so the outcome does not depend on whether this frame is one on
  // which the side decides.
  blue_->StepHoldMode(0);
  EXPECT_EQ(blue_->mode, 0);
}

}  // namespace
}  // namespace battletest
