// Input injected into the window system's queue (as the headless driver's
// input file does) travels the message pump and the input buffers and
// reaches the frame's reader.

#include <gtest/gtest.h>

#include "core/loop/Options.h"
#include "core/view/GameMouse.h"
#include "platform/input/Inject.h"
#include "platform/input/Input.h"
#include "platform/sys/Clock.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace {

class GameMouseInjectionTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    platform::ResetInput();
    platform::SetClock(&clock);
    ASSERT_TRUE(platform::InitVideo());
    ASSERT_TRUE(platform::CreateMainWindow(platform::WindowMode::Windowed, 800, 600));
    platform::InjectFocus(true);
    Pump();
    WindowActive = true;
  }
  void TearDown() override {
    platform::ShutdownVideo();
    platform::ResetMessages();
    platform::ResetInput();
    platform::SetClock(nullptr);
    ResetOptions();
  }
  // Reads the window system's events as the frame pump does; the pump stamps
  // the input events with the engine clock.
  static void Pump() {
    platform::Message message;
    while (platform::PeekNextMessage()) platform::TakeNextMessage(message);
  }
  // Presses and releases the left button, then presses it again `gap`
  // milliseconds after the release.
  void ClickTwice(std::uint32_t gap) {
    platform::InjectMouseButton(platform::MouseButton::Left, true, 120, 90);
    Pump();
    clock.Advance(30);
    platform::InjectMouseButton(platform::MouseButton::Left, false, 120, 90);
    Pump();
    clock.Advance(gap);
    platform::InjectMouseButton(platform::MouseButton::Left, true, 120, 90, 2);
    Pump();
  }

  platform::ManualClock clock{10000};
  GameMouse mouse{800, 600};
};

TEST_F(GameMouseInjectionTest, DoubleClickIsTimedByTheEngineClock) {
  for (std::uint32_t gap : {149u, 150u}) {
    mouse.Reset();
    ClickTwice(gap);
    mouse.Poll();
    EXPECT_EQ(mouse.leftDoubleClick, gap < 150 ? 1 : 0) << gap;
    EXPECT_EQ(mouse.leftHeld, 1);
    platform::InjectMouseButton(platform::MouseButton::Left, false, 120, 90);
    clock.Advance(1000);
    Pump();
    mouse.Poll();
  }
}

TEST_F(GameMouseInjectionTest, CursorWheelAndKeysArrive) {
  platform::InjectMouseMove(321, 123);
  platform::InjectMouseWheel(-platform::WheelNotch);
  platform::InjectKey(platform::Key::Escape, true);
  platform::InjectKey(platform::Key::Space, true);
  Pump();
  mouse.Poll();
  EXPECT_EQ(mouse.x, 321);
  EXPECT_EQ(mouse.y, 123);
  EXPECT_EQ(mouse.wheel, -platform::WheelNotch);
  EXPECT_EQ(mouse.escapeHeld, 1);
  EXPECT_EQ(mouse.spacePressed, 1);
}

TEST_F(GameMouseInjectionTest, LosingTheFocusDropsWhatWasBuffered) {
  platform::InjectMouseButton(platform::MouseButton::Right, true, 5, 5);
  platform::InjectFocus(false);
  Pump();
  mouse.Poll();
  EXPECT_EQ(mouse.rightPressed, 0);
  EXPECT_EQ(mouse.rightHeld, 0);
}

}  // namespace
