/*
 * Checks the helpers that turn a pair of points into one of eight directions or an angle, and
 * those that turn a direction or angle back into an integer step. Screen coordinates are used, so
 * y grows downward and "up" is a negative y offset. Directions count 0 up, 2 left, 4 down, 6
 * right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Directions.h"

namespace {

// The first point as seen from the second, which stands at (100, 100).
struct DirectionCase {
  double dx, dy;
  std::int32_t direction;
};

TEST(DirectionsTest, DirectionFromPointsTurnsCounterClockwiseFromUp) {
  const DirectionCase cases[] = {
      {0, -10, 0}, {-10, -10, 1}, {-10, 0, 2},  {-10, 10, 3}, {0, 10, 4},  {10, 10, 5},
      {10, 0, 6},  {10, -10, 7},  {3, -40, 0},  {-3, -40, 0}, {-40, 3, 2}, {40, -3, 6},
      {-5, 40, 4}, {30, -70, 7},  {-70, 20, 2}, {-70, 30, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectionFromPoints(100 + c.dx, 100 + c.dy, 100, 100), c.direction)
        << "offset " << c.dx << "," << c.dy;
  }
}

// The fallback comes back unchanged, even -1, which is no direction; a distance of one pixel is
// already enough for a real answer.
TEST(DirectionsTest, DirectionFromPointsOrUsesTheFallbackOnlyForEqualPoints) {
  EXPECT_EQ(DirectionFromPointsOr(5, 5, 5, 5, 3), 3);
  EXPECT_EQ(DirectionFromPointsOr(5, 5, 5, 5, -1), -1);
  EXPECT_EQ(DirectionFromPointsOr(5, 4, 5, 5, 3), 0);
  EXPECT_EQ(DirectionFromPointsOr(6, 5, 5, 5, 3), 6);
}

// The y component is negated after rounding. For direction 1, x is -7.07 + 0.5 = -6.57, cut to -6,
// while y rounds 7.07 to 7 and then becomes -7.
TEST(DirectionsTest, DirectionVectorRoundsTowardZeroAfterAddingAHalf) {
  // Negative components come out one step nearer zero.
  const IntPoint expected[8] = {{0, -10}, {-6, -7}, {-9, 0}, {-6, 6},
                                {0, 9},   {7, 6},   {10, 0}, {7, -7}};
  for (std::int32_t d = 0; d < 8; ++d) {
    const IntPoint v = DirectionVector(d, 10);
    EXPECT_EQ(v.x, expected[d].x) << "direction " << d;
    EXPECT_EQ(v.y, expected[d].y) << "direction " << d;
  }
}

// Only the angle matters, not the distance of 30. Straight below, -10 + 0.5 is cut to -9 and
// negated to 9, the same lopsided rounding as in DirectionVector.
TEST(DirectionsTest, PointFromAngleStepsFromTheSecondPointTowardTheFirst) {
  const IntPoint q{50, 50};
  struct Case {
    IntPoint p, offset;
  } cases[] = {
      {{50, 80}, {0, 9}},    // straight below
      {{50, 20}, {0, -10}},  // straight above
      {{80, 50}, {10, 0}},   // right
      {{20, 50}, {-9, 0}},   // left
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointFromAngle(AngleBetweenPoints(c.p, q), 10), c.offset)
        << "point " << c.p.x << "," << c.p.y;
  }
}

// Straight above gives a full turn, not 0.
TEST(DirectionsTest, AnglesLieAboveZeroUpToTwoPi) {
  const IntPoint q{0, 0};
  EXPECT_NEAR(AngleBetweenPoints({0, 5}, q), kPi, 1e-6);          // below
  EXPECT_NEAR(AngleBetweenPoints({0, -5}, q), 2 * kPi, 1e-6);     // above
  EXPECT_NEAR(AngleBetweenPoints({-5, 0}, q), kHalfPi, 1e-6);     // left
  EXPECT_NEAR(AngleBetweenPoints({5, 0}, q), 3 * kHalfPi, 1e-6);  // right
  EXPECT_DOUBLE_EQ(AngleBetween(3, 4, 1, 1), AngleBetweenPoints({3, 4}, {1, 1}));
}

// Casting NaN or 1e12 directly to a 32-bit integer is undefined in C++, so the helpers must limit
// the value first.
TEST(DirectionsTest, ValuesOutsideTheIntegerRangeAreClamped) {
  const IntPoint nan = PointFromAngle(std::numeric_limits<double>::quiet_NaN(), 10);
  EXPECT_EQ(nan, (IntPoint{0, 0}));
  const IntPoint huge = DirectionVector(6, 1e12);
  EXPECT_EQ(huge.x, std::numeric_limits<std::int32_t>::max());
  const IntPoint up = DirectionVector(0, 1e12);
  EXPECT_EQ(up.y, std::numeric_limits<std::int32_t>::min() + 1)
      << "the y component is the negated clamped value";
}

}  // namespace
