// The window's generic mouse behaviour and its result codes: close box, right
// click, scroll bar (arrows, thumb, paging, wheel), dragging, and the hooks.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "core/loop/GameWindow.h"
#include "core/view/GameView.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/frame/FrameWnd.h"

namespace {

using uitest::UiTest;

class HookWnd : public FrameWnd {
 public:
  std::int32_t OnPress(bool left, std::int32_t, std::int32_t) override {
    ++presses;
    lastLeft = left;
    if (opens != nullptr) opens->Open(nullptr);
    return pressResult;
  }
  std::int32_t OnClick(std::int32_t, std::int32_t) override {
    ++clicks;
    return clickResult;
  }
  std::int32_t pressResult = 0, clickResult = 0;
  int presses = 0, clicks = 0;
  bool lastLeft = false;
  // A window the press opens, as a roster opens a unit's sheet.
  FrameWnd* opens = nullptr;
};

class FrameWndMouseTest : public UiTest {
 protected:
  // A tiled window (skin 4) of 300 × 100 visible over 1000 of content, with
  // close box, at screen (100, 50): track (316, 44)-(330, 102), thumb 16.
  void SetUp() override {
    UiTest::SetUp();
    LoadSkins();
    w_.Setup(2, 4, 0, 1000, 300, 100, 0, 255, true, true);
    w_.Attach(&manager_.window, &player_);
    w_.Open(nullptr);
    manager_.window.view->listCounter = 1000;
    MoveTo(100, 50);
  }
  void MoveTo(std::int32_t x, std::int32_t y) {
    w_.rect = {x, y, x + w_.windowRect.right, y + w_.windowRect.bottom};
  }
  // A second, closed window of 100 x 100 on the same screen and list.
  void Small(FrameWnd& w) {
    w.Setup(2, 4, 0, 100, 100, 100, 0, 255, false, false);
    w.Attach(&manager_.window, &player_);
  }
  // Screen point of a window point.
  std::int32_t X(std::int32_t wx) const { return w_.rect.left + wx; }
  std::int32_t Y(std::int32_t wy) const { return w_.rect.top + wy; }

  HookWnd w_;
};

TEST_F(FrameWndMouseTest, OpenJoinsTheViewAndThePlayersList) {
  EXPECT_TRUE(w_.IsOpen());
  EXPECT_TRUE(InView(&w_));
  EXPECT_TRUE(player_.Contains(&w_));
  EXPECT_EQ(w_.Close(false), 1);
  EXPECT_FALSE(InView(&w_));
  EXPECT_FALSE(player_.Contains(&w_));
  EXPECT_EQ(w_.Close(false), 0);
}

TEST_F(FrameWndMouseTest, HiddenWindowStaysInThePlayersListAndComesBack) {
  w_.Hide();
  EXPECT_TRUE(w_.hidden);
  EXPECT_FALSE(w_.IsOpen());
  EXPECT_FALSE(InView(&w_));
  EXPECT_TRUE(player_.Contains(&w_));
  w_.Unhide();
  EXPECT_TRUE(w_.IsOpen());
  EXPECT_TRUE(InView(&w_));
  EXPECT_FALSE(w_.hidden);
}

TEST_F(FrameWndMouseTest, CloseBoxClosesOnReleaseOverIt) {
  const std::int32_t cx = X(w_.closeBoxRect.left + 3), cy = Y(w_.closeBoxRect.top + 3);
  EXPECT_EQ(w_.OnMouseDown(true, cx, cy), MouseResult::Capture);
  EXPECT_TRUE(w_.closeBoxHeld);
  EXPECT_EQ(w_.OnMouseDown(true, cx + 50, cy), MouseResult::Handled);  // held: nothing else
  EXPECT_EQ(w_.OnMouseUp(cx, cy), MouseResult::Closed);
  EXPECT_FALSE(w_.IsOpen());
  EXPECT_EQ(effects_, std::vector<std::string>{"close"});
  EXPECT_EQ(w_.clicks, 1);
}

TEST_F(FrameWndMouseTest, CloseBoxReleasedElsewhereKeepsTheWindow) {
  w_.clickResult = 2;
  EXPECT_EQ(w_.OnMouseDown(true, X(w_.closeBoxRect.left + 3), Y(w_.closeBoxRect.top + 3)), 4);
  EXPECT_EQ(w_.OnMouseUp(X(20), Y(60)), 2);  // the click hook's answer
  EXPECT_TRUE(w_.IsOpen());
  EXPECT_FALSE(w_.closeBoxHeld);
}

TEST_F(FrameWndMouseTest, RightClickClosesUnlessHandledOrOnTheScrollBar) {
  // On the scroll bar: a page, not a close.
  EXPECT_EQ(w_.OnMouseDown(false, X(320), Y(90)), MouseResult::Swallowed);
  EXPECT_TRUE(w_.IsOpen());
  // Handled by the window itself.
  w_.pressResult = 1;
  EXPECT_EQ(w_.OnMouseDown(false, X(50), Y(50)), 1);
  EXPECT_TRUE(w_.IsOpen());
  // Elsewhere: closed.
  w_.pressResult = 0;
  EXPECT_EQ(w_.OnMouseDown(false, X(50), Y(50)), MouseResult::Closed);
  EXPECT_FALSE(w_.IsOpen());
  EXPECT_EQ(effects_, std::vector<std::string>{"close"});
}

TEST_F(FrameWndMouseTest, RightClickWithoutCloseBoxIsOnlyOffered) {
  HookWnd plain;
  plain.Setup(0, Unset, 0, 50, 200, 50, 0, 255, false, false);
  plain.Attach(&manager_.window, &player_);
  plain.Open(nullptr);
  EXPECT_EQ(plain.OnMouseDown(false, 20, 20), MouseResult::NotHandled);
  EXPECT_EQ(plain.presses, 1);
  EXPECT_FALSE(plain.lastLeft);
  EXPECT_TRUE(plain.IsOpen());
}

TEST_F(FrameWndMouseTest, AHandledPressRaisesTheWindow) {
  w_.pressResult = 1;
  const std::int32_t before = w_.z;
  EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(50)), 1);
  EXPECT_GT(w_.z, before);
  EXPECT_EQ(manager_.window.view->frontViews.back(), &w_);
}

