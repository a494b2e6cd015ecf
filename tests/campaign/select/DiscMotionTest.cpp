// A scenario disc's turning, cross-fading faces, pulsing glows and round
// hit area.

#include <gtest/gtest.h>

#include "campaign/select/DiscMotion.h"

namespace {

TEST(DiscMotion, HoveringTurnsThreeTimesAsFastAtTheSameFrame) {
  EXPECT_DOUBLE_EQ(DiscAngle(100, false), 50.0);
  EXPECT_DOUBLE_EQ(DiscAngle(100, true), 150.0);
}

TEST(DiscMotion, FacesCrossFadeHalfACycleApart) {
  const struct {
    std::int32_t frame, a, b;
  } cases[] = {
      {0, 0, 0},       {256, 127, 0},  {511, 255, 0},  {512, 254, 0},
      {767, 127, 127}, {1023, 0, 255}, {1024, 0, 254}, {1535, 255, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FaceAlphaA(c.frame), c.a) << c.frame;
    EXPECT_EQ(FaceAlphaB(c.frame), c.b) << c.frame;
  }
}

TEST(DiscMotion, GlowsPulseInTurnAndStayLitWhileHovered) {
  EXPECT_EQ(NameGlowAlpha(0, false), 0);
  EXPECT_EQ(NameGlowAlpha(255, false), 255);
  EXPECT_EQ(HelpGlowAlpha(0, false), 254);
  EXPECT_EQ(HelpGlowAlpha(255, false), 0);
  for (std::int32_t frame : {0, 100, 700}) {
    EXPECT_EQ(NameGlowAlpha(frame, true), 255);
    EXPECT_EQ(HelpGlowAlpha(frame, true), 254);
  }
  // The pulse keeps going at the counter's last value.
  EXPECT_GE(HelpGlowAlpha(2147483646, false), 0);
}

TEST(DiscMotion, HitAreaIsACircleOfAThirdOfTheSmallerSide) {
  const IntRect disc{0, 0, 200, 200};
  EXPECT_TRUE(DiscHitTest(disc, 100, 100));
  EXPECT_TRUE(DiscHitTest(disc, 165, 100));   // 65 from the centre
  EXPECT_FALSE(DiscHitTest(disc, 166, 100));  // 66: outside
  EXPECT_FALSE(DiscHitTest(disc, 5, 5));      // in the rectangle, far from the centre
  EXPECT_FALSE(DiscHitTest(disc, 200, 100));  // the right edge is outside
}

TEST(DiscMotion, ARectangleTooSmallForARadiusIsHitNowhere) {
  EXPECT_FALSE(DiscHitTest(IntRect{10, 10, 12, 12}, 11, 11));
  EXPECT_FALSE(DiscHitTest(IntRect{10, 10, 10, 10}, 10, 10));
}

TEST(DiscMotion, TheCounterWrapsToZeroAfterItsLastValue) {
  EXPECT_EQ(NextDiscFrame(5), 6);
  EXPECT_EQ(NextDiscFrame(2147483645), 2147483646);
  EXPECT_EQ(NextDiscFrame(2147483646), 0);
}

}  // namespace
