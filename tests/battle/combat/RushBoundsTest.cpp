// A skill's rush at any size: every launcher that counts a use's shots,
// strikes or summons by it stops where the battle has no more room (the
// pool full, the side at its unit limit) or at the pool's size, so that a
// definition's rush near the 32-bit limit ends its use at once.

#include <climits>
#include <cstdint>
#include <string>

#include "CombatFixture.h"
#include "battle/combat/CombatPools.h"
#include "battle/combat/RushMissile.h"
#include "battle/combat/SimpleMissile.h"
#include "battle/combat/SkillUse.h"
#include "battle/combat/Summon.h"
#include "world/ContextSettings.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

// Fires skills whose rush runs from a million to 2147483647 while the combat pools are held to
// this many objects, and checks that every use ends with counts set by the pool or the side's unit
// limit. The watched path goes through StartRushMissile and the rush's Act. The unwatched one
// calls ShootFan, SimpleFireSkill, ShootSkill and SpawnFollowUps, which fill the SimpleMissile
// pool. A launcher that counted up to its rush would miss the expected numbers or keep a test
// running for a very long time. The cap and BtlUnitmax outlast a single test, so the fixture sets
// and restores them around each one.
constexpr std::size_t kCap = 30;

class RushBoundsTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // With rush_interval off a whole volley falls into one Act. The value 2147483647 is the
    // largest signed 32-bit number, so adding 1 to a counter there, or multiplying the rush by its
    // degrees, would overflow in 32 bits.
    Define(R"(
skill flood {
  func = missile
  str = fix*1
  range = 400
  speed = 10
  rush = 1000000
  rush_interval = off
  w = 8
  h = 8
}
skill flood_max {
  func = missile
  str = fix*1
  range = 400
  speed = 10
  rush = 2147483647
  rush_degree = 2147483647
  rush_interval = off
  w = 8
  h = 8
}
skill spray_max {
  func = missile
  str = fix*1
  range = 400
  speed = 10
  rush = 2147483647
  rush_random_degree = 2147483647
  w = 8
  h = 8
}
skill strike_flood {
  func = sword
  str = fix*1
  attr = sword
  rush = 1000000
}
skill strike_once {
  func = sword
  str = fix*1
  attr = sword
}
skill strike_spray {
  func = sword
  str = fix*1
  attr = sword
  rush = 2147483647
  next = flood_max
}
skill horde {
  func = summon
  add = fighter
  rush = 1000000
  rush_interval = off
  range = 96
  time = 2
}
skill horde_max {
  func = summon
  add = fighter
  rush = 2147483647
  rush_interval = off
  range = 96
  time = 2
}
skill burst {
  func = missile
  str = fix*1
  range = 400
  speed = 10
  next = flood_max
  w = 8
  h = 8
}
skill burst_horde {
  func = missile
  str = fix*1
  range = 400
  speed = 10
  next = horde_max
  w = 8
  h = 8
}
)");
    FixDamageRanges();
    // Kept before any test changes the global limit, so that TearDown can put it back.
    unitMax_ = BtlUnitmax;
    SetCombatPoolCap(kCap);
  }
  void TearDown() override {
    BtlUnitmax = unitMax_;
    SetCombatPoolCap(0);
    CombatTest::TearDown();
  }

  // Starts the rush but leaves it to the caller to step it with Act, so a test can check what a
  // single frame does.
  RushMissile* Volley(const char* skill, Unit& shooter, Unit& target) {
    RushRequest request;
    request.skill = Skill(skill);
    request.source = SkillSource::Of(shooter);
    request.target = &target;
    return StartRushMissile(request);
  }

  std::int32_t unitMax_ = 0;
};

TEST_F(RushBoundsTest, AShotOfUseCountsItsRushUpToThePoolsSize) {
  struct Case {
    std::int32_t rush;
    std::int32_t shots;
  };
  // Anything below 1 still counts as one shot, values up to 30 stand as they are, and larger ones
  // are cut to the pool's 30.
  const Case cases[] = {{-5, 1}, {0, 1}, {1, 1}, {7, 7}, {30, 30}, {31, 30}, {INT_MAX, 30}};
  for (const Case& c : cases) EXPECT_EQ(ShotsOfUse(c.rush), c.shots) << c.rush;
}