TEST_F(FrameWndMouseTest, AWindowThePressOpensStandsInFrontOfIt) {
  HookWnd sheet;
  Small(sheet);
  w_.opens = &sheet;
  w_.pressResult = 1;
  EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(50)), 1);
  EXPECT_GT(sheet.z, w_.z);
  EXPECT_EQ(manager_.window.view->frontViews.back(), &sheet);
  EXPECT_EQ(player_.Windows().front(), &sheet);
  // The routing offers a held button's press again every frame: the
  // window stays behind what its first press opened.
  w_.opens = nullptr;
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(50)), 1);
  EXPECT_EQ(w_.presses, 4);
  EXPECT_GT(sheet.z, w_.z);
  EXPECT_EQ(manager_.window.view->frontViews.back(), &sheet);
  EXPECT_EQ(player_.Windows().front(), &sheet);
  // Let go and pressed again: the window comes back to the front.
  player_.EndPress();
  EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(50)), 1);
  EXPECT_GT(w_.z, sheet.z);
  EXPECT_EQ(player_.Windows().front(), &w_);
  sheet.Close(false);
}

TEST_F(FrameWndMouseTest, AHoldThatMovesOntoAnotherWindowRaisesThatOne) {
  HookWnd other;
  Small(other);
  other.Open(nullptr);
  other.rect = {500, 50, 500 + other.windowRect.right, 50 + other.windowRect.bottom};
  w_.pressResult = other.pressResult = 1;
  EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(50)), 1);
  EXPECT_EQ(player_.Windows().front(), &w_);
  EXPECT_EQ(other.OnMouseDown(true, 550, 100), 1);
  EXPECT_EQ(player_.Windows().front(), &other);
  other.Close(false);
}

// A window that leaves the list lets go of the hold its press began: the
// window listed again at the same address (the game's windows are kept and
// reopened, and a new one may be given the address of one deleted) is
// raised by its first press although the button was never let go.
TEST_F(FrameWndMouseTest, AWindowThatLeavesTheListIsRaisedByItsNextPress) {
  const std::vector<std::pair<const char*, std::function<void()>>> leavings = {
      {"closed and opened again",
       [this] {
         w_.Close(false);
         w_.Open(nullptr);
       }},
      {"the list cleared and the window listed again",
       [this] {
         player_.Clear();
         player_.AddWindow(&w_);
       }},
  };
  for (const auto& [how, leave] : leavings) {
    SCOPED_TRACE(how);
    w_.pressResult = 1;
    EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(50)), 1);
    leave();
    HookWnd other;
    Small(other);
    other.Open(nullptr);
    ASSERT_GT(other.z, w_.z);
    EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(50)), 1);
    EXPECT_GT(w_.z, other.z);
    EXPECT_EQ(player_.Windows().front(), &w_);
    EXPECT_EQ(manager_.window.view->frontViews.back(), &w_);
    other.Close(false);
    player_.EndPress();
  }
}

TEST_F(FrameWndMouseTest, AnUnhandledPressLeavesTheWindowWhereItWas) {
  FrameWnd other;
  Small(other);
  other.Open(nullptr);
  ASSERT_GT(other.z, w_.z);
  // A press on the content that no hook and no part of the frame takes.
  const std::int32_t before = w_.z;
  w_.draggable = false;
  EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(50)), MouseResult::NotHandled);
  EXPECT_EQ(w_.z, before);
  EXPECT_EQ(manager_.window.view->frontViews.back(), &other);
  other.Close(false);
}

