// A player's game of the default scenario played by the headless driver
// from the input file tests/driver/inputs/player_turn.txt: セレン公国 is
// chosen, a territory's roster opens, a troop is dragged into another
// territory's roster, war on the first turn is refused, the turn ends and the
// computer powers' phases pass (a friendship they propose is declined, their
// notices confirmed), war is declared on a neighbour and a troop
// sorties from the war window (the war's stand-in marches it), the turn ends
// again, and each new turn begins with its automatic save. Each step is
// checked on its screenshot.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Decode;
using sceneplay::Rgb;
using sceneplay::Shot;

struct Box {
  int left, top, right, bottom;
};

// The pixels of the box in which two pictures differ; b is read at the box
// moved by (dx, dy).
int Differing(const platform::BitmapPtr& a, const platform::BitmapPtr& b, Box box, int dx = 0,
              int dy = 0) {
  if (!a || !b) return -1;
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) count += Rgb(a, x, y) != Rgb(b, x + dx, y + dy);
  }
  return count;
}

// The map picture; the view shows it from the power's home: セレン城
// centred as far as the map's bottom allows.
constexpr int kOriginX = 280, kOriginY = 480;

TEST(PlayerTurnRunTest, APlayersGameByInput) {
  testsupport::TempDir root, out;
  sceneplay::PrepareRoot(root.Path(), true);
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "player_turn.txt", 2180, 10));
  const auto world = Decode(root.Path() / "a_default" / "image" / "world.png");
  const auto at = [&out](int frame) { return Shot(out.Path(), frame); };
  {
    SCOPED_TRACE("a roster opens and a troop moves by drag");
    // 湖畔の町's roster, moved to the left edge: its first row of units
    // over the map's corner.
    EXPECT_GT(Differing(at(940), world, {20, 70, 300, 120}, kOriginX, kOriginY), 2000);
    // Before the drag the second row is empty; after it セラ's troop
    // stands there, and セレン城's roster has lost its second row; the
    // first rows stay.
    const auto before = at(990), after = at(1030);
    EXPECT_GT(Differing(before, after, {40, 125, 240, 175}), 1000);
    EXPECT_GT(Differing(before, after, {520, 350, 760, 395}), 1000);
    EXPECT_EQ(Differing(before, after, {40, 75, 240, 100}), 0);
  }
  {
    SCOPED_TRACE("war on the first turn is refused");
    // The notice in the middle of the screen, the rosters gone with the
    // refusal.
    const auto refused = at(1100);
    EXPECT_GT(Differing(refused, world, {330, 320, 630, 400}, kOriginX, kOriginY), 10000);
    EXPECT_EQ(Differing(refused, at(870), {20, 70, 300, 120}), 0);
  }
  {
    SCOPED_TRACE("the computer powers' phases show in the panel");
    // Between the first turn's end and the second turn the power panel
    // stands in the bottom-left corner.
    int panels = 0;
    for (int frame = 1250; frame <= 1330; frame += 10) {
      panels += Differing(at(frame), world, {60, 470, 280, 560}, kOriginX, kOriginY) > 5000;
    }
    EXPECT_GE(panels, 1);
  }
  {
    SCOPED_TRACE("a troop sorties from the war window");
    // The war window, moved to the right: its list is empty before the
    // drop and holds the troop's row after it.
    EXPECT_GT(Differing(at(1600), at(1630), {620, 170, 900, 225}), 1000);
    // The sortie confirmed, the war's stand-in closes the windows and its
    // notice stands alone in the middle: where the rosters stood, the map
    // is back as at the turn's start, but for the computer powers' armies
    // that marched across it (a window would cover the whole box).
    const auto notice = at(1720), turnStart = at(1420);
    EXPECT_GT(Differing(notice, world, {330, 320, 630, 400}, kOriginX, kOriginY), 10000);
    EXPECT_LT(Differing(notice, turnStart, {20, 70, 300, 120}), 280 * 50 / 5);
    EXPECT_LT(Differing(notice, turnStart, {620, 250, 680, 300}), 60 * 50 / 5);
  }
  {
    SCOPED_TRACE("each new turn begins with its automatic save");
    // The game goes on at its third turn (turn 2 counted from 0), saved
    // automatically at its start, with the command menu in the corner.
    const fs::path autoSave = root.Path() / "a_default" / "auto.sav";
    ASSERT_TRUE(fs::exists(autoSave));
    const fs::path log = out.Path() / "load.txt";
    const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                std::string(DRIVER_PATH) + "' --root '" + root.Path().string() +
                                "' --frames 1 --out '" + out.Path().string() + "' --load '" +
                                autoSave.string() + "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadBytes(log);
    EXPECT_NE(testsupport::ReadBytes(log).find("player selen, hero orlen, turn 2"),
              std::string::npos)
        << testsupport::ReadBytes(log);
    EXPECT_GT(Differing(at(2180), world, {700, 460, 940, 700}, kOriginX, kOriginY), 20000);
  }
}

}  // namespace
