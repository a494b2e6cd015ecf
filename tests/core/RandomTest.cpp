/*
 * Checks the random generator and the range helpers built on it. Rand advances one shared 32-bit
 * state and returns 15 bits of it, 0 to 32767; RandInt and RandDouble scale such a draw to their
 * range. Because the state is shared, a test seeds before it draws, and the exact expected values
 * depend on that order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Random.h"
#include "platform/sys/Clock.h"

namespace {

class RandomTest : public testing::Test {
 protected:
  // The seed lock, the clock and the state outlive a test, so each is put back here; otherwise a
  // locked seed would leak into the next test.
  void TearDown() override {
    SetRandSeedFixed(false);
    platform::SetClock(nullptr);
    SeedRand(1);
  }

  // Reseeds first, so it abandons whatever sequence was running.
  static std::vector<std::int32_t> Draw(std::uint32_t seed, int count) {
    SeedRand(seed);
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(Rand());
    return values;
  }
};

// Seed 1 leads to the state 214013 + 2531011 = 2745024, whose upper half is 41, the first value.
TEST_F(RandomTest, SeedOneGivesTheClassicRuntimeSequence) {
  EXPECT_EQ(Draw(1, 5), (std::vector<std::int32_t>{41, 18467, 6334, 26500, 19169}));
}

TEST_F(RandomTest, SameSeedRepeatsAndOtherSeedsDiffer) {
  const auto first = Draw(20240601, 200);
  EXPECT_EQ(Draw(20240601, 200), first);
  EXPECT_NE(Draw(20240602, 200), first);
  for (std::int32_t value : first) {
    EXPECT_GE(value, 0);
    EXPECT_LE(value, 32767);
  }
}

// Here the state wraps to 4294074099; its upper half is 65522, and dropping the top bit gives
// 32754.
TEST_F(RandomTest, TheStateWrapsAt32Bits) {
  // A seed near the top of the range makes the product overflow at once; the
  // next state is (seed * 214013 + 2531011) mod 2^32.
  const std::uint32_t seed = 0xFFFFFFF0u;
  const std::uint64_t next = (std::uint64_t{seed} * 214013u + 2531011u) & 0xFFFFFFFFu;
  SeedRand(seed);
  EXPECT_EQ(Rand(), static_cast<std::int32_t>((next >> 16) & 0x7FFF));
}

TEST_F(RandomTest, SeedFromTimeReadsThePlatformClockUnlessFixed) {
  platform::ManualClock clock(987654);
  platform::SetClock(&clock);
  SeedRandFromTime();
  // Elements of a braced list are evaluated left to right, so the three draws keep their order.
  // They must be taken before Draw reseeds.
  const auto fromClock = std::vector<std::int32_t>{Rand(), Rand(), Rand()};
  EXPECT_EQ(Draw(987654, 3), fromClock);

  SeedRand(1);
  SetRandSeedFixed(true);
  SeedRandFromTime();
  EXPECT_EQ(Rand(), 41) << "a fixed seed must survive the engine's reseeding";
}

// The upper bound is exclusive, so these ranges hold one value; the empty range 5 to 5 gives its
// lower bound.
TEST_F(RandomTest, RandIntOnDegenerateRanges) {
  SeedRand(99);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(RandInt(5, 5), 5);
    EXPECT_EQ(RandInt(0, 1), 0);
    EXPECT_EQ(RandInt(-3, -2), -3);
  }
}

TEST_F(RandomTest, RandIntScalesAndTruncatesTowardZero) {
  // With seed 1 the first draws are 41 and 18467.
  struct Case {
    std::int32_t lo, hi, first, second;
  } cases[] = {
      {0, 1000, 1, 563},  // 41*1000/32768 = 1.25; 18467*1000/32768 = 563.6
      {10, 0, 10, 5},     // -0.0125 -> 0; -5.64 -> -5 (not -6)
      {-100, 100, -100, 12},
  };
  for (const auto& c : cases) {
    SeedRand(1);
    EXPECT_EQ(RandInt(c.lo, c.hi), c.first) << c.lo << ".." << c.hi;
    EXPECT_EQ(RandInt(c.lo, c.hi), c.second) << c.lo << ".." << c.hi;
  }
}

// An even spread puts about 500 of the 3000 draws on each of the six values.
TEST_F(RandomTest, RandIntCoversItsRangeAndNeverLeavesIt) {
  SeedRand(7);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 3000; ++i) {
    const std::int32_t value = RandInt(3, 9);
    ASSERT_GE(value, 3);
    ASSERT_LT(value, 9);
    ++seen[value - 3];
  }
  for (int count : seen) EXPECT_GT(count, 300);
}

// The width, 2^32 - 1, does not fit a signed 32-bit integer.
TEST_F(RandomTest, RandIntOnTheWidestRangeDoesNotOverflow) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  SeedRand(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    const std::int32_t value = RandInt(lo, hi);
    negative |= value < 0;
    positive |= value > 0;
  }
  EXPECT_TRUE(negative && positive);
}

// Dividing by 32768 keeps the fraction below 1: the largest draw gives about 2.49988 here, not
// 2.5.
TEST_F(RandomTest, RandDoubleStaysInItsHalfOpenRange) {
  SeedRand(1);
  EXPECT_DOUBLE_EQ(RandDouble(2.0, 4.0), 2.0 + 41.0 / 32768.0 * 2.0);
  SeedRand(5);
  for (int i = 0; i < 2000; ++i) {
    const double value = RandDouble(-1.5, 2.5);
    ASSERT_GE(value, -1.5);
    ASSERT_LT(value, 2.5);
  }
}

}  // namespace
