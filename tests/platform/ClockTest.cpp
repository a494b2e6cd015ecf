/*
 * Checks that the time and sleep calls go through a replaceable clock: the first three tests
 * install a hand-driven one by pointer, and null brings the system clock back. The last checks the
 * ranges of the local time's fields.
 */
#include <gtest/gtest.h>

#include "platform/sys/Clock.h"

namespace {

class ClockTest : public testing::Test {
 protected:
  // The installed clock is a local of the test body, already destroyed here, so its pointer must
  // not stay for later tests.
  void TearDown() override { platform::SetClock(nullptr); }
};

TEST_F(ClockTest, AnInjectedClockIsReadAndAdvancedBySleep) {
  platform::ManualClock clock(1000);
  platform::SetClock(&clock);
  EXPECT_EQ(platform::GetMilliseconds(), 1000u);
  platform::SleepMilliseconds(40);
  EXPECT_EQ(platform::GetMilliseconds(), 1040u);
  clock.Advance(5);
  EXPECT_EQ(platform::GetMilliseconds(), 1045u);
  // Only sleeping counts: 40, though the clock moved 45.
  EXPECT_EQ(clock.SleptTotal(), 40u);
}

TEST_F(ClockTest, TheCounterWrapsLikeA32BitValue) {
  platform::ManualClock clock(0xFFFFFFF0u);
  platform::SetClock(&clock);
  const std::uint32_t before = platform::GetMilliseconds();
  platform::SleepMilliseconds(0x20);
  const std::uint32_t after = platform::GetMilliseconds();
  // 0xFFFFFFF0 + 0x20 is 0x100000010, whose low 32 bits are 0x10.
  EXPECT_EQ(after, 0x10u);
  EXPECT_EQ(after - before, 0x20u) << "differences stay right across the wrap";
}

TEST_F(ClockTest, ResettingGivesBackTheSystemClock) {
  platform::ManualClock clock(5);
  platform::SetClock(&clock);
  platform::SetClock(nullptr);
  platform::SleepMilliseconds(1);  // the system clock's sleep, not the manual one
  EXPECT_EQ(clock.SleptTotal(), 0u);
  EXPECT_EQ(clock.Milliseconds(), 5u);
}

TEST_F(ClockTest, LocalTimeHasCalendarFields) {
  const platform::LocalTime now = platform::GetLocalTime();
  EXPECT_GE(now.year, 2024);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
}

}  // namespace
