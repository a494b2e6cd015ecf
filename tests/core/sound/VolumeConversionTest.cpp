/*
 * Checks the conversions between linear levels, volume units and script-style arguments against
 * tables of worked values, with the cut-offs and out-of-range inputs among them. A last test runs
 * two of the conversions against each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/sound/VolumeConversion.h"

namespace {

TEST(VolumeConversionTest, LinearToDb) {
  struct Case {
    double level;
    std::int32_t db;
  };
  // Results are cut toward zero: 0.2 gives -2321.98 and so -2321. From 0.01 down the result jumps
  // to -9600, and NaN gives that too.
  const Case cases[] = {
      {2.0, 0},
      {1.0, 0},
      {0.5, -1000},  // 3322 * log10 0.5 = -1000.02
      {0.2, -2321},
      {0.1, -3322},
      {0.0101, -6629},
      {0.01, -9600},
      {0.0, -9600},
      {-1.0, -9600},
      {std::numeric_limits<double>::quiet_NaN(), -9600},
  };
  for (const Case& c : cases) EXPECT_EQ(LinearToDb(c.level), c.db) << c.level;
}

TEST(VolumeConversionTest, DbToLinear) {
  struct Case {
    std::int32_t db;
    double level;
  };
  const Case cases[] = {
      {100, 1.0},        {0, 1.0},     {-1000, 0.500007}, {-3322, 0.1},
      {-8599, 0.002580}, {-8600, 0.0}, {-9600, 0.0},      {-20000, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(DbToLinear(c.db), c.level, 1e-6) << c.db;
}

TEST(VolumeConversionTest, MasterLevelOffset) {
  struct Case {
    double level;
    std::int32_t offset;
  };
  // The offset is the converted level plus 1000, so 0.25 gives -2000 + 1000; level 0.0 is a case
  // of its own at -10000.
  const Case cases[] = {
      {0.0, -10000}, {0.5, 0}, {1.0, 1000}, {2.0, 1000}, {0.25, -1000}, {0.005, -8600},
  };
  for (const Case& c : cases) EXPECT_EQ(MasterLevelOffset(c.level), c.offset) << c.level;
}

TEST(VolumeConversionTest, PositiveArgumentsArePercentages) {
  struct Case {
    std::int32_t argument;
    std::int32_t db;
  };
  // Zero means full volume here, not silence.
  const Case cases[] = {
      {100, 0}, {50, -1000}, {10, -3322}, {1, -9600}, {0, 0}, {-1500, -1500}, {-9600, -9600},
  };
  for (const Case& c : cases) EXPECT_EQ(VolumeFromArgument(c.argument), c.db) << c.argument;
}

TEST(VolumeConversionTest, RoundTripStaysWithinOneHundredthOfADecibel) {
  // Down to linear 0.01 (-6644); below that LinearToDb gives silence.
  for (std::int32_t db = -6600; db <= 0; db += 200) {
    EXPECT_NEAR(LinearToDb(DbToLinear(db)), db, 1) << db;
  }
}

}  // namespace
