// The battle screen of the default scenario's bridge battle, played by the
// headless driver from tests/driver/inputs/battle_screen.txt: the clock at
// the top left, the life list at the top right (a row for each of the two
// troops the player commands, アルノス's and カイル's), the mini-map of the
// river and the bridge at the bottom right;
// リゼット's call shows her speech board; the script's cut-in brings
// アルノス's picture in from the left when the bandits' chief is hurt;
// paused, the pause panel stands above the mini-map and the pointer on
// リゼット opens her status sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Rgb;
using sceneplay::Shot;

using sceneplay::Box;

// The pixels of the box (every second one) that pass the test.
template <typename Test>
int Count(const platform::BitmapPtr& shot, Box box, Test test) {
  return sceneplay::CountPixels(shot, box, test).first;
}

bool Yellow(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r > 150 && g > 150 && b + 80 < r && b + 80 < g;
}
bool ChipGreen(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r < 120 && g > 190 && b < 150;
}
bool River(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return b > 150 && r < 100 && g < 160;
}
bool White(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r > 235 && g > 235 && b > 235;
}
bool Cyan(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r < 170 && g > 220 && b > 220;
}
// The light lilac of the battle bars' border.
bool BarBorder(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r > 160 && g > 145 && b > 200 && b > g + 20;
}

TEST(BattleScreenRunTest, TheBridgeBattleShowsItsWindowsBoardsAndCutins) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "battle_screen.txt", 1750,
      "1500,1520-1576/4,1672-1700/2,1750", " --pause 1720"));
  const auto battle = Shot(out.Path(), 1500);
  {
    SCOPED_TRACE("the clock, the life list and the mini-map");
    // "残り時間" and the counter in yellow.
    EXPECT_GT(Count(battle, {10, 10, 220, 40}, Yellow), 20);
    // The life list's frame with two rows of green life chips, and no
    // third: リゼット's troop fights on its own and takes no orders.
    EXPECT_GT(Count(battle, {800, 0, 960, 34}, BarBorder), 60);
    EXPECT_GT(Count(battle, {800, 10, 960, 38}, ChipGreen), 60);
    EXPECT_GT(Count(battle, {800, 38, 960, 66}, ChipGreen), 60);
    EXPECT_EQ(Count(battle, {800, 66, 960, 100}, ChipGreen), 0);
    // The river across the mini-map and the view's yellow frame.
    EXPECT_GT(Count(battle, {800, 600, 960, 720}, River), 30);
    EXPECT_GT(Count(battle, {800, 600, 960, 720}, Yellow), 60);
  }
  {
    SCOPED_TRACE("リゼット's speech board");
    // The board's white words above the field.
    int words = 0;
    for (int frame = 1520; frame <= 1576; frame += 4) {
      words = std::max(words, Count(Shot(out.Path(), frame), {300, 168, 580, 200}, White));
    }
    EXPECT_GT(words, 120);
  }
  {
    SCOPED_TRACE("アルノス's picture cut-in");
    // The picture slides in at the lower left, where the talk window that
    // follows does not reach: most of that strip changes colour.
    int changed = 0;
    for (int frame = 1672; frame <= 1700; frame += 2) {
      const auto shot = Shot(out.Path(), frame);
      int differing = 0;
      for (int y = 400; y < 720; y += 4) {
        for (int x = 0; x < 64; x += 4) {
          const std::uint32_t a = Rgb(shot, x, y), b = Rgb(battle, x, y);
          int distance = 0;
          for (int shift : {0, 8, 16})
            distance += std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                 static_cast<int>((b >> shift) & 0xFF));
          differing += distance > 90;
        }
      }
      changed = std::max(changed, differing);
    }
    EXPECT_GT(changed, 16 * 80 / 2);  // half of the sampled points
  }
  {
    SCOPED_TRACE("paused: the pause panel and the status sheet");
    const auto paused = Shot(out.Path(), 1750);
    // "標準", the chosen speed, in cyan above the group panel (which rests
    // on the mini-map).
    EXPECT_GT(Count(paused, {880, 488, 950, 520}, Cyan), 10);
    // The sheet's thirteen rows of labels and values in white.
    EXPECT_GT(Count(paused, {600, 110, 760, 370}, White), 150);
  }
}

}  // namespace
