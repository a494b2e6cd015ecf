// A player's game of the default scenario played by the headless driver
// from the input file tests/driver/inputs/player_turn.txt: セレン公国 is
// chosen, a territory's roster opens (the turn's politics window closed
// first: it stands over セレン城), a troop is dragged into another
// territory's roster, war on the first turn is refused, the turn ends and
// the computer powers' phases pass (their notices confirmed, their attack on
// 湖畔の町 watched and fought to its end with the town's troops held in place
// from the troop panel: the attackers' two troops, formed on one point, come
// apart and attack, and are beaten long before the time runs out), war is declared on 鉄の砦 and a
// troop of 湖畔の町 sorties from the war window: it marches, its siege is watched, its result (the
// fort held) shown. The turn ends again; 湖畔の町 is attacked again and its troops retreat from the
// troop panel (the town falls); each new turn begins with its automatic save. On the third turn the
// strategy windows are reached from the command menu and the rosters: the hiring windows with the
// employer list, the status window with its hiring and shop buttons, the tool window and its
// persons list. Each step is checked on its screenshot. The help window stands in the top-left
// corner, behind a roster moved there: the checks of what stays look
// elsewhere.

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
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "player_turn.txt", 14585,
      "880-1100/10,1250-1330/"
      "10,9216,9246,9336,9606,12421,13800,14025,14075,14155,14185,14225,14265,14335,14375,"
      "14415,14455,14495,14505,14545,14585"));
  const auto world = Decode(root.Path() / "a_default" / "image" / "world.png");
  const auto at = [&out](int frame) { return Shot(out.Path(), frame); };
  {
    SCOPED_TRACE("a roster opens and a troop moves by drag");
    // 湖畔の町's roster, moved to the left edge: its first row of units
    // over the map's corner.
    EXPECT_GT(Differing(at(940), world, {20, 70, 300, 120}, kOriginX, kOriginY), 2000);
    // Before the drag the second row is empty; after it セラ's troop
    // stands there, and セレン城's roster (its bottom on the screen's) has
    // lost its second row; its first row stays.
    const auto before = at(990), after = at(1030);
    EXPECT_GT(Differing(before, after, {40, 125, 240, 175}), 1000);
    EXPECT_GT(Differing(before, after, {520, 340, 760, 385}), 1000);
    EXPECT_EQ(Differing(before, after, {520, 290, 760, 335}), 0);
  }
  {
    SCOPED_TRACE("war on the first turn is refused");
    // The notice in the middle of the screen, the rosters gone with the
    // refusal (the pointed territory's summary in the help window above
    // where the first one stood). The map before the first roster opened,
    // the power panel settled in its corner (the declined friendship and
    // its notice hold the turn's start back a little).
    const auto refused = at(1100), beforeRosters = at(880);
    EXPECT_GT(Differing(refused, world, {330, 320, 630, 400}, kOriginX, kOriginY), 10000);
    EXPECT_EQ(Differing(refused, beforeRosters, {20, 200, 300, 450}), 0);
    EXPECT_EQ(Differing(refused, beforeRosters, {670, 240, 860, 300}), 0);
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
    SCOPED_TRACE("the attackers formed on one point fight, and the town holds in time");
    // ガルド帝国's two troops stand on one point at the battle's start; they
    // come apart and attack the town's held troops, and the result comes
    // without the notice of the last hundred of the time.
    const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
    const std::size_t battle = log.find("湖畔の町の戦い");
    const std::size_t held = log.find(": セレン公国は湖畔の町を防衛しました\n", battle);
    ASSERT_NE(held, std::string::npos) << log;
    EXPECT_EQ(log.substr(battle, held - battle).find("残り時間が100を切りました"),
              std::string::npos)
        << log;
  }
  {
    SCOPED_TRACE("a troop sorties from the war window and its war is fought");
    // The war window, moved to the right: its list is empty before the
    // drop and holds the troop's row after it.
    EXPECT_GT(Differing(at(9216), at(9246), {620, 170, 900, 225}), 1000);
    // The sortie confirmed, the troop marches on the strategy map, the
    // battle is watched in its own scene (no part of the map picture at
    // 1:1), and its result stands alone in the middle of the map again.
    EXPECT_TRUE(sceneplay::MapOrigin(at(9336), world).has_value());
    EXPECT_FALSE(sceneplay::MapOrigin(at(9606), world).has_value());
    const auto result = at(12421);
    const auto origin = sceneplay::MapOrigin(result, world);
    ASSERT_TRUE(origin.has_value());
    EXPECT_GT(Differing(result, world, {330, 320, 630, 400}, origin->first, origin->second), 10000);
    EXPECT_LT(Differing(result, world, {330, 430, 630, 480}, origin->first, origin->second),
              300 * 50 / 5);
  }
  {
    SCOPED_TRACE("the town's troops retreat from the troop panel and its battle ends");
    // The question over the battle field; the strategy map back at once
    // (the town's troops standing would fight on for thousands of frames).
    EXPECT_FALSE(sceneplay::MapOrigin(at(13800), world).has_value());
    EXPECT_TRUE(sceneplay::MapOrigin(at(14025), world).has_value());
  }
  // The third turn's view stands higher than the first's: its map origin
  // is read off the map once the hiring windows are closed.
  const auto turn3 = sceneplay::MapOrigin(at(14185), world);
  ASSERT_TRUE(turn3.has_value());
  const int originX = turn3->first, originY = turn3->second;
  // A box of the first turn's screen, moved to where the same map pixels
  // stand on the third turn's screen.
  const auto onTurn3 = [&](Box box) {
    const int dx = kOriginX - originX, dy = kOriginY - originY;
    return Box{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  };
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
    EXPECT_GT(Differing(at(14075), world, {700, 460, 940, 700}, originX, originY), 20000);
  }
  // The map under two places: the lake right of the capital's road, and the
  // plain left of it.
  const Box lake = onTurn3({480, 250, 640, 420}), plain = onTurn3({140, 280, 300, 420});
  {
    SCOPED_TRACE("the command menu opens the realm's hiring window and the employer list");
    // The hiring window in the middle, the employer list left of it; a right
    // click inside the hiring window closes both (and the turn's rings).
    EXPECT_GT(Differing(at(14155), world, lake, originX, originY), 20000);
    EXPECT_GT(Differing(at(14155), world, plain, originX, originY), 20000);
    EXPECT_EQ(Differing(at(14185), world, lake, originX, originY), 0);
    EXPECT_EQ(Differing(at(14185), world, plain, originX, originY), 0);
  }
  {
    SCOPED_TRACE("a right click on an own territory opens its hiring window");
    EXPECT_GT(Differing(at(14225), world, lake, originX, originY), 20000);
    EXPECT_EQ(Differing(at(14265), world, lake, originX, originY), 0);
  }
  {
    SCOPED_TRACE("a roster's unit opens the status window, its buttons hiring and the shop");
    // The status window at the top left, opposite the roster; the unit's
    // hiring window right of it; the shop over both.
    EXPECT_GT(Differing(at(14375), at(14335), {10, 120, 400, 440}), 50000);
    EXPECT_GT(Differing(at(14415), at(14375), {420, 10, 740, 470}), 50000);
    EXPECT_GT(Differing(at(14495), at(14455), {130, 60, 830, 660}), 100000);
  }
  {
    SCOPED_TRACE("the tool window opens the persons list");
    EXPECT_GT(Differing(at(14545), at(14505), {320, 195, 640, 525}), 50000);
    EXPECT_GT(Differing(at(14585), at(14545), {110, 130, 850, 590}), 100000);
  }
}

}  // namespace
