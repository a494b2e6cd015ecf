// Volleys fired shot by shot in a fan, heals that act at once or travel,
// the choice among many heal candidates, and summons into a new troop.

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "CombatFixture.h"
#include "battle/combat/CombatPools.h"
#include "battle/combat/Heal.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SkillUse.h"
#include "battle/combat/Summon.h"
#include "battle/field/objects/FloatingTexts.h"
#include "battle/units/Troop.h"
#include "core/Random.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

// Follows volleys, heals and summons through to their visible results. FireVolley steps a rush by
// itself and records the frame and angle at which each new missile appears. The heal tests call
// the heal functions directly and run battle frames only for the heal that travels. The summon
// test lets the battle run its rush, then inspects the troop the new units joined.
class VolleyHealSummonTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // The fans give no rush_interval, so they show the default spacing. The two heals differ only
    // in speed, which decides whether the heal travels.
    Define(R"(
skill fan5 {
  func = missile
  str = fix*1
  range = 400
  speed = 100
  rush = 5
  rush_degree = 10
  w = 8
  h = 8
}
skill fan4 {
  func = missile
  str = fix*1
  range = 400
  speed = 100
  rush = 4
  rush_degree = 10
  w = 8
  h = 8
}
skill quick_heal {
  func = heal
  str = magic*100
  attr = hp
  range = 300
  w = 16
  h = 16
}
skill slow_heal {
  func = heal
  str = magic*100
  attr = hp
  range = 300
  speed = 300
  w = 16
  h = 16
}
skill call_troop {
  func = summon
  add = fighter
  rush = 3
  range = 96
  yorozu = troop2*1
  time = 2
}
)");
  }

  // The direction of every missile fired by the volley, frame by frame.
  struct Shot {
    // Counted from 1, the first Act of the rush.
    std::int32_t frame;
    double degrees;  // from the aim
  };
  // Only the rush is stepped, so its missiles keep the direction they were launched with while the
  // angles are read. A missile is known by its launchNumber and recorded once, in the frame it
  // first appears.
  std::vector<Shot> FireVolley(const char* skill) {
    Unit& shooter = *Fighter(*red_, 300, 300);
    Unit& target = *Fighter(*blue_, 600, 300);
    RushRequest request;
    request.skill = Skill(skill);
    request.source = SkillSource::Of(shooter);
    request.target = &target;
    RushMissile* rush = StartRushMissile(request);
    EXPECT_NE(rush, nullptr);
    std::vector<Shot> shots;
    // Returns by hand because ASSERT_NE cannot be used in a function that returns a value.
    if (rush == nullptr) return shots;
    const double aim = rush->aimDirection;
    std::set<std::uint32_t> seen;
    // The longest volley here, five shots 5 frames apart, fires its last on frame 21, so 30 leaves
    // room to notice an extra shot.
    for (std::int32_t frame = 1; frame <= 30 && rush->inUse; ++frame) {
      rush->Act();
      for (Missile* m : InUseMissiles()) {
        // The insert reports false for a number already in the set, so missiles from earlier
        // frames are passed over.
        if (!seen.insert(m->launchNumber).second) continue;
        // The remainder brings the difference into half a turn either way, so a shot 20 degrees to
        // one side reads as -20 and not 340.
        const double degrees = std::remainder(m->direction - aim, 2 * kPi) / kDegree;
        // Rounding to a thousandth of a degree removes small errors from the angle arithmetic,
        // which lets the test compare within 1e-6.
        shots.push_back({frame, std::round(degrees * 1000) / 1000});
      }
    }
    return shots;
  }

  static std::vector<Missile*> InUseMissiles() {
    std::vector<Missile*> found;
    CombatPool<Missile>().ForEach([&](Missile& m) {
      if (m.inUse != 0) found.push_back(&m);
    });
    // The pool's order need not be the order of launch, so sorting keeps shots that appear in one
    // frame in sequence.
    std::sort(found.begin(), found.end(),
              [](const Missile* a, const Missile* b) { return a->launchNumber < b->launchNumber; });
    return found;
  }
};

TEST_F(VolleyHealSummonTest, AVolleyFiresAFanCentredOnTheAimShotByShot) {
  struct Case {
    const char* skill;
    std::vector<double> degrees;
  };
  // Shots lie 10 degrees apart around the aim, so the first is at -(n - 1) / 2 * 10. Five shots
  // start at -20 with one dead ahead. Four start at -15 and none flies straight along the aim.
  const Case cases[] = {
      {"fan5", {-20, -10, 0, 10, 20}},
      {"fan4", {-15, -5, 5, 15}},
  };
  for (const Case& c : cases) {
    const std::vector<Shot> shots = FireVolley(c.skill);
    ASSERT_EQ(shots.size(), c.degrees.size()) << c.skill;
    for (std::size_t i = 0; i < shots.size(); ++i) {
      // The first at once, then one every 5 frames.
      EXPECT_EQ(shots[i].frame, 1 + 5 * static_cast<std::int32_t>(i)) << c.skill << " " << i;
      EXPECT_NEAR(shots[i].degrees, c.degrees[i], 1e-6) << c.skill << " " << i;
    }
    // FireVolley starts with an empty set of seen numbers, so missiles left from this volley would
    // be counted as shots of the next.
    FreeCombatPools();
  }
}

