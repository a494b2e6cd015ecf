/*
 * Drives GameMouse with events fed straight into the platform's input buffers, with chosen times
 * and no window. Each test feeds events, calls Poll for one frame and then reads the public flags.
 * Held flags last until the release, while pressed and double-click flags belong to a single Poll.
 * Poll reads the buffers only while WindowActive is true, so the fixture sets it and empties the
 * buffers around each test.
 */
#include "core/view/GameMouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loop/Options.h"
#include "platform/input/Input.h"

namespace {

using platform::Key;
using platform::MouseButton;
using platform::MouseEvent;

// The time decides double clicks, which are measured from a button's release to its next press.
MouseEvent Button(MouseButton button, bool down, std::uint32_t time) {
  MouseEvent event;
  event.kind = MouseEvent::Kind::Button;
  event.button = button;
  event.down = down;
  event.time = time;
  return event;
}

MouseEvent Motion(std::int32_t x, std::int32_t y) {
  MouseEvent event;
  event.kind = MouseEvent::Kind::Motion;
  event.x = x;
  event.y = y;
  return event;
}

MouseEvent Wheel(std::int32_t data) {
  MouseEvent event;
  event.kind = MouseEvent::Kind::Wheel;
  event.wheel = data;
  return event;
}

void FeedKey(Key key, bool down) {
  platform::FeedKeyEvent({key, down, 0});
}

// The battle's reader adds keys through OnKey; this one records them.
class KeyRecorder : public GameMouse {
 public:
  using GameMouse::GameMouse;
  // Keeps presses and releases in order of arrival, so a test can check both which keys were
  // passed on and their sequence.
  void OnKey(const platform::KeyEvent& event) override {
    keys.push_back(std::string(platform::KeyName(event.key)) + (event.down ? " down" : " up"));
  }
  std::vector<std::string> keys;
};

class GameMouseTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    // While this is false Poll leaves events in the buffers, and the tests that feed events would
    // see nothing arrive.
    WindowActive = true;
    platform::ResetInput();
    platform::SetInputFocused(true);
  }
  void TearDown() override {
    platform::ResetInput();
    ResetOptions();
  }
  KeyRecorder mouse{800, 600};
};

