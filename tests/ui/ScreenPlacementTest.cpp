// Windows placed against another window: beside it on the preferred side
// where they fit, else on the other side, and in every case wholly on the
// screen, at the two window sizes the game runs at most.

#include <gtest/gtest.h>

#include "core/loop/Options.h"
#include "ui/frame/ScreenPlacement.h"

namespace {

class ScreenPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    width_ = ScreenWidth;
    height_ = ScreenHeight;
  }
  void TearDown() override {
    ScreenWidth = width_;
    ScreenHeight = height_;
  }
  static bool OnScreen(const IntRect& r) {
    return r.left >= 0 && r.top >= 0 && r.right <= ScreenWidth && r.bottom <= ScreenHeight;
  }

 private:
  std::int32_t width_ = 0, height_ = 0;
};

TEST_F(ScreenPlacementTest, BesideTheOtherWindowAndWhollyOnTheScreen) {
  const struct Case {
    std::int32_t screenWidth, screenHeight;
    IntRect other;
    BesideSide side;
    std::int32_t top;
    IntRect expected;
  } cases[] = {
      // Room on the preferred side.
      {800, 600, {100, 100, 500, 400}, BesideSide::Right, 150, {500, 150, 708, 470}},
      {960, 720, {500, 100, 900, 400}, BesideSide::Left, 150, {292, 150, 500, 470}},
      // 192 pixels right of the other window on a 960-pixel screen: the
      // list of 208 goes left of it instead of past the screen's edge.
      {960, 720, {368, 200, 768, 520}, BesideSide::Right, 200, {160, 200, 368, 520}},
      {800, 600, {30, 100, 430, 400}, BesideSide::Left, 100, {430, 100, 638, 420}},
      // Room on neither side: as near the preferred side as the screen
      // allows.
      {800, 600, {200, 0, 700, 600}, BesideSide::Right, 0, {592, 0, 800, 320}},
      {800, 600, {100, 0, 700, 600}, BesideSide::Left, 0, {0, 0, 208, 320}},
      // A top above or below the screen comes onto it.
      {960, 720, {100, 600, 400, 720}, BesideSide::Right, 500, {400, 400, 608, 720}},
      {800, 600, {100, 0, 400, 100}, BesideSide::Right, -80, {400, 0, 608, 320}},
  };
  for (const Case& c : cases) {
    ScreenWidth = c.screenWidth;
    ScreenHeight = c.screenHeight;
    const IntRect placed = PlaceBeside(c.other, 208, 320, c.side, c.top);
    EXPECT_EQ(placed, c.expected) << c.screenWidth << " " << c.other.left << " " << c.top;
    EXPECT_TRUE(OnScreen(placed)) << c.screenWidth << " " << c.other.left;
  }
}

TEST_F(ScreenPlacementTest, KeepOnScreenMovesWithoutResizing) {
  ScreenWidth = 800;
  ScreenHeight = 600;
  EXPECT_EQ(KeepOnScreen({700, 550, 900, 650}), (IntRect{600, 500, 800, 600}));
  EXPECT_EQ(KeepOnScreen({-30, -5, 70, 95}), (IntRect{0, 0, 100, 100}));
  EXPECT_EQ(KeepOnScreen({10, 20, 110, 120}), (IntRect{10, 20, 110, 120}));
  // Larger than the screen: the left and top edges stay on the screen's.
  EXPECT_EQ(KeepOnScreen({-50, 300, 850, 1000}), (IntRect{0, 0, 900, 700}));
}

}  // namespace
