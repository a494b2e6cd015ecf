// The battle view as the headless driver plays it on copies of the default
// scenario: a left click on the mini-map moves the view of a war nobody
// plays, and with the wide zoom the wheel zooms the player's siege out and
// Up brings it back, as the mini-map's yellow view frame shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Box;
using sceneplay::Rgb;
using sceneplay::Shot;

void CopyScenario(const fs::path& root) {
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root / folder);
  }
}

// The bounds of the mini-map's yellow view frame within the box (right and
// bottom inclusive); all -1 when there is none.
Box ViewFrame(const platform::BitmapPtr& shot, Box box) {
  Box found{-1, -1, -1, -1};
  if (!shot) return found;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const std::uint32_t c = Rgb(shot, x, y);
      if (((c >> 16) & 0xFF) < 200 || ((c >> 8) & 0xFF) < 200 || (c & 0xFF) > 60) continue;
      if (found.left < 0 || x < found.left) found.left = x;
      if (found.top < 0) found.top = y;
      found.right = std::max(found.right, x);
      found.bottom = y;
    }
  }
  return found;
}

TEST(BattleViewRunTest, ALeftClickOnTheMiniMapMovesTheViewOfAWarNobodyPlays) {
  testsupport::TempDir root, out;
  CopyScenario(root.Path());
  // The battle runs from about frame 225 with the view on the castle; the
  // press lands on the mini-map's lower part, on the road below the castle.
  const fs::path input = out.Path() / "input.txt";
  std::ofstream(input) << "358 mousemove 885 705\n360 mousedown left\n361 mouseup left\n";
  ASSERT_NO_FATAL_FAILURE(
      sceneplay::RunFrames(root.Path(), out.Path(), input, 370, "359,370", " --war iron_fort"));
  const Box map{780, 560, 960, 720};
  const Box before = ViewFrame(Shot(out.Path(), 359), map);
  const Box after = ViewFrame(Shot(out.Path(), 370), map);
  ASSERT_GE(before.top, 0);
  ASSERT_GE(after.top, 0);
  // The frame went down to the field's bottom edge, the view with it.
  EXPECT_GT(after.top, before.top + 30);
  EXPECT_GT(sceneplay::Differing(Shot(out.Path(), 359), Shot(out.Path(), 370), {0, 200, 700, 600}),
            50000);
}

TEST(BattleViewRunTest, WithTheWideZoomTheWheelZoomsOutAndUpZoomsBackIn) {
  testsupport::TempDir root, out;
  CopyScenario(root.Path());
  std::ofstream(root.Path() / "a_system" / "debug_paper.txt") << "zoom\n";
  // The opening of tests/driver/inputs/war_player.txt, its clicks moved
  // for a screen of 800 × 600 (the talks and notices are centred); the
  // battle starts at about frame 395.
  std::string events = sceneplay::RecordedEvents("war_player.txt", 300, -80, -60);
  // Three wheel turns toward the player, then Up three times.
  events +=
      "415 mousemove 400 300\n420 wheel -1\n430 wheel -1\n440 wheel -1\n"
      "470 keydown up\n471 keyup up\n480 keydown up\n481 keyup up\n"
      "490 keydown up\n491 keyup up\n";
  const fs::path input = out.Path() / "input.txt";
  std::ofstream(input) << events;
  ASSERT_NO_FATAL_FAILURE(
      sceneplay::RunFrames(root.Path(), out.Path(), input, 520, "415,465,520",
                           " --war iron_fort --attacker selen --war-player -- s 800 600"));
  const Box map{560, 380, 800, 600};
  const Box start = ViewFrame(Shot(out.Path(), 415), map);
  const Box out3 = ViewFrame(Shot(out.Path(), 465), map);
  const Box back = ViewFrame(Shot(out.Path(), 520), map);
  ASSERT_GE(start.left, 0);
  ASSERT_GE(out3.left, 0);
  ASSERT_GE(back.left, 0);
  // Zoomed out by three ticks the view shows more of the field: its frame
  // on the mini-map is wider; three ticks in it is as wide as before.
  EXPECT_GT(out3.right - out3.left, start.right - start.left + 20);
  EXPECT_EQ(back.right - back.left, start.right - start.left);
}

}  // namespace
