/*
 * Checks where a windowed main window is placed, and how the video layer and its single main
 * window start, answer and end when no display is attached. The placement cases are plain
 * arithmetic and need no video, while the fixture's tests run between InitVideo and ShutdownVideo.
 * Video, window, title and message queue are reached through free functions and so outlive a
 * test's own variables, which is why the fixture shuts video down after each test.
 */
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/sys/TextCodec.h"
#include "platform/window/Messages.h"

namespace platform {
namespace {

TEST(WindowedPositionTest, CentredAcrossAQuarterDownRoundingDown) {
  struct Case {
    Size desktop, outer;
    Point expected;
  };
  for (const Case& c : {
           // Half the spare width goes left and a quarter of the spare height goes above: (1024 -
           // 800) / 2 = 112 and (768 - 600) / 4 = 42. A window larger than the desktop gives
           // negative spare room, and the last case tells rounding down from cutting off: -577 / 2
           // is -288.5 and must become -289, -435 / 4 is -108.75 and must become -109.
           Case{{1024, 768}, {800, 600}, {112, 42}},
           Case{{1920, 1080}, {1026, 797}, {447, 70}},
           Case{{800, 600}, {800, 600}, {0, 0}},
           Case{{1024, 768}, {1600, 1200}, {-288, -108}},
           Case{{1024, 768}, {1601, 1203}, {-289, -109}},
       }) {
    const Point p = WindowedPosition(c.desktop, c.outer);
    EXPECT_EQ(p.x, c.expected.x) << c.outer.width;
    EXPECT_EQ(p.y, c.expected.y) << c.outer.height;
  }
}

class WindowTest : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can take it that video is
  // on.
  void SetUp() override { ASSERT_TRUE(InitVideo()); }
  void TearDown() override { ShutdownVideo(); }
};

TEST_F(WindowTest, WithoutADisplayTheWindowIsAStandIn) {
  EXPECT_FALSE(HasDisplay());
  EXPECT_EQ(DesktopSize().width, 1024);
  EXPECT_EQ(DesktopSize().height, 768);
  ASSERT_TRUE(CreateMainWindow(WindowMode::BorderlessFullScreen, 1024, 768));
  EXPECT_TRUE(MainWindowExists());
  EXPECT_FALSE(MainWindowShown());
  EXPECT_EQ(MainWindowMode(), WindowMode::BorderlessFullScreen);
  EXPECT_EQ(ClientSize().width, 1024);
  EXPECT_EQ(ClientSize().height, 768);
  EXPECT_EQ(WindowTitle(), "");
  EXPECT_FALSE(CreateMainWindow(WindowMode::Windowed, 800, 600));  // only one
}

TEST(VideoStartTest, WithoutADisplayOnlyADriverAskedForIsUsed) {
  // Everything that would lead SDL to a display or to a chosen driver goes.
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // The value is copied before the variable is removed, as getenv's pointer need not stay valid.
    // The optional keeps a variable that was unset apart from one set to an empty text.
    saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    unsetenv(name);
  }
  testing::internal::CaptureStderr();
  const bool started = InitVideo();
  // Asked before the shutdown, while the answer still belongs to the start just tried.
  const bool display = HasDisplay();
  ShutdownVideo();
  const std::string err = testing::internal::GetCapturedStderr();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const bool startedWhenAsked = InitVideo();
  ShutdownVideo();
  // Puts the environment back as it was, so that tests run later in the same process start from
  // the same variables.
  for (const auto& [name, value] : saved) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  // A machine that reaches a display some other way (a console's own
  // graphics) may start with it; none starts unseen.
  if (!display) {
    EXPECT_FALSE(started);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
  }
  EXPECT_TRUE(startedWhenAsked);
}

TEST_F(WindowTest, KeepsTheTitleInCodePage932) {
  ASSERT_TRUE(CreateMainWindow(WindowMode::Windowed, 800, 600));
  const std::string title = Utf8ToCp932("戦略ゲーム [debug]");
  SetWindowTitle(title);
  EXPECT_EQ(WindowTitle(), title);
}

TEST_F(WindowTest, DestroyingSendsDestroyOnceAndForgetsTheWindow) {
  ASSERT_TRUE(CreateMainWindow(WindowMode::Windowed, 800, 600));
  int destroys = 0;
  SetWindowProcedure([&](const Message& m) {
    if (m.type == MessageType::Destroy) ++destroys;
    return true;  // handled: no quit queued
  });
  // The second call finds no window and must send nothing, hence one Destroy in all.
  DestroyMainWindow();
  DestroyMainWindow();
  EXPECT_EQ(destroys, 1);
  EXPECT_FALSE(MainWindowExists());
  EXPECT_EQ(QueuedMessageCount(), 0u);
  // A new window can be made after the old one is gone.
  EXPECT_TRUE(CreateMainWindow(WindowMode::Windowed, 640, 480));
}

TEST_F(WindowTest, ShutdownForgetsEverything) {
  ASSERT_TRUE(CreateMainWindow(WindowMode::FullScreen, 1024, 768));
  SetWindowTitle("x");
  // Leaves a message waiting, so that the empty queue after the shutdown shows that it was
  // cleared.
  PostQuitMessage(3);
  ShutdownVideo();
  EXPECT_FALSE(VideoStarted());
  EXPECT_FALSE(MainWindowExists());
  EXPECT_EQ(WindowTitle(), "");
  EXPECT_EQ(QueuedMessageCount(), 0u);
  EXPECT_FALSE(CreateMainWindow(WindowMode::Windowed, 800, 600));  // video is off
  ASSERT_TRUE(InitVideo());
  EXPECT_TRUE(CreateMainWindow(WindowMode::Windowed, 800, 600));
}

}  // namespace
}  // namespace platform
