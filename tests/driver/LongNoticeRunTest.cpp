// A notice far taller than the screen, in the game as a player meets it:
// the default scenario's opening (the driver's --war-player, the player
// leading セレン公国) begins with a notice of 100,000 characters, capped at
// the screen with its scroll bar at the top and its button far below, and
// then a short one. Enter, pressed 200 frames after the long notice opened,
// confirms it at once, and the short notice shows in the next frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScenePlay.h"
#include "core/Sjis.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Box;

// The notice's dark brown ground.
int NoticePixels(const platform::BitmapPtr& shot, Box box) {
  return sceneplay::CountPixels(
             shot, box, [](int r, int g, int b) { return r > g && g > b && r < 110 && r - b > 20; })
      .first;
}

// The first frame at which the log tells the dialog with a text that begins
// so; -1 when none.
int DialogFrame(const std::string& log, const std::string& begins) {
  const std::string mark = "driver: dialog at frame ";
  for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    int frame = -1, length = 0;
    if (std::sscanf(log.c_str() + at + mark.size(), "%d: %n", &frame, &length) == 1 &&
        log.compare(at + mark.size() + length, begins.size(), begins) == 0)
      return frame;
  }
  return -1;
}

TEST(LongNoticeRunTest, EnterConfirmsANoticeTallerThanTheScreenAndTheNextShowsInTheNextFrame) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  std::string line;  // 100,000 characters
  for (int i = 0; i < 10000; ++i) line += "長い知らせの行です。";
  const fs::path script = root.Path() / "a_default" / "script" / "main" / "event_world.dat";
  std::string bytes = testsupport::ReadBytes(script);
  const std::size_t opening = bytes.find("event opening {\n");
  ASSERT_NE(opening, std::string::npos);
  bytes.insert(opening + 16,
               "\tdialog(" + Sjis(line) + ")\n\tdialog(" + Sjis("次の知らせ") + ")\n");
  std::ofstream(script, std::ios::binary) << bytes;
  const std::string war = " --war iron_fort --attacker selen --war-player";

  // When the long notice opens.
  const fs::path none = root.Path() / "none.txt";
  std::ofstream(none) << "# no input\n";
  const fs::path first = out.Path() / "first";
  fs::create_directories(first);
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(root.Path(), first, none, 60, "60", war));
  const int opened = DialogFrame(testsupport::ReadBytes(first / "log.txt"), "長い知らせ");
  ASSERT_GT(opened, 0) << testsupport::ReadBytes(first / "log.txt");

  const int enter = opened + 200;
  const fs::path input = root.Path() / "enter.txt";
  std::ofstream(input) << enter << " keydown enter\n" << enter << " keyup enter\n";
  const fs::path second = out.Path() / "second";
  fs::create_directories(second);
  ASSERT_NO_FATAL_FAILURE(
      sceneplay::RunFrames(root.Path(), second, input, enter + 2,
                           std::to_string(enter - 1) + "-" + std::to_string(enter + 1), war));
  const std::string log = testsupport::ReadBytes(second / "log.txt");
  EXPECT_EQ(DialogFrame(log, "次の知らせ"), enter + 1) << log;
  // The long notice fills the screen from top to bottom, the short one only
  // its middle.
  const Box top{320, 20, 640, 80}, middle{320, 300, 640, 420};
  const auto before = sceneplay::Shot(second, enter - 1);
  const auto at = sceneplay::Shot(second, enter);
  const auto after = sceneplay::Shot(second, enter + 1);
  ASSERT_TRUE(before && at && after);
  EXPECT_GT(NoticePixels(before, top), 3000);
  EXPECT_GT(NoticePixels(before, middle), 6000);
  EXPECT_LT(NoticePixels(at, top), 10);
  EXPECT_LT(NoticePixels(at, middle), 10);
  EXPECT_LT(NoticePixels(after, top), 10);
  EXPECT_GT(NoticePixels(after, middle), 6000);
}

}  // namespace