TEST_F(FrameWndMouseTest, DraggingMovesTheWindowKeepingTheAnchorUnderThePoint) {
  EXPECT_EQ(w_.OnMouseDown(true, X(50), Y(60)), MouseResult::Capture);
  EXPECT_EQ(w_.dragAnchor, (IntPoint{50, 60}));
  EXPECT_EQ(w_.OnMouseDown(true, 400, 300), MouseResult::Handled);
  EXPECT_EQ(w_.rect.left, 350);
  EXPECT_EQ(w_.rect.top, 240);
  EXPECT_EQ(w_.rect.right - w_.rect.left, w_.windowRect.right);
  w_.OnMouseUp(400, 300);
  EXPECT_EQ(w_.dragAnchor.x, Unset);
}

TEST_F(FrameWndMouseTest, WheelMovesTheThumbTwentyFourPixels) {
  // Travel 58 - 16 = 42 for 900 hidden content rows.
  EXPECT_TRUE(w_.OnWheel(-120));
  EXPECT_EQ(w_.thumbRect.top, w_.trackRect.top + 24);
  EXPECT_EQ(w_.ScrollOffset(), static_cast<std::int32_t>(24.0 / 42 * 900 + 0.5));
  EXPECT_GT(w_.ScrollOffset(), 24);
  EXPECT_TRUE(w_.OnWheel(-1));  // as far as the track goes
  EXPECT_EQ(w_.thumbRect.bottom, w_.trackRect.bottom);
  EXPECT_EQ(w_.ScrollOffset(), 900);
  EXPECT_TRUE(w_.OnWheel(3));
  EXPECT_EQ(w_.thumbRect.top, w_.trackRect.top + 18);
  EXPECT_FALSE(w_.OnWheel(0));
}

TEST_F(FrameWndMouseTest, WheelOnAWindowThatDoesNotScroll) {
  FrameWnd plain;
  plain.Setup(0, Unset, 0, 50, 200, 50, 0, 255, false, false);
  EXPECT_FALSE(plain.OnWheel(-120));
}

TEST_F(FrameWndMouseTest, TrackClickPagesByTheVisibleShare) {
  // P = trunc(100 / 1000 × 42 + 0.5) = 4.
  EXPECT_EQ(w_.OnMouseDown(true, X(320), Y(90)), MouseResult::Swallowed);
  EXPECT_EQ(w_.thumbRect.top, w_.trackRect.top + 4);
  EXPECT_EQ(w_.OnMouseDown(true, X(320), Y(45)), MouseResult::Swallowed);
  EXPECT_EQ(w_.thumbRect.top, w_.trackRect.top);
}

TEST_F(FrameWndMouseTest, HeldArrowScrollsWhileThePointStaysOnIt) {
  const std::int32_t ax = X(w_.downArrowRect.left + 5), ay = Y(w_.downArrowRect.top + 5);
  EXPECT_EQ(w_.OnMouseDown(true, ax, ay), MouseResult::Capture);
  EXPECT_TRUE(w_.downArrowHeld);
  EXPECT_EQ(w_.thumbRect.top, w_.trackRect.top);
  EXPECT_EQ(w_.OnMouseDown(true, ax, ay), MouseResult::Capture);
  EXPECT_EQ(w_.thumbRect.top, w_.trackRect.top + 4);
  EXPECT_EQ(w_.OnMouseDown(true, ax - 40, ay), MouseResult::Capture);  // off the arrow
  EXPECT_EQ(w_.thumbRect.top, w_.trackRect.top + 4);
  w_.OnMouseUp(ax, ay);
  EXPECT_FALSE(w_.downArrowHeld);
}

TEST_F(FrameWndMouseTest, ThumbDragFollowsThePoint) {
  const std::int32_t tx = X(w_.thumbRect.left + 5), ty = Y(w_.thumbRect.top + 5);
  EXPECT_EQ(w_.OnMouseDown(true, tx, ty), MouseResult::Capture);
  EXPECT_EQ(w_.thumbGrab, (IntPoint{5, 5}));
  EXPECT_EQ(w_.OnMouseDown(true, tx, ty), MouseResult::Capture);  // no movement
  EXPECT_EQ(w_.OnMouseDown(true, tx, ty + 10), MouseResult::Handled);
  EXPECT_EQ(w_.thumbRect.top, w_.trackRect.top + 10);
  EXPECT_EQ(w_.OnMouseDown(true, tx, ty + 500), MouseResult::Handled);
  EXPECT_EQ(w_.thumbRect.bottom, w_.trackRect.bottom);
  w_.OnMouseUp(tx, ty + 500);
  EXPECT_EQ(w_.thumbGrab.y, Unset);
}

