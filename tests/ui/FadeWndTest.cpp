// Fading windows: fly-in and fly-out steps, alpha curves, aimed and in-place
// motions, interruption, and the mouse while a fade runs.

#include "ui/fade/FadeWnd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"

namespace {

using uitest::UiTest;

class FadeWndTest : public UiTest {
 protected:
  // A plain 200 × 100 window resting at (300, 200): centre (400, 250).
  void SetUp() override {
    UiTest::SetUp();
    w_.Setup(0, Unset, 0, 100, 200, 100, 0, 255, false, true);
    w_.Attach(&manager_.window, &player_);
    w_.rect = {300, 200, 500, 300};
  }
  FadeWnd w_;
};

TEST_F(FadeWndTest, OpenWithoutMotionShowsAtOnceAndCloseHidesAtOnce) {
  w_.Open(nullptr);
  EXPECT_TRUE(w_.IsOpen(true));
  EXPECT_EQ(w_.alpha, 255);
  EXPECT_FALSE(w_.IsFading());
  EXPECT_TRUE(OnTaskList(&w_));
  EXPECT_TRUE(InView(&w_));
  EXPECT_EQ(w_.Close(false), 1);
  EXPECT_FALSE(w_.IsOpen());
  EXPECT_FALSE(OnTaskList(&w_));
  EXPECT_FALSE(InView(&w_));
}

// The name label's motion: start alpha 64, no aim point, 16 × 8, 10 frames
// each way; the window grows in place from its centre.
TEST_F(FadeWndTest, InPlaceGrowthFromASmallBox) {
  const WndMotion m = FadeWnd::InitMotion(w_, 64, false, std::nullopt, IntPoint{16, 8}, 10, 10);
  EXPECT_TRUE(m.noAim);
  EXPECT_EQ(m.distance, 0);
  EXPECT_EQ(m.screenAimPoint, (IntPoint{400, 250}));
  EXPECT_EQ(m.inStep, (IntPoint{18, 9}));  // (200 - 16) / 10, (100 - 8) / 10
  w_.Open(&m);
  EXPECT_EQ(w_.rect, (IntRect{392, 246, 408, 254}));
  EXPECT_EQ(w_.alpha, 64);
  EXPECT_TRUE(w_.IsFading());
  Step(2);  // the task list takes the window on the first pass
  ASSERT_EQ(w_.fadeInCounter, 1);
  // g = 1: width 34, height 17.
  EXPECT_EQ(w_.rect, (IntRect{400 - 17, 250 - 8, 400 - 17 + 34, 250 - 8 + 17}));
  EXPECT_EQ(w_.alpha, 83);  // 64 + 191 / 10 = 83.1
  Step(4);                  // g = 5
  EXPECT_EQ(w_.rect, (IntRect{400 - 53, 250 - 26, 400 - 53 + 106, 250 - 26 + 53}));
  EXPECT_EQ(w_.alpha, 160);  // 64 + 95.5, rounded
  Step(5);                   // g = 10
  EXPECT_EQ(w_.alpha, 255);
  EXPECT_TRUE(w_.IsFading());
  Step(1);  // g = 11 ends it
  EXPECT_FALSE(w_.IsFading());
  EXPECT_EQ(w_.rect, (IntRect{300, 200, 500, 300}));
  EXPECT_EQ(w_.alpha, 255);
}

TEST_F(FadeWndTest, AimedFlyInTravelsFromTheAimPoint) {
  // Aim 300 px left of the centre, in screen coordinates, own size kept.
  const WndMotion m = FadeWnd::InitMotion(w_, 0, true, IntPoint{100, 250}, std::nullopt, 10, 10);
  EXPECT_DOUBLE_EQ(m.distance, 300);
  EXPECT_EQ(m.inStep, (IntPoint{0, 0}));
  w_.Open(&m);
  EXPECT_EQ(w_.rect, (IntRect{0, 200, 200, 300}));  // centred on the aim point
  Step(6);                                          // g = 5: half the way
  EXPECT_EQ(w_.rect, (IntRect{150, 200, 350, 300}));
  EXPECT_EQ(w_.alpha, 128);  // 127.5 rounded
}

TEST_F(FadeWndTest, WorldAimPointsAreSeenThroughTheViewOrigin) {
  manager_.window.view->scrollX = 1000;
  manager_.window.view->scrollY = 500;
  const WndMotion m = FadeWnd::InitMotion(w_, 0, false, IntPoint{1400, 1050}, std::nullopt, 4, 4);
  EXPECT_EQ(m.screenAimPoint, (IntPoint{400, 550}));
  EXPECT_DOUBLE_EQ(m.distance, 300);
}

TEST_F(FadeWndTest, FlyOutFadesFromBelowFullAlphaAndClosesAtTheEnd) {
  const WndMotion m = FadeWnd::InitMotion(w_, 64, false, std::nullopt, IntPoint{16, 8}, 10, 10);
  w_.Open(&m);
  Step(12);
  ASSERT_FALSE(w_.IsFading());
  EXPECT_EQ(w_.Close(true), 1);
  EXPECT_TRUE(w_.IsOpen());
  EXPECT_FALSE(w_.IsOpen(true));
  EXPECT_FALSE(player_.Contains(&w_));  // no more input while it flies out
  EXPECT_EQ(w_.Close(true), 0);         // already flying out
  Step(1);                              // g = 1
  EXPECT_EQ(w_.alpha, 255 - 83);
  Step(4);  // g = 5
  EXPECT_EQ(w_.alpha, 255 - 160);
  EXPECT_EQ(w_.rect.right - w_.rect.left, 16 + 5 * 18);
  Step(5);  // g = 10
  EXPECT_EQ(w_.alpha, 0);
  EXPECT_TRUE(w_.IsOpen());
  Step(1);
  EXPECT_FALSE(w_.IsOpen());
  EXPECT_EQ(w_.alpha, 255);
  EXPECT_FALSE(OnTaskList(&w_));
  EXPECT_FALSE(InView(&w_));
}

TEST_F(FadeWndTest, ADraggedWindowFliesOutFromWhereItStands) {
  const WndMotion m = FadeWnd::InitMotion(w_, 0, true, IntPoint{100, 250}, std::nullopt, 4, 4);
  w_.Open(&m);
  Step(6);
  w_.rect = {500, 250, 700, 350};  // dragged: centre (600, 300)
  w_.Close(true);
  EXPECT_DOUBLE_EQ(w_.motion.distance, std::hypot(500.0, 50.0));
  Step(1);  // g = 1 of 4: three quarters of the way out
  const IntPoint centre = GetRectCenter(w_.rect);
  // Offsets are rounded by adding a half and cutting toward zero.
  EXPECT_NEAR(centre.x, 100 + 0.75 * 500, 2);
  EXPECT_NEAR(centre.y, 250 + 0.75 * 50, 2);
}

TEST_F(FadeWndTest, OpeningDuringTheFlyOutRestartsFromTheAimPoint) {
  const WndMotion m = FadeWnd::InitMotion(w_, 0, true, IntPoint{100, 250}, std::nullopt, 4, 4);
  w_.Open(&m);
  Step(6);
  w_.Close(true);
  Step(2);
  ASSERT_TRUE(w_.IsClosing());
  w_.Open(&m);
  EXPECT_FALSE(w_.IsClosing());
  EXPECT_EQ(w_.fadeInCounter, 0);
  EXPECT_EQ(w_.alpha, 0);
  EXPECT_EQ(w_.rect, (IntRect{0, 200, 200, 300}));
  EXPECT_TRUE(player_.Contains(&w_));
  EXPECT_TRUE(OnTaskList(&w_));
  EXPECT_TRUE(InView(&w_));
}

TEST_F(FadeWndTest, MouseIsHandledWithoutActingWhileFading) {
  const WndMotion m = FadeWnd::InitMotion(w_, 0, false, std::nullopt, IntPoint{16, 8}, 5, 5);
  w_.Open(&m);
  const IntPoint c = GetRectCenter(w_.rect);
  EXPECT_EQ(w_.OnMouseDown(true, c.x, c.y), MouseResult::Handled);
  EXPECT_EQ(w_.dragAnchor.x, Unset);
  EXPECT_TRUE(w_.OnMouseMove(c.x, c.y));
  EXPECT_TRUE(w_.OnWheel(-120));
}

TEST_F(FadeWndTest, HideKeepsItOnTheTaskListAndUnhideShowsItAtOnce) {
  w_.Open(nullptr);
  Step(1);
  w_.Hide();
  EXPECT_FALSE(w_.IsOpen());
  EXPECT_TRUE(OnTaskList(&w_));
  EXPECT_TRUE(player_.Contains(&w_));
  w_.Unhide();
  EXPECT_TRUE(w_.IsOpen());
  EXPECT_FALSE(w_.IsFading());
  EXPECT_TRUE(InView(&w_));
}

}  // namespace