TEST_F(GameMouseTest, SecondPressWithin150MsOfTheReleaseIsADoubleClick) {
  struct Step {
    bool down;
    std::uint32_t time;
    bool doubleClick;  // after a press
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // With the release at 1050, a press at 1199 is 149 ms later and counts, one at 1200 does not. A
  // release serves one double click: after the pair at 1100, the press at 1120 is still within 150
  // ms of it but stays single. A press at time 20 with no release before it must not be measured
  // from zero. Across the wrap, unsigned subtraction gives 0x40 - 0xFFFFFFF0 = 0x50, or 80 ms.
  const Case cases[] = {
      {"149 ms after the release", {{true, 1000, false}, {false, 1050, false}, {true, 1199, true}}},
      {"150 ms after the release",
       {{true, 1000, false}, {false, 1050, false}, {true, 1200, false}}},
      {"no release since the last press", {{true, 1000, false}, {true, 1010, false}}},
      {"the release belongs to the pair",
       {{false, 1000, false}, {true, 1100, true}, {true, 1120, false}}},
      {"a first press just after the clock started", {{true, 20, false}}},
      {"across the clock's wrap", {{false, 0xFFFFFFF0u, false}, {true, 0x40, true}}},
  };
  for (MouseButton button : {MouseButton::Left, MouseButton::Right}) {
    for (const Case& c : cases) {
      // Forgets the release time of the previous case, which could otherwise pair with this case's
      // first press.
      mouse.Reset();
      for (const Step& step : c.steps) {
        platform::FeedMouseEvent(Button(button, step.down, step.time));
        // One Poll per step, so that the flag read below comes from that step's event alone.
        mouse.Poll();
        const bool left = button == MouseButton::Left;
        const std::uint8_t doubleClick = left ? mouse.leftDoubleClick : mouse.rightDoubleClick;
        const std::uint8_t other = left ? mouse.rightDoubleClick : mouse.leftDoubleClick;
        EXPECT_EQ(doubleClick != 0, step.down && step.doubleClick)
            << c.what << " at " << step.time << (left ? " left" : " right");
        // Each button keeps its own release time, so clicks of one never set the other's flag.
        EXPECT_EQ(other, 0) << c.what;
      }
    }
  }
}

TEST_F(GameMouseTest, ButtonsAreHeldUntilReleasedAndPressedForOneFrame) {
  struct Case {
    MouseButton button;
    // Pointers to members let one loop body check the flags of all three buttons.
    std::uint8_t GameMouse::*held;
    std::uint8_t GameMouse::*pressed;
  };
  const Case cases[] = {
      {MouseButton::Left, &GameMouse::leftHeld, &GameMouse::leftPressed},
      {MouseButton::Right, &GameMouse::rightHeld, &GameMouse::rightPressed},
      {MouseButton::Middle, &GameMouse::middleHeld, &GameMouse::middlePressed},
  };
  for (const Case& c : cases) {
    mouse.Reset();
    platform::FeedMouseEvent(Button(c.button, true, 500));
    mouse.Poll();
    EXPECT_EQ(mouse.*c.held, 1);
    EXPECT_EQ(mouse.*c.pressed, 1);
    // No event is waiting: this frame drops the pressed flag and keeps the held one.
    mouse.Poll();
    EXPECT_EQ(mouse.*c.held, 1);
    EXPECT_EQ(mouse.*c.pressed, 0);
    platform::FeedMouseEvent(Button(c.button, false, 600));
    mouse.Poll();
    EXPECT_EQ(mouse.*c.held, 0);
    // A press and its release within one frame still count as pressed.
    platform::FeedMouseEvent(Button(c.button, true, 700));
    platform::FeedMouseEvent(Button(c.button, false, 710));
    mouse.Poll();
    EXPECT_EQ(mouse.*c.held, 0);
    EXPECT_EQ(mouse.*c.pressed, 1);
  }
}

TEST_F(GameMouseTest, WheelKeepsTheLastEventsDataUntilTheNextOrAReset) {
  platform::FeedMouseEvent(Wheel(platform::WheelNotch));
  platform::FeedMouseEvent(Wheel(-2 * platform::WheelNotch));
  mouse.Poll();
  // The later event replaces the earlier one: adding 120 and -240 would give -120.
  EXPECT_EQ(mouse.wheel, -240);
  mouse.Poll();
  // A frame without wheel events does not clear the value, so a reader sees it again.
  EXPECT_EQ(mouse.wheel, -240);
  platform::FeedMouseEvent(Wheel(3 * platform::WheelNotch));
  mouse.Poll();
  EXPECT_EQ(mouse.wheel, 360);
  mouse.Reset();
  EXPECT_EQ(mouse.wheel, 0);
}

TEST_F(GameMouseTest, MotionMovesTheCursorAndResetCentresIt) {
  // Half of the 800 by 600 given to the constructor.
  EXPECT_EQ(mouse.x, 400);
  EXPECT_EQ(mouse.y, 300);
  platform::FeedMouseEvent(Motion(10, 20));
  platform::FeedMouseEvent(Motion(640, 470));
  mouse.Poll();
  // Both motions are read in one Poll and the last position wins.
  EXPECT_EQ(mouse.x, 640);
  EXPECT_EQ(mouse.y, 470);
  mouse.Reset();
  EXPECT_EQ(mouse.x, 400);
  EXPECT_EQ(mouse.y, 300);
}

TEST_F(GameMouseTest, InactiveWindowClearsThisFramesFlagsButKeepsHeldButtons) {
  // The release at 100 comes first so that the press at 150 is a double click and sets that flag
  // too.
  platform::FeedMouseEvent(Button(MouseButton::Left, false, 100));
  platform::FeedMouseEvent(Button(MouseButton::Left, true, 150));
  FeedKey(Key::Space, true);
  mouse.Poll();
  // These must hold first, or the zeros expected below would prove nothing.
  ASSERT_EQ(mouse.leftPressed, 1);
  ASSERT_EQ(mouse.leftDoubleClick, 1);
  ASSERT_EQ(mouse.spacePressed, 1);

  WindowActive = false;
  platform::FeedMouseEvent(Button(MouseButton::Right, true, 300));
  mouse.Poll();
  EXPECT_EQ(mouse.leftPressed, 0);
  EXPECT_EQ(mouse.leftDoubleClick, 0);
  EXPECT_EQ(mouse.spacePressed, 0);
  EXPECT_EQ(mouse.leftHeld, 1);
  EXPECT_EQ(mouse.spaceHeld, 1);
  EXPECT_EQ(mouse.rightHeld, 0);  // not read while inactive
  // The right press stays in the buffer while the window is inactive; it is not discarded.
  EXPECT_EQ(platform::PendingMouseEvents(), 1u);
}

TEST_F(GameMouseTest, EscapeAndSpaceAreKeptHereAndEveryOtherKeyGoesToOnKey) {
  FeedKey(Key::Z, true);
  FeedKey(Key::Escape, true);
  FeedKey(Key::Space, true);
  FeedKey(Key::Up, true);
  FeedKey(Key::Z, false);
  mouse.Poll();
  EXPECT_EQ(mouse.escapeHeld, 1);
  EXPECT_EQ(mouse.spaceHeld, 1);
  EXPECT_EQ(mouse.spacePressed, 1);
  // One Poll reads all five events and passes on the three that are neither Escape nor Space,
  // releases included.
  EXPECT_EQ(mouse.keys, (std::vector<std::string>{"z down", "up down", "z up"}));

  mouse.Poll();
  EXPECT_EQ(mouse.spaceHeld, 1);
  EXPECT_EQ(mouse.spacePressed, 0);
  EXPECT_EQ(mouse.escapeHeld, 1);

  FeedKey(Key::Space, false);
  FeedKey(Key::Escape, false);
  mouse.Poll();
  EXPECT_EQ(mouse.spaceHeld, 0);
  EXPECT_EQ(mouse.escapeHeld, 0);
  EXPECT_EQ(mouse.escapePressed, 0);
  // The releases of Space and Escape stayed out of OnKey as well.
  EXPECT_EQ(mouse.keys.size(), 3u);

  // A tap whose press and release a long frame reads together is kept for
  // that frame, as Space's is.
  FeedKey(Key::Escape, true);
  FeedKey(Key::Escape, false);
  FeedKey(Key::Space, true);
  FeedKey(Key::Space, false);
  mouse.Poll();
  EXPECT_EQ(mouse.escapeHeld, 0);
  EXPECT_EQ(mouse.escapePressed, 1);
  EXPECT_EQ(mouse.spacePressed, 1);
  mouse.Poll();
  EXPECT_EQ(mouse.escapePressed, 0);
}

// Sets every flag the way a busy frame leaves them.
void Busy(GameMouse& mouse) {
  // Writes the fields directly, so the input buffers stay as they were.
  mouse.leftHeld = mouse.leftPressed = mouse.rightHeld = mouse.rightPressed = 1;
  mouse.middleHeld = mouse.middlePressed = mouse.spaceHeld = mouse.spacePressed = 1;
  mouse.leftDoubleClick = mouse.rightDoubleClick = mouse.escapeHeld = 1;
  mouse.wheel = 120;
}

TEST_F(GameMouseTest, FlushAndClearButtonsKeepEscapeAndTheWheel) {
  for (bool flush : {false, true}) {
    Busy(mouse);
    // Fed but never polled, so these two events are still pending when the buttons are cleared.
    platform::FeedMouseEvent(Button(MouseButton::Left, true, 10));
    FeedKey(Key::Z, true);
    if (flush) {
      mouse.Flush();
    } else {
      mouse.ClearButtons();
    }
    const std::uint8_t cleared[] = {
        mouse.leftHeld,        mouse.leftPressed,     mouse.rightHeld, mouse.rightPressed,
        mouse.middleHeld,      mouse.middlePressed,   mouse.spaceHeld, mouse.spacePressed,
        mouse.leftDoubleClick, mouse.rightDoubleClick};
    for (std::uint8_t flag : cleared) EXPECT_EQ(flag, 0) << (flush ? "flush" : "clear");
    // Neither call touches Escape or the wheel, so a caller that needs those cleared must use
    // Reset.
    EXPECT_EQ(mouse.escapeHeld, 1);
    EXPECT_EQ(mouse.wheel, 120);
    // Only the flush discards what the devices have buffered.
    EXPECT_EQ(platform::PendingMouseEvents(), flush ? 0u : 1u);
    EXPECT_EQ(platform::PendingKeyEvents(), flush ? 0u : 1u);
    // The ClearButtons pass leaves its events waiting; they must not reach the next pass.
    platform::FlushInput();
  }
}

TEST_F(GameMouseTest, ResetClearsEverything) {
  Busy(mouse);
  // Any value but zero will do, so that the check below can tell that Reset wrote the field.
  mouse.leftReleaseTime = 5;
  mouse.rightReleaseTime = 6;
  mouse.x = mouse.y = 3;
  mouse.Reset();
  const std::uint8_t flags[] = {mouse.leftHeld,        mouse.leftPressed,     mouse.rightHeld,
                                mouse.rightPressed,    mouse.middleHeld,      mouse.middlePressed,
                                mouse.spaceHeld,       mouse.spacePressed,    mouse.escapeHeld,
                                mouse.leftDoubleClick, mouse.rightDoubleClick};
  for (std::uint8_t flag : flags) EXPECT_EQ(flag, 0);
  // A release time of zero keeps the next press from counting as a double click.
  EXPECT_EQ(mouse.leftReleaseTime, 0u);
  EXPECT_EQ(mouse.rightReleaseTime, 0u);
  EXPECT_EQ(mouse.wheel, 0);
  EXPECT_EQ(mouse.x, 400);
  EXPECT_EQ(mouse.y, 300);
}

}  // namespace
