// The battle clock as the commanders and the automatic-control notice read
// it, and the pause panel's speeds.

#include <gtest/gtest.h>

#include "flow/war/BattleClock.h"
#include "flow/war/BattleSpeed.h"

namespace {

TEST(BattleClockElapsed, CountsByTheLimitOrUpWithout) {
  struct Case {
    std::int32_t limit;
    std::int32_t ticks;
    std::int32_t elapsed;
  };
  const Case cases[] = {
      {500, 0, 0},   {500, 7, 7},   {3, 5, 3},  // a limit: limit - time left, stopping at the limit
      {Unset, 0, 0}, {Unset, 9, 9},             // no limit: the counter itself
      {0, 0, 10000}, {0, 4, 10000},             // limit and time left 0: long over
  };
  for (const Case& c : cases) {
    BattleClock clock;
    clock.Start(c.limit);
    for (std::int32_t i = 0; i < c.ticks; ++i) clock.Tick();
    EXPECT_EQ(clock.GetElapsedTime(), c.elapsed) << c.limit << " after " << c.ticks;
  }
}

TEST(BattleClockElapsed, NoLimitHoldsMoreThanTheLongest) {
  // Asked at the start or set later, by a script's time added or set.
  for (const std::int32_t asked : {BattleClock::kLongestLimit + 1, 2147483647}) {
    BattleClock started;
    started.Start(asked);
    EXPECT_EQ(started.Remaining(), BattleClock::kLongestLimit) << asked;
    EXPECT_EQ(started.Limit(), BattleClock::kLongestLimit) << asked;
    BattleClock set;
    set.Start(500);
    set.SetRemaining(asked);
    EXPECT_EQ(set.Remaining(), BattleClock::kLongestLimit) << asked;
    // A clock without a limit gets one, no longer either.
    BattleClock unlimited;
    unlimited.Start(Unset);
    unlimited.SetRemaining(asked);
    EXPECT_EQ(unlimited.Limit(), BattleClock::kLongestLimit) << asked;
  }
  // Limits within it are kept.
  BattleClock clock;
  clock.Start(BattleClock::kLongestLimit);
  EXPECT_EQ(clock.Remaining(), BattleClock::kLongestLimit);
  clock.SetRemaining(7);
  EXPECT_EQ(clock.Remaining(), 7);
}

TEST(BattleClockElapsed, AnUnlimitedBattleNeverRunsOut) {
  BattleClock clock;
  clock.Start(Unset);
  for (int i = 0; i < 100; ++i) clock.Tick();
  EXPECT_EQ(clock.Remaining(), BattleClock::kNoLimit);
  EXPECT_FALSE(clock.TakeAutoNotice(100));
}

// How many notices a battle of the limit gives over that many ticks.
std::int32_t Notices(std::int32_t limit, std::int32_t autoAt, std::int32_t ticks) {
  BattleClock clock;
  clock.Start(limit);
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < ticks; ++i) {
    clock.Tick();
    if (clock.TakeAutoNotice(autoAt)) ++n;
  }
  return n;
}

TEST(BattleClockNotice, FiresOnceWhateverTheThreshold) {
  EXPECT_EQ(Notices(500, 100, 600), 1);
  // The time left stays 0 for the last 100 ticks: still one notice.
  EXPECT_EQ(Notices(500, 0, 600), 1);
  EXPECT_EQ(Notices(500, -5, 600), 1);
  // Never reached.
  EXPECT_EQ(Notices(50, 100, 600), 0);
  // Each battle may give it again.
  BattleClock clock;
  clock.Start(2);
  clock.Tick();
  EXPECT_TRUE(clock.TakeAutoNotice(1));
  clock.Start(2);
  clock.Tick();
  EXPECT_TRUE(clock.TakeAutoNotice(1));
}

TEST(BattleSpeedTest, RatesAndFramePeriods) {
  EXPECT_EQ(BattleSpeed::FramePeriod(100), 10);
  EXPECT_EQ(BattleSpeed::FramePeriod(50), 20);
  EXPECT_EQ(BattleSpeed::FramePeriod(25), 40);
  BattleSpeed speed;
  EXPECT_EQ(speed.Index(), BattleSpeed::kNormal);
  EXPECT_FALSE(speed.Choose(BattleSpeed::kNormal));  // already chosen
  EXPECT_FALSE(speed.Choose(3));
  EXPECT_TRUE(speed.Choose(BattleSpeed::kMedium));
  EXPECT_EQ(speed.Rate(), 50);
  speed.SetRate(100);
  EXPECT_EQ(speed.Index(), BattleSpeed::kFast);
  speed.SetRate(60);  // kept as the rate, the button stays
  EXPECT_EQ(speed.Index(), BattleSpeed::kFast);
  EXPECT_EQ(speed.Rate(), 60);
  speed.Reset();
  EXPECT_EQ(speed.Rate(), 25);
  EXPECT_EQ(speed.Index(), BattleSpeed::kNormal);
}

}  // namespace
