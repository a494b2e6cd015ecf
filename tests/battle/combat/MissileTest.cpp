// Missiles in flight: the wait before they show, single and repeated hits,
// the slowing of throws, interception, and the pool's cap.

#include <cmath>
#include <vector>

#include "CombatFixture.h"
#include "battle/combat/CombatPools.h"
#include "core/view/Chara.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

// Launches missiles from skills defined as text and moves them by calling Act directly instead of
// running battle frames, so each test controls how many steps a missile takes. SetUp defines the
// skills, and each test places fighters on the red and blue sides, launches at a target or a
// point, then reads the missile's own state or the target's hit points. Some tests overwrite
// fields such as arcRadius after the launch to reach edge cases that a definition would not give
// directly.
class MissileTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Define(R"(
skill delayed {
  func = missile
  str = fix*5
  range = 400
  speed = 400
  wait_time = 30
  image = m_test
  w = 16
  h = 16
  sound = whoosh
}
skill arrowhead {
  func = missile
  str = fix*5
  range = 600
  speed = 800
  w = 16
  h = 16
}
skill lingering {
  func = missile
  str = fix*5
  range = 400
  speed = 0
  time = 20
  hard = 5
  w = 64
  h = 64
}
skill rock {
  func = missile
  str = fix*5
  range = 600
  speed = 5000
  movetype = throw
  w = 16
  h = 16
}
skill orbit {
  func = missile
  str = fix*5
  range = 600
  speed = 500
  movetype = circle
  time = 100
  w = 16
  h = 16
}
skill red_orb {
  func = missile
  str = fix*5
  attr = orb
  offset = orb
  hard2 = 1
  range = 600
  speed = 1000
  w = 24
  h = 24
}
skill blue_orb {
  func = missile
  str = fix*5
  attr = orb
  offset = orb
  hard2 = 1
  range = 600
  speed = 1000
  w = 24
  h = 24
}
skill big_orb {
  func = missile
  str = fix*5
  attr = orb
  offset = orb
  hard2 = 2
  range = 600
  speed = 1000
  w = 24
  h = 24
}
)");
    // The tests compare hit points exactly, so fix*5 has to take 5 points on every hit.
    FixDamageRanges();
    // Of these skills only delayed names an image, and its test expects vertices once the wait is
    // over.
    AddChip("m_test", 16, 16);
  }

  // Ends early once the missile is out of use, so a missile given back to its pool is not moved
  // again.
  static void Step(Missile& m, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames && m.inUse != 0; ++i) m.Act();
  }
};

TEST_F(MissileTest, AWaitingMissileIsHiddenSoundsOnItsLastWaitFrameAndMovesAfter) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  Unit& target = *Fighter(*blue_, 600, 300);
  Missile* m = Launch("delayed", shooter, &target);
  ASSERT_NE(m, nullptr);
  const IntRect start = m->rect;
  // Drops the sounds recorded up to here, so that the sizes below count from the first wait frame.
  manager_.sounds.clear();
  platform::CharaVertex vertices[kCharaQuadVertices];
  // With wait_time = 30, Acts 1 to 30 leave the missile in place and undrawn, and the sound is
  // recorded on Act 30. The Act after the loop is the first to move it.
  for (std::int32_t frame = 1; frame <= 30; ++frame) {
    m->Act();
    EXPECT_EQ(m->BuildVertices(vertices), 0) << "frame " << frame;
    EXPECT_EQ(m->rect.left, start.left) << "frame " << frame;
    EXPECT_EQ(manager_.sounds.size(), frame == 30 ? 1u : 0u) << "frame " << frame;
  }
  m->Act();
  EXPECT_NE(m->rect.left, start.left);
  EXPECT_GT(m->BuildVertices(vertices), 0);
}

TEST_F(MissileTest, WithoutHardAMissileStopsAtItsFirstHit) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  Unit& first = *Fighter(*blue_, 400, 300);
  // Stands in line behind the first unit and is the one aimed at, so the missile has to cross the
  // first unit to reach it.
  Unit& second = *Fighter(*blue_, 440, 300);
  const std::int32_t hp1 = first.hp, hp2 = second.hp;
  Missile* m = Launch("arrowhead", shooter, &second);
  ASSERT_NE(m, nullptr);
  // A speed of 800 is 8 pixels a frame, so 60 steps could cover 480 pixels. The second unit is 240
  // away, so a missile that failed to stop would reach it within these steps.
  Step(*m, 60);
  EXPECT_EQ(hp1 - first.hp, 5);
  EXPECT_EQ(second.hp, hp2);
}

TEST_F(MissileTest, AHardMissileHitsEveryHardFrames) {
  Unit& shooter = *Fighter(*red_, 300, 300);
  Unit& target = *Fighter(*blue_, 340, 300);
  // Enough hit points to outlive all the hits, since a death would cut the list of hit frames
  // short.
  target.hp = target.maxHp = 1000;
  Missile* m = Launch("lingering", shooter, &target);
  ASSERT_NE(m, nullptr);
  std::vector<std::int32_t> hitFrames;
  // With hard = 5 the hits come 5 frames apart from the first Act: 1, 6, 11 and 16. The next would
  // fall on frame 21, past the missile's time of 20.
  for (std::int32_t frame = 1; frame <= 20 && m->inUse != 0; ++frame) {
    const std::int32_t before = target.hp;
    m->Act();
    if (target.hp < before) hitFrames.push_back(frame);
  }
  EXPECT_EQ(hitFrames, (std::vector<std::int32_t>{1, 6, 11, 16}));
}