TEST_F(RushBoundsTest, AVolleyInOneFrameEndsAtTheFirstShotThePoolRefuses) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  Unit& target = *Fighter(*blue_, 600, 300);
  // These leave room for 20 of the pool's 30. The volley fires 20 shots, the 21st is refused, and
  // shotsFired ends at 30 - 10 + 1 = 21, because the refused shot is counted too.
  constexpr std::int32_t kInFlight = 10;
  for (const char* skill : {"flood", "flood_max"}) {
    for (std::int32_t i = 0; i < kInFlight; ++i)
      ASSERT_NE(Launch("flood", shooter, &target), nullptr);
    RushMissile* rush = Volley(skill, shooter, target);
    ASSERT_NE(rush, nullptr) << skill;
    rush->Act();
    EXPECT_FALSE(rush->inUse) << skill;
    EXPECT_EQ(CombatPool<Missile>().InUse(), kCap) << skill;
    // The shots that flew and the one refused, of a million and more.
    EXPECT_EQ(rush->shotsFired, static_cast<std::int32_t>(kCap) - kInFlight + 1) << skill;
    // Empties the pool for the second half. Here shotsFired is 30 and not 31, since the use
    // reaches its own limit before any shot is refused.
    FreeCombatPools();
    // With the pool empty the volley ends at the pool's size, the most one
    // use fires.
    rush = Volley(skill, shooter, target);
    ASSERT_NE(rush, nullptr) << skill;
    rush->Act();
    EXPECT_FALSE(rush->inUse) << skill;
    EXPECT_EQ(rush->shotsFired, static_cast<std::int32_t>(kCap)) << skill;
    FreeCombatPools();
  }
}

TEST_F(RushBoundsTest, ASummonVolleyStopsWhereTheSideHoldsItsMostUnits) {
  Unit& summoner = *Fighter(*red_, 300, 300);
  struct Case {
    std::int32_t unitMax;
    const char* skill;
  };
  // With a limit of 3 the side starts at 1 unit and may summon while it holds 1, 2 or 3, so it
  // ends at 4. With a limit of 4 it ends at 5.
  const Case cases[] = {{3, "horde"}, {4, "horde_max"}};
  for (const Case& c : cases) {
    BtlUnitmax = c.unitMax;
    RushRequest request;
    request.skill = Skill(c.skill);
    request.source = SkillSource::Of(summoner);
    RushMissile* rush = StartRushMissile(request);
    ASSERT_NE(rush, nullptr) << c.skill;
    rush->Act();
    EXPECT_FALSE(rush->inUse) << c.skill;
    // A side is refused once it holds more than the limit.
    EXPECT_EQ(red_->UnitCount(), c.unitMax + 1) << c.skill;
    // The summons must leave before the next case. Otherwise the side would begin it with 4 units
    // already, and the limit of 4 would let in only one more.
    for (Unit* unit : summoner.summoned) unit->Vanish();
    summoner.summoned.clear();
    RunFrames(1);
    FreeCombatPools();
  }
}

TEST_F(RushBoundsTest, TheSummonLimitHoldsWhateverTheContextAllows) {
  Unit& summoner = *Fighter(*red_, 300, 300);
  // Takes the context's limit out of play, so that kMostUnitsForSummons alone decides.
  BtlUnitmax = INT_MAX;
  EXPECT_FALSE(SideRefusesSummons(summoner.side));
  // The count is written directly instead of creating that many units. Holding exactly the limit
  // is still allowed, and one more is refused.
  red_->unitCount = kMostUnitsForSummons;
  EXPECT_FALSE(SideRefusesSummons(summoner.side));
  red_->unitCount = kMostUnitsForSummons + 1;
  EXPECT_TRUE(SideRefusesSummons(summoner.side));
  // Back to the one unit really on the side before the fixture tears the battle down.
  red_->unitCount = 1;
  // A missing side has no count to compare and is not refused.
  EXPECT_FALSE(SideRefusesSummons(nullptr));
}

