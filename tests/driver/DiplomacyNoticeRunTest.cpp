// A diplomacy notice of the default scenario in a watched game, from the
// driver's --war run with the tool window open: the computer powers' turn
// tells that 北方部族連合 and セレン公国 deepen their friendship, in a box
// with both masters' faces, while the power panel's status line says
// "外交中・・・".

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

using sceneplay::Box;

// The share of the box's pixels (every second one) brighter than a notice's
// dark ground: a face drawn there.
double Lit(const platform::BitmapPtr& shot, Box box) {
  const auto [lit, all] =
      sceneplay::CountPixels(shot, box, [](auto r, auto g, auto b) { return r + g + b > 330; });
  return static_cast<double>(lit) / all;
}

TEST(DiplomacyNoticeRunTest, TheNoticeShowsBothMastersAndThePanelSaysDiplomacy) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "tool_window.txt", 3000, "40",
      " --war iron_fort --unwatched --war-from 60"));
  const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
  const std::string said = ": 外交中・・・\n";
  const std::size_t status = log.find(said);
  ASSERT_NE(status, std::string::npos) << log;
  const std::size_t line = log.rfind("driver: power panel status at frame ", status);
  int frame = 0;
  ASSERT_EQ(std::sscanf(log.c_str() + line, "driver: power panel status at frame %d", &frame), 1);
  EXPECT_LE(frame, 40) << log;
  // The notice's box in the middle of the shot: the tribes' chief on the
  // left, the duke on the right, the ground between them dark.
  const auto shot = sceneplay::Shot(out.Path(), 40);
  ASSERT_TRUE(shot);
  EXPECT_GT(Lit(shot, {280, 300, 360, 380}), 0.2);
  EXPECT_GT(Lit(shot, {600, 300, 680, 380}), 0.2);
  EXPECT_LT(Lit(shot, {380, 360, 580, 395}), 0.05);
}

}  // namespace