TEST_F(FrameWndMouseTest, ScrollTrackHitsAboveAndBelowTheThumb) {
  w_.ScrollBy(20);  // thumb 64..80 of the track 44..102
  EXPECT_EQ(w_.HitScrollTrack(X(320), Y(70)), -1);
  EXPECT_EQ(w_.HitScrollTrack(X(320), Y(47)), -1);
  EXPECT_EQ(w_.HitScrollTrack(X(320), Y(100)), 1);
  EXPECT_EQ(w_.HitScrollTrack(X(50), Y(70)), 0);  // not on the track
}

TEST_F(FrameWndMouseTest, ScreenToContentMapsOnlyTheContentRect) {
  w_.ScrollBy(21);  // offset trunc(21 / 42 × 900 + 0.5) = 450
  EXPECT_EQ(w_.ScreenToContent(X(16 + 7), Y(16 + 9)), (IntPoint{7, 459}));
  EXPECT_EQ(w_.ScreenToContent(X(5), Y(5)), (IntPoint{kNoPoint, kNoPoint}));  // the border
  EXPECT_EQ(w_.ScreenToWindow(X(5), Y(5)), (IntPoint{5, 5}));
  w_.Close(false);
  EXPECT_EQ(w_.ScreenToContent(X(20), Y(20)), (IntPoint{kNoPoint, kNoPoint}));
  EXPECT_EQ(w_.ScreenToWindow(X(20), Y(20)), (IntPoint{kNoPoint, kNoPoint}));
}

TEST_F(FrameWndMouseTest, HeaderBandIsNotContent) {
  FrameWnd headed;
  headed.Setup(0, Unset, 0, 100, 200, 100, 30, 255, false, false);
  headed.Attach(&manager_.window, &player_);
  headed.Open(nullptr);
  EXPECT_EQ(headed.ScreenToContent(10, 10), (IntPoint{kNoPoint, kNoPoint}));
  EXPECT_EQ(headed.ScreenToContent(10, 40), (IntPoint{10, 10}));
}

// A thumb as tall as its track has no travel: the content stays at its top
// and nothing divides by zero.
TEST_F(FrameWndMouseTest, ThumbAsTallAsTheTrack) {
  FrameWnd w;
  // Content only, no close box: the bar starts at 14, so 58 visible rows give
  // a track of 16 and a thumb of 16.
  w.Setup(4, Unset, 0, 59, 100, 58, 0, 255, false, false);
  ASSERT_TRUE(w.scrollable);
  ASSERT_EQ(w.trackRect.bottom - w.trackRect.top, 16);
  ASSERT_EQ(w.thumbRect.bottom - w.thumbRect.top, 16);
  EXPECT_EQ(w.ScrollOffset(), 0);
  w.Attach(&manager_.window, &player_);
  w.Open(nullptr);
  EXPECT_TRUE(w.OnWheel(-120));
  EXPECT_EQ(w.ScrollOffset(), 0);
  EXPECT_EQ(w.OnMouseDown(true, 105, 36), MouseResult::Capture);  // on the thumb
  w.OnMouseUp(105, 36);
  // Shorter still: the track is inverted, the thumb stays where it is.
  FrameWnd tiny;
  tiny.Setup(4, Unset, 0, 40, 100, 20, 0, 255, false, false);
  EXPECT_EQ(tiny.ScrollOffset(), 0);
  tiny.ScrollBy(10);
  EXPECT_EQ(tiny.ScrollOffset(), 0);
}

TEST_F(FrameWndMouseTest, ClosingAPlainWindowHidesTheFlashMark) {
  w_.FlashItem({10, 10, 50, 30}, false);
  EXPECT_TRUE(InView(&TheButtonFlashMark()));
  w_.Close(false);
  EXPECT_FALSE(InView(&TheButtonFlashMark()));
  EXPECT_FALSE(OnTaskList(&TheButtonFlashMark()));
}

TEST_F(FrameWndMouseTest, FlashItemInContentFollowsTheScrollAndStopsAtTheEdges) {
  w_.ScrollBy(21);  // offset 450
  w_.FlashItem({0, 460, 400, 480}, true);
  const FrontView& mark = TheButtonFlashMark();
  EXPECT_EQ(mark.rect.left, 100 + 16);
  EXPECT_EQ(mark.rect.top, 50 + 16 + 10);
  EXPECT_EQ(mark.rect.right, w_.rect.right);  // cut at the window's right
  EXPECT_EQ(mark.rect.bottom - mark.rect.top, 20);
  EXPECT_EQ(mark.layer, w_.layer);
  EXPECT_EQ(mark.z, w_.z + 1);
}

}  // namespace
