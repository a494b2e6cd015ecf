// The view: smooth scrolls with easing, clamping to the field, jumps, edge
// scrolling with its speed and arming, and stepped zoom that always lands
// on its target.

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "core/loop/Options.h"
#include "core/view/GameView.h"

namespace {

using playertest::PlayerTest;

class PlayerScrollTest : public PlayerTest {
 protected:
  IntPoint Origin() const { return {manager_.window.screen.left, manager_.window.screen.top}; }
  // Steps a smooth scroll; the distance moved in each frame.
  std::vector<std::int32_t> StepsUntilDone() {
    std::vector<std::int32_t> steps;
    for (int i = 0; i < 1000; ++i) {
      const IntPoint before = Origin();
      if (!P().StepScroll()) break;
      const IntPoint after = Origin();
      steps.push_back(std::abs(after.x - before.x) + std::abs(after.y - before.y));
    }
    return steps;
  }
};

TEST_F(PlayerScrollTest, ShortScrollIsOneFrame) {
  P().JumpTo(500, 500);
  P().ScrollTo(497, 500);
  EXPECT_TRUE(P().IsScrolling());
  EXPECT_EQ(StepsUntilDone(), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(Origin(), (IntPoint{497, 500}));
  EXPECT_FALSE(P().IsScrolling());
  EXPECT_EQ(P().scrollEasing, Player::kScrollEasing);
}

TEST_F(PlayerScrollTest, LongScrollEasesFromTheCap) {
  P().JumpTo(0, 0);
  P().ScrollTo(1000, 0);
  const std::vector<std::int32_t> steps = StepsUntilDone();
  ASSERT_GE(steps.size(), 8u);
  // 96 while a third of the distance is above 96, then a third of the rest.
  EXPECT_EQ(steps[0], 96);
  EXPECT_EQ(steps[1], 96);
  std::int32_t left = 1000;
  for (std::int32_t step : steps) {
    const std::int32_t expected =
        left > 4 ? std::clamp(static_cast<std::int32_t>(left * 0.33 + 0.5), 4, 96) : left;
    EXPECT_EQ(step, std::min(expected, left));
    left -= step;
  }
  EXPECT_EQ(left, 0);
  EXPECT_EQ(Origin(), (IntPoint{1000, 0}));
  // The mini-map's view rectangle follows the view's centre.
  EXPECT_EQ(screens.dot, (IntPoint{1000 + kW / 2, kH / 2}));
}

TEST_F(PlayerScrollTest, TargetsAreClampedToTheField) {
  flow.field = {0, 0, 2000, 1500};
  P().ScrollTo(-300, 5000);
  StepsUntilDone();
  EXPECT_EQ(Origin(), (IntPoint{0, 1500 - kH}));
  P().ScrollToCenter(5000, 0);
  StepsUntilDone();
  EXPECT_EQ(Origin(), (IntPoint{2000 - kW, 0}));
}

TEST_F(PlayerScrollTest, JumpIsIgnoredDuringASmoothScroll) {
  P().JumpTo(100, 100);
  EXPECT_EQ(Origin(), (IntPoint{100, 100}));
  P().ScrollTo(400, 100);
  P().JumpTo(0, 0);
  EXPECT_EQ(Origin(), (IntPoint{100, 100}));
  // On a field narrower than the screen the right bound wins.
  StepsUntilDone();
  flow.field = {0, 0, 600, 400};
  P().JumpTo(50, 50);
  EXPECT_EQ(Origin(), (IntPoint{600 - kW, 400 - kH}));
}

TEST_F(PlayerScrollTest, EdgeScrollSpeedGrowsAndDependsOnTheFrameRate) {
  struct Case {
    std::int32_t fps;
    std::int32_t first, last;
  } cases[] = {{25, 16, 96}, {50, 8, 48}, {100, 5, 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    manager_.task.SetFps(c.fps);
    P().Reset();
    P().JumpTo(3000, 1000);
    P().mouseScreenX = 0;
    P().mouseScreenY = 300;
    std::vector<std::int32_t> steps;
    for (int i = 0; i < 170; ++i) {
      const std::int32_t before = Origin().x;
      EXPECT_TRUE(P().EdgeScroll());
      steps.push_back(before - Origin().x);
      if (Origin().x == 0) break;
    }
    EXPECT_EQ(steps.front(), c.first);
    if (steps.size() > 161) {
      EXPECT_EQ(steps[161], c.last);
    }
    EXPECT_EQ(P().edgeScrollFrames, std::min<std::int32_t>(steps.size(), 160));
  }
}

TEST_F(PlayerScrollTest, EdgeScrollNeedsTheMouseToLeaveTheEdgesOnce) {
  P().JumpTo(500, 500);
  P().edgeScrollArmed = false;  // a drag-scroll happened
  P().mouseScreenX = kW - 1;
  P().mouseScreenY = 300;
  EXPECT_FALSE(P().EdgeScroll());
  EXPECT_EQ(Origin().x, 500);
  P().mouseScreenX = 400;
  EXPECT_FALSE(P().EdgeScroll());
  EXPECT_TRUE(P().edgeScrollArmed);
  P().mouseScreenX = kW - 1;
  EXPECT_TRUE(P().EdgeScroll());
  EXPECT_EQ(Origin().x, 516);
  // At the field's edge a step that cannot move still counts as scrolling.
  P().JumpTo(4000, 500);
  EXPECT_TRUE(P().EdgeScroll());
  EXPECT_EQ(Origin().x, 4000 - kW);
  // Not on the strategy map while the event script is busy.
  flow.eventBusy = true;
  EXPECT_FALSE(P().EdgeScroll());
}

std::int32_t StepsToTarget(Player& p) {
  std::int32_t steps = 0;
  while (p.StepZoom() && steps < 100) ++steps;
  return steps;
}

TEST_F(PlayerScrollTest, ZoomStepsAndTheMinimumTarget) {
  flow.field = {0, 0, 20000, 20000};
  P().ZoomBy(50);
  EXPECT_EQ(P().zoomTarget, 50);
  EXPECT_TRUE(P().IsScrolling());
  EXPECT_EQ(StepsToTarget(P()), 5);
  EXPECT_EQ(P().zoom, 50);
  EXPECT_FALSE(P().IsScrolling());
  EXPECT_GT(manager_.window.view->GetViewRect().left, 0);
  EXPECT_EQ(screens.dotSize.x, kW + manager_.window.view->GetViewRect().left +
                                   manager_.window.view->GetViewRect().right);
  P().ZoomBy(-50);
  EXPECT_EQ(StepsToTarget(P()), 5);
  EXPECT_EQ(P().zoom, 0);
  P().ZoomBy(30);  // below 0.8 of the tick
  EXPECT_EQ(P().zoomTarget, 0);
  P().ZoomBy(500);  // the maximum
  EXPECT_EQ(P().zoomTarget, ZoomMax);
}

TEST_F(PlayerScrollTest, ZoomLandsOnTargetsThatAreNoMultipleOfTheStep) {
  flow.field = {0, 0, 20000, 20000};
  ZoomTick = 25;
  ZoomMax = 95;
  P().ZoomBy(25);
  StepsToTarget(P());
  EXPECT_EQ(P().zoom, 25);
  P().ZoomBy(200);
  StepsToTarget(P());
  EXPECT_EQ(P().zoom, 95);
  EXPECT_FALSE(P().IsScrolling());  // so a script's wait returns
}

TEST_F(PlayerScrollTest, ZoomOutRefusedOnASmallField) {
  flow.field = {0, 0, 1200, 900};  // three quarters: 900 × 675
  P().ZoomBy(100);
  StepsToTarget(P());
  const std::int32_t reached = P().zoom;
  EXPECT_LT(reached, 100);
  EXPECT_EQ(P().zoomTarget, reached);
  const IntRect e = manager_.window.view->GetViewRect();
  EXPECT_LE(kW + e.left + e.right, 900);
  EXPECT_FALSE(P().IsScrolling());
}

TEST_F(PlayerScrollTest, AWatchedBattleSizesTheMiniMapsViewFrameWhereTheViewStands) {
  flow.field = {0, 0, 20000, 20000};
  P().JumpTo(300, 200);
  screens.dot = screens.dotSize = {Unset, Unset};
  // An unwatched battle has no mini-map.
  flow.mode = 1;
  P().StartBattle();
  EXPECT_EQ(screens.dotSize, (IntPoint{Unset, Unset}));
  flow.mode = 2;
  P().StartBattle();
  EXPECT_EQ(screens.dotSize, (IntPoint{kW, kH}));
  EXPECT_EQ(screens.dot, (IntPoint{300 + kW / 2, 200 + kH / 2}));
  P().EndBattle();
}

}  // namespace