TEST_F(VolleyHealSummonTest, AHealOfNoSpeedActsAndShowsAtOnceATravellingOneShowsOnArrival) {
  Unit& healer = *Fighter(*red_, 300, 300);
  healer.magic = 40;
  Unit& patient = *Fighter(*red_, 360, 300);
  patient.maxHp = 200;
  patient.hp = 100;
  // Well above the two heals of 40, so that the cap does not cut them.
  patient.healCap = 1000;

  LaunchHeal(patient, healer, *Skill("quick_heal"));
  // The strength magic*100 is 100 percent of a magic of 40, which takes 100 to 140.
  EXPECT_EQ(patient.hp, 140);
  EXPECT_EQ(patient.pendingNumber, 40);
  EXPECT_EQ(CombatPool<Heal>().InUse(), 0u);

  // Cleared so that the travelling heal's number can be told from the one just shown.
  patient.pendingNumber = 0;
  LaunchHeal(patient, healer, *Skill("slow_heal"));
  EXPECT_EQ(patient.hp, 180);           // at once
  EXPECT_EQ(patient.pendingNumber, 0);  // but not shown yet
  EXPECT_EQ(CombatPool<Heal>().InUse(), 1u);
  const std::size_t numbers = NumberTextsShown();
  std::int32_t frames = 0;
  // The patient is 60 pixels away and a speed of 300 is 3 pixels a frame, so the trip takes about
  // 20 frames. The limit of 200 only stops the loop if the heal never arrives.
  for (; frames < 200 && CombatPool<Heal>().InUse() != 0; ++frames) {
    EXPECT_EQ(NumberTextsShown(), numbers) << "frame " << frames;
    RunFrames(1);
  }
  EXPECT_GT(frames, 10);
  EXPECT_EQ(CombatPool<Heal>().InUse(), 0u);
  // The number waits for the frame after the arrival, so one more frame runs before it is looked
  // for.
  RunFrames(1);
  EXPECT_GT(NumberTextsShown(), numbers);
}

TEST_F(VolleyHealSummonTest, AmongMoreThanFourCandidatesARandomOneOfTheBestFourIsHealed) {
  Unit& healer = *Fighter(*red_, 300, 300);
  // Heals a single point, enough to tell who was chosen without changing who is most hurt.
  healer.magic = 1;
  healer.mp = 1000;
  std::vector<Unit*> wounded;
  for (std::int32_t i = 0; i < 6; ++i) {
    Unit& unit = *Fighter(*red_, 340 + 30 * i, 360);
    unit.maxHp = 100;
    unit.hp = 10 + 10 * i;  // the first four are the most hurt
    unit.healCap = 100000;
    wounded.push_back(&unit);
    // The candidates are listed by hand, all within the skill's range of 300, instead of being
    // gathered by the battle.
    healer.healList.push_back({&unit, 50.0 + i});
  }
  std::vector<std::int32_t> healed(6, 0);
  for (std::int32_t round = 0; round < 80; ++round) {
    std::vector<std::int32_t> before;
    for (Unit* unit : wounded) before.push_back(unit->hp);
    // Clears the wait after the last use, so the healer can act again in every round.
    healer.gunDelays.clear();
    ASSERT_TRUE(combat::UseHealSkill(healer, *Skill("quick_heal")));
    for (std::size_t i = 0; i < wounded.size(); ++i) {
      if (wounded[i]->hp != before[i]) ++healed[i];
      // Undoes the heal so that each round chooses among the same six wounds.
      wounded[i]->hp = before[i];
    }
  }
  // 80 rounds shared by four give about 20 each, so more than 5 leaves room for chance and still
  // catches a choice that always falls on the same unit.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_GT(healed[i], 5) << i;
  EXPECT_EQ(healed[4], 0);
  EXPECT_EQ(healed[5], 0);
}

TEST_F(VolleyHealSummonTest, ATroop2SummonOfThreeMakesOneNewTroopOfThree) {
  Unit& summoner = *Fighter(*red_, 300, 300);
  const std::size_t troops = red_->troops.size();
  RushRequest request;
  request.skill = Skill("call_troop");
  request.source = SkillSource::Of(summoner);
  ASSERT_NE(StartRushMissile(request), nullptr);
  // Long enough for the rush of three to finish and for the new units to appear.
  RunFrames(40);
  ASSERT_EQ(summoner.summoned.size(), 3u);
  EXPECT_EQ(red_->troops.size(), troops + 1);
  Troop* troop = summoner.summoned[0]->troop;
  ASSERT_NE(troop, nullptr);
  // The summons form a troop of their own and do not join the summoner's.
  EXPECT_NE(troop, summoner.troop);
  for (Unit* unit : summoner.summoned) {
    EXPECT_EQ(unit->troop, troop);
    EXPECT_FALSE(unit->dead);
  }
  EXPECT_EQ(troop->members.size(), 3u);
  // One record for the three.
  EXPECT_EQ(summoner.summoned[1]->data, summoner.summoned[0]->data);
}

}  // namespace
}  // namespace battletest