TEST_F(RushBoundsTest, TheUnwatchedStrikesOfOneUseAreAsManyAsThePoolHolds) {
  Unit& striker = *Fighter(*red_, 300, 300);
  Unit& enemy = *Fighter(*blue_, 330, 300);
  // Far more hit points than 30 strikes take, so the enemy's death cannot cut the damage short.
  enemy.hp = enemy.maxHp = 5000000;
  striker.contactEnemy = &enemy;
  // One strike is measured first, so the test needs no fixed damage figure and compares the flood
  // as a multiple of it.
  ASSERT_TRUE(combat::SimpleFireSkill(striker, *Skill("strike_once")));
  const std::int32_t one = 5000000 - enemy.hp;
  ASSERT_GT(one, 0);
  enemy.hp = 5000000;
  // Set again so that the second use does not depend on what the first left in the field.
  striker.contactEnemy = &enemy;
  ASSERT_TRUE(combat::SimpleFireSkill(striker, *Skill("strike_flood")));
  // A rush of 1000000 lands as 30 strikes, the number the pool could hold.
  EXPECT_EQ(5000000 - enemy.hp, one * static_cast<std::int32_t>(kCap));
}

// Each of these would count to the rush (2147483647) with a pool that
// refuses every shot after the first few: it ends, the pool full.
TEST_F(RushBoundsTest, EveryUnwatchedLauncherEndsAUseOfTheLargestRush) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  Unit& enemy = *Fighter(*blue_, 230, 300);
  enemy.hp = enemy.maxHp = 5000000;
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing. ShootFan's two cases
    // return true themselves, so for them the real check is the pool's count.
    bool (*use)(Unit&, Unit&, SkillData&);
    const char* skill;
  };
  const Case cases[] = {
      {"a fan",
       [](Unit& u, Unit& e, SkillData& s) {
         combat::ShootFan(ShotOf(&s, u, &e), 0.0);
         return true;
       },
       "flood_max"},
      {"a spread",
       [](Unit& u, Unit& e, SkillData& s) {
         combat::ShootFan(ShotOf(&s, u, &e), 0.0);
         return true;
       },
       "spray_max"},
      {"strikes with shots",
       [](Unit& u, Unit& e, SkillData& s) {
         // The strike needs an enemy in contact. The skill's next, flood_max, is what puts shots
         // into the pool.
         u.contactEnemy = &e;
         return combat::SimpleFireSkill(u, s);
       },
       "strike_spray"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.use(shooter, enemy, *Skill(c.skill))) << c.name;
    EXPECT_EQ(CombatPool<SimpleMissile>().InUse(), kCap) << c.name;
    // Without ending these the next case would find the pool already at 30 and pass without firing
    // a shot.
    CombatPool<SimpleMissile>().ForEach([](SimpleMissile& m) { m.End(); });
  }
}

TEST_F(RushBoundsTest, FollowUpsOfTheLargestRushEndWithThePoolOrTheSide) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  Unit& enemy = *Fighter(*blue_, 230, 300);
  // The summons half of the test ends at this limit plus one, 5 units: the shooter and four
  // summons.
  BtlUnitmax = 4;
  // The unwatched battle's follow-ups: shots until the pool refuses, then
  // summons until the side is full.
  SimpleMissile* shot =
      static_cast<SimpleMissile*>(ShootSkill(ShotOf(Skill("burst"), shooter, &enemy)));
  ASSERT_NE(shot, nullptr);
  shot->SpawnFollowUps(&enemy);
  EXPECT_EQ(CombatPool<SimpleMissile>().InUse(), kCap);
  // Frees the pool, since the burst_horde shot needs a place of its own before it can call its
  // summons.
  CombatPool<SimpleMissile>().ForEach([](SimpleMissile& m) { m.End(); });
  shot = static_cast<SimpleMissile*>(ShootSkill(ShotOf(Skill("burst_horde"), shooter, &enemy)));
  ASSERT_NE(shot, nullptr);
  shot->SpawnFollowUps(&enemy);
  EXPECT_EQ(red_->UnitCount(), BtlUnitmax + 1);
}

}  // namespace
}  // namespace battletest
