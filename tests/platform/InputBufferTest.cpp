/*
 * Feeds mouse and key events into the platform's input buffers and checks what can be read back,
 * and in what order. Events wait in one buffer for each device until a read takes the oldest,
 * while the cursor's place is followed as events are fed. This state sits behind free functions
 * and so outlives a test, which is why the fixture resets it around each of its tests. A last
 * test, which needs no buffer, takes keys to their names and back.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace platform {
namespace {

class InputBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInput(); }
  void TearDown() override { ResetInput(); }

  // x and y are the place after the move, dx and dy the step that led there.
  static MouseEvent Motion(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy) {
    MouseEvent e;
    e.kind = MouseEvent::Kind::Motion;
    e.x = x;
    e.y = y;
    e.dx = dx;
    e.dy = dy;
    return e;
  }
  static MouseEvent Button(MouseButton b, bool down, std::uint32_t time) {
    MouseEvent e;
    e.kind = MouseEvent::Kind::Button;
    e.button = b;
    e.down = down;
    e.time = time;
    return e;
  }
};

TEST_F(InputBufferTest, MovementBetweenOtherEventsIsMergedAndOrderKept) {
  FeedMouseEvent(Motion(10, 10, 10, 10));
  FeedMouseEvent(Motion(15, 8, 5, -2));
  FeedMouseEvent(Button(MouseButton::Left, true, 100));
  FeedMouseEvent(Motion(20, 8, 5, 0));
  FeedMouseEvent(Button(MouseButton::Left, false, 140));

  // Five events went in: the two motions before the press became one, but the motion after it
  // stays apart, as merging across a button would change where the click fell.
  ASSERT_EQ(PendingMouseEvents(), 4u);
  EXPECT_EQ(CursorPosition().x, 0);  // buttons carry no place here
  MouseEvent e;
  ASSERT_TRUE(ReadMouseEvent(e));
  EXPECT_EQ(e.kind, MouseEvent::Kind::Motion);
  // The steps add up, 10 + 5 and 10 - 2, while the place is the later motion's.
  EXPECT_EQ(e.dx, 15);
  EXPECT_EQ(e.dy, 8);
  EXPECT_EQ(e.x, 15);
  EXPECT_EQ(e.y, 8);
  ASSERT_TRUE(ReadMouseEvent(e));
  EXPECT_EQ(e.kind, MouseEvent::Kind::Button);
  EXPECT_TRUE(e.down);
  EXPECT_EQ(e.time, 100u);
  ASSERT_TRUE(ReadMouseEvent(e));
  EXPECT_EQ(e.kind, MouseEvent::Kind::Motion);
  EXPECT_EQ(e.dx, 5);
  ASSERT_TRUE(ReadMouseEvent(e));
  EXPECT_FALSE(e.down);
  EXPECT_FALSE(ReadMouseEvent(e));
}

TEST_F(InputBufferTest, CursorFollowsTheLastMouseEvent) {
  FeedMouseEvent(Motion(30, 40, 30, 40));
  EXPECT_EQ(CursorPosition().x, 30);
  EXPECT_EQ(CursorPosition().y, 40);
}

TEST_F(InputBufferTest, AFullBufferDropsNewerEventsAndSaysSo) {
  for (std::size_t i = 0; i < InputBufferCapacity + 3; ++i) {
    // The index serves as the time, so the first event read tells which end was dropped.
    FeedKeyEvent({Key::Z, i % 2 == 0, static_cast<std::uint32_t>(i)});
  }
  EXPECT_EQ(PendingKeyEvents(), InputBufferCapacity);
  EXPECT_TRUE(KeyOverflowed());
  KeyEvent e;
  ASSERT_TRUE(ReadKeyEvent(e));
  EXPECT_EQ(e.time, 0u);  // the oldest stays
  // Reading one event is enough to clear the mark.
  EXPECT_FALSE(KeyOverflowed());
}

TEST_F(InputBufferTest, KeysOutsideTheEnginesSetAreNotBuffered) {
  FeedKeyEvent({Key::None, true, 0});
  EXPECT_EQ(PendingKeyEvents(), 0u);
}

TEST_F(InputBufferTest, LosingTheFocusFlushesBothDevices) {
  SetInputFocused(true);
  FeedKeyEvent({Key::Space, true, 1});
  FeedMouseEvent(Button(MouseButton::Right, true, 1));
  FlushInput();
  EXPECT_EQ(PendingKeyEvents(), 0u);
  EXPECT_EQ(PendingMouseEvents(), 0u);
  // Filled again, since the flush emptied both buffers and the focus loss must do so by itself.
  FeedKeyEvent({Key::Space, true, 2});
  FeedMouseEvent(Button(MouseButton::Right, true, 2));
  SetInputFocused(false);
  EXPECT_EQ(PendingKeyEvents(), 0u);
  EXPECT_EQ(PendingMouseEvents(), 0u);
  EXPECT_FALSE(InputFocused());
}

TEST(KeyNameTest, EveryKeyHasANameThatLeadsBack) {
  // The walk relies on Escape and KeypadEnter being the first and last keys with no gaps between;
  // a key added outside them goes untested.
  for (int k = static_cast<int>(Key::Escape); k <= static_cast<int>(Key::KeypadEnter); ++k) {
    const Key key = static_cast<Key>(k);
    const std::string_view name = KeyName(key);
    ASSERT_NE(name, "none") << k;
    EXPECT_EQ(KeyFromName(name), key) << name;
  }
  EXPECT_EQ(KeyFromName("leftshift"), Key::LeftShift);
  EXPECT_EQ(KeyFromName("f1"), std::nullopt);
  EXPECT_EQ(KeyFromName(""), std::nullopt);
}

}  // namespace
}  // namespace platform
