// The open-window list (topmost first by layer, then z), moving a dragged
// window to the front with at least half of it on the screen, and finding
// the window under a point.

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "core/view/GameView.h"

namespace {

using playertest::PlayerTest;

class PlayerWindowsTest : public PlayerTest {
 protected:
  void Place(FrameWnd& w, std::int32_t layer, std::int32_t z, IntRect r) {
    w.layer = layer;
    w.z = z;
    w.rect = r;
  }
};

TEST_F(PlayerWindowsTest, ListSortsByLayerThenZKeepingEqualKeysInOrder) {
  FrameWnd a, b, c, d;
  Place(a, 0, 30, {});
  Place(b, 20, 0, {});
  Place(c, 0, 30, {});
  Place(d, 0, 50, {});
  for (FrameWnd* w : {&a, &b, &c, &d}) P().AddWindow(w);
  EXPECT_EQ(P().Windows(), (std::vector<FrameWnd*>{&b, &d, &a, &c}));
  // Adding a listed window again moves it to its place without a copy.
  a.z = 60;
  P().AddWindow(&a);
  EXPECT_EQ(P().Windows(), (std::vector<FrameWnd*>{&b, &a, &d, &c}));
  P().RemoveWindow(&d);
  EXPECT_EQ(P().Windows(), (std::vector<FrameWnd*>{&b, &a, &c}));
}

TEST_F(PlayerWindowsTest, MoveToFrontKeepsHalfOnScreen) {
  FrameWnd w;
  Place(w, 0, 0, {0, 0, 200, 100});
  P().AddWindow(&w);
  const std::int32_t counter = manager_.window.view->listCounter;
  P().MoveWindowToFront(&w, 5000, -900);
  EXPECT_EQ(w.rect, (IntRect{kW - 100, -50, kW + 100, 50}));
  EXPECT_EQ(w.z, counter);
  EXPECT_EQ(manager_.window.view->listCounter, counter + 10);
  P().MoveWindowToFront(&w, -5000, 5000);
  EXPECT_EQ(w.rect, (IntRect{-100, kH - 50, 100, kH + 50}));
}

class NoInputWnd : public FrameWnd {
 public:
  bool AcceptsInput() override { return false; }
};

TEST_F(PlayerWindowsTest, FindWindowAtSkipsWindowsWithoutInput) {
  NoInputWnd top;
  FrameWnd back;
  Place(top, 10, 0, {0, 0, 100, 100});
  Place(back, 0, 0, {50, 50, 150, 150});
  P().AddWindow(&top);
  P().AddWindow(&back);
  EXPECT_EQ(P().FindWindowAt(60, 60), &back);
  EXPECT_EQ(P().FindWindowAt(50, 50), &back);     // left and top inclusive
  EXPECT_EQ(P().FindWindowAt(150, 60), nullptr);  // right exclusive
  EXPECT_EQ(P().FindWindowAt(10, 10), nullptr);
}

}  // namespace