TEST_F(MissileTest, AThrowSlowsByOneHundredthOfItsSpeedDownToATenth) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  Unit& target = *Fighter(*blue_, 600, 300);
  Missile* m = Launch("rock", shooter, &target);
  ASSERT_NE(m, nullptr);
  // The definition's 5000 becomes 50 pixels a frame, a hundredth of the written number.
  ASSERT_DOUBLE_EQ(m->speed, 50.0);
  // A throw long enough never to reach its top in this test.
  m->arcRadius = 1e6;
  std::vector<double> speeds;
  // The speed drops by 1 on each Act, so speeds[i] is 50 - (i + 1): 49, 48 and so on. After 45
  // Acts it is 5, a tenth of the starting 50, and it stays there.
  for (std::int32_t i = 0; i < 50; ++i) {
    m->Act();
    speeds.push_back(m->speed);
  }
  EXPECT_DOUBLE_EQ(speeds[0], 49.0);
  EXPECT_DOUBLE_EQ(speeds[1], 48.0);
  EXPECT_DOUBLE_EQ(speeds[44], 5.0);
  EXPECT_DOUBLE_EQ(speeds[49], 5.0);
}

TEST_F(MissileTest, AThrowOfNoLengthLandsAtOnce) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  LaunchRequest request = ShotOf(Skill("rock"), shooter, nullptr);
  // Throws at the shooter's own position, so there is no distance to cover.
  request.point = shooter.MapPoint();
  Missile* m = LaunchSkill(request);
  ASSERT_NE(m, nullptr);
  // Forces the length to exactly 0, the value that would spoil any division by it. The arc must
  // then jump to its end at 180 degrees with a finite speed.
  m->arcRadius = 0;
  m->Act();
  EXPECT_EQ(m->arcAngle, 180.0);
  EXPECT_TRUE(std::isfinite(m->speed));
  EXPECT_LT(std::abs(m->Centre().x - 200), 50);
}

TEST_F(MissileTest, ACircleOfNoRadiusTurnsOnTheSpot) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  Missile* m = Launch("orbit", shooter, nullptr);
  ASSERT_NE(m, nullptr);
  m->arcRadius = 0;
  m->arcHeight = 0;  // no growth
  // Taken before the steps, because the centre has to stay on this point through all five.
  const IntPoint origin{m->originX, m->originY};
  for (std::int32_t i = 0; i < 5; ++i) m->Act();
  EXPECT_TRUE(std::isfinite(m->arcAngle));
  EXPECT_EQ(m->Centre().x, origin.x);
  EXPECT_EQ(m->Centre().y, origin.y);
}

TEST_F(MissileTest, InterceptingMissilesOfEqualHard2CancelEachOther) {
  struct Case {
    const char* red;
    const char* blue;
    bool redStops;
    bool blueStops;
  };
  // With equal hard2 both missiles stop. With 2 against 1 only the weaker stops and the stronger
  // flies on.
  const Case cases[] = {
      {"red_orb", "blue_orb", true, true},
      {"big_orb", "blue_orb", false, true},
  };
  for (const Case& c : cases) {
    Unit& a = *Fighter(*red_, 200, 300);
    Unit& b = *Fighter(*blue_, 800, 300);
    Missile* red = Launch(c.red, a, &b);
    Missile* blue = Launch(c.blue, b, &a);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    // The missiles start about 600 pixels apart and close by 20 a frame, 10 each, so they meet
    // after about 30 rounds. The loop tests both flags only after both have acted, so a mutual
    // stop is seen whole.
    for (std::int32_t i = 0; i < 60 && !red->stopped && !blue->stopped; ++i) {
      red->Act();
      blue->Act();
    }
    EXPECT_EQ(red->stopped, c.redStops) << c.red << " against " << c.blue;
    EXPECT_EQ(blue->stopped, c.blueStops) << c.red << " against " << c.blue;
    // Clears the units and missiles of this case, and each side's hold on its missile, so that the
    // next pair meets nothing left over.
    a.Vanish();
    b.Vanish();
    FreeCombatPools();
    red_->RemoveMissile(red);
    blue_->RemoveMissile(blue);
  }
}

TEST_F(MissileTest, BeyondThePoolsCapNoMissileIsFired) {
  Unit& shooter = *Fighter(*red_, 200, 300);
  Unit& target = *Fighter(*blue_, 600, 300);
  SetCombatPoolCap(3);
  std::vector<Missile*> fired;
  for (std::int32_t i = 0; i < 5; ++i) fired.push_back(Launch("arrowhead", shooter, &target));
  // Put back to 0 before the checks, so that the cap of 3 does not carry over into later tests.
  SetCombatPoolCap(0);
  // Indexes 0 to 2 take the three places. The fourth and fifth launches get null and the pool does
  // not grow.
  EXPECT_NE(fired[2], nullptr);
  EXPECT_EQ(fired[3], nullptr);
  EXPECT_EQ(fired[4], nullptr);
  EXPECT_EQ(CombatPool<Missile>().Size(), 3u);
}

}  // namespace
}  // namespace battletest
