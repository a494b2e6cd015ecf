// A player's whole game of the default scenario played by the headless
// driver from the input file tests/driver/inputs/player_game.txt: the title,
// the scenario, セレン公国 chosen; on the strategy map every command of the
// command menu is opened in turn, a roamer and a soldier are hired, an item
// is bought, a troop is moved, the game is saved; the turn ends and the
// computer powers' phases pass until ガルド帝国 attacks 湖畔の町, whose defence
// is commanded; on the second turn war is declared on 鉄の砦 and a troop
// sorties, the game is saved again, and the first save is loaded back. Each
// step is checked on its screenshot, and what was saved through the driver's
// description of the save files.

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

using sceneplay::Box;
using sceneplay::Count;
using sceneplay::Differing;
using sceneplay::Rgb;
using sceneplay::Shot;

// The panel's texts: white and yellow letters. The panel lets the screen
// behind it show through, which the texts do not.
bool Letter(std::uint32_t c) {
  return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 180;
}
int DifferingLetters(const platform::BitmapPtr& a, const platform::BitmapPtr& b, Box box) {
  if (!a || !b) return -1;
  int count = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x)
      count += Letter(Rgb(a, x, y)) != Letter(Rgb(b, x, y));
  }
  return count;
}

// The move order's arrow: full red, little blue.
bool ArrowRed(std::uint32_t c) {
  return (c >> 16) == 0xFF && (c & 0xFF) < 0x40;
}
bool PureGreen(std::uint32_t c) {
  return c == 0x00FF00;
}

// The driver's description of a save file loaded into the root.
std::string DescribeSave(const fs::path& root, const fs::path& save, const fs::path& out) {
  const fs::path log = out / (save.stem().string() + ".txt");
  const std::string command = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                              std::string(DRIVER_PATH) + "' --root '" + root.string() +
                              "' --frames 1 --out '" + out.string() + "' --load '" + save.string() +
                              "' >'" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testsupport::ReadBytes(log);
  return testsupport::ReadBytes(log);
}

// The power panel's figures (money, income, territories, units).
constexpr Box kFigures{770, 498, 830, 578};
// The turn counter.
constexpr Box kTurnCounter{850, 0, 960, 35};

TEST(PlayerGameRunTest, AWholeGameByInput) {
  testsupport::TempDir root, out;
  sceneplay::PrepareRoot(root.Path(), true);
  const fs::path endSave = out.Path() / "end.sav";
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "player_game.txt", 6800,
      "970,1000,1045,1060,1130,1210,1270,1360,1390,1500,1540,1570,1700,1840,1870,1920,1945,"
      "2030,2100,2170,2230,2270,2300,3004,3034,3052,3144,5707,5867,5897,5957,6307,6450,6560,"
      "6660,6700,6800",
      " --save '" + endSave.string() + "'"));
  const auto at = [&out](int frame) { return Shot(out.Path(), frame); };
  const auto map = at(970);
  {
    SCOPED_TRACE("every command of the command menu opens its window or asks");
    // 内政: the politics window left of the menu, closed again.
    EXPECT_GT(Differing(at(1000), map, {560, 590, 675, 715}), 5000);
    EXPECT_LT(Differing(at(1045), map, {560, 590, 675, 715}), 100);
    // 探索: the notice that セレン城 has no dungeon; 静観 and ﾀｰﾝ委任: their
    // questions, larger than the notice, each with its own text.
    EXPECT_GT(Differing(at(1060), map, {305, 305, 655, 415}), 20000);
    EXPECT_GT(Differing(at(1130), map, {290, 290, 670, 430}), 30000);
    EXPECT_GT(Differing(at(1130), at(1060), {310, 310, 650, 410}), 2000);
    EXPECT_GT(Differing(at(1270), at(1130), {310, 310, 650, 410}), 2000);
    // 外交: the diplomacy window; 機能: the tool window, and its powers list.
    EXPECT_GT(Differing(at(1210), map, {200, 165, 760, 555}), 100000);
    EXPECT_GT(Differing(at(1360), map, {318, 192, 642, 528}), 50000);
    EXPECT_GT(Differing(at(1390), at(1360), {200, 165, 760, 555}), 50000);
  }
  {
    SCOPED_TRACE("人材雇用 hires a roamer; the status window's 雇用 a soldier");
    // The realm's hiring window with the employer list; オルレン chosen, the
    // list shows what he can hire; エリン's joining talk.
    EXPECT_GT(Differing(at(1500), map, {125, 122, 645, 598}), 100000);
    EXPECT_GT(Differing(at(1540), at(1500), {320, 140, 640, 230}), 1000);
    EXPECT_GT(Differing(at(1570), map, {65, 490, 895, 715}), 100000);
    // The panel's money and unit count change with the hire, and again with
    // the soldier and the item.
    EXPECT_EQ(DifferingLetters(at(1500), map, kFigures), 0);
    EXPECT_GT(DifferingLetters(at(1700), at(1500), kFigures), 30);
    EXPECT_GT(DifferingLetters(at(2270), at(1700), kFigures), 30);
    // The hired summoner's preview beside his hiring window: the screen
    // holds it on neither side, so it takes the place of オルレン's status
    // sheet, which it hides whole.
    EXPECT_GT(Differing(at(1870), at(1840), {0, 0, 410, 450}), 100000);
  }
  {
    SCOPED_TRACE("the shop sells an item, a troop moves, the save window writes slot 1");
    EXPECT_GT(Differing(at(1945), at(1920), {140, 130, 370, 170}), 500);
    // セレン城's roster loses its second row to 湖畔の町.
    EXPECT_GT(Differing(at(2030), at(2100), {495, 350, 850, 400}), 1000);
    EXPECT_GT(Differing(at(2230), at(2170), {282, 265, 662, 290}), 1000);
  }
  const auto world = sceneplay::Decode(root.Path() / "a_default" / "image" / "world.png");
  {
    SCOPED_TRACE("the turn ends and ガルド帝国's attack on 湖畔の町 is commanded");
    EXPECT_GT(Differing(at(2300), at(2270), {300, 300, 660, 420}), 20000);
    EXPECT_TRUE(sceneplay::MapOrigin(at(2270), world).has_value());
    EXPECT_FALSE(sceneplay::MapOrigin(at(3004), world).has_value());
    // Both troops selected (the troop panel), the move order's arrow, the
    // dense formation framed green.
    EXPECT_GT(Differing(at(3034), at(3004), {20, 380, 340, 490}), 10000);
    EXPECT_GT(Count(at(3052), {380, 350, 650, 550}, ArrowRed), 60);
    EXPECT_GT(Count(at(3144), {66, 406, 112, 434}, PureGreen), 60);
  }
  {
    SCOPED_TRACE("war is declared on 鉄の砦 and its siege fought");
    EXPECT_GT(Differing(at(5707), map, {330, 320, 630, 400}), 10000);
    // The troop in the war window, the sortie's question, the siege scene.
    EXPECT_GT(Differing(at(5897), at(5867), {620, 170, 900, 225}), 1000);
    EXPECT_GT(Differing(at(5957), at(5897), {330, 320, 630, 400}), 10000);
    EXPECT_FALSE(sceneplay::MapOrigin(at(6307), world).has_value());
    EXPECT_TRUE(sceneplay::MapOrigin(at(6450), world).has_value());
  }
  {
    SCOPED_TRACE("slot 2 is written and slot 1 loaded back through the loading screen");
    EXPECT_GT(Differing(at(6560), at(6450), {258, 180, 700, 540}), 100000);
    EXPECT_FALSE(sceneplay::MapOrigin(at(6700), world).has_value());
    // Turn 1 again, with the money and units it was saved with (the
    // master's picture at the turn's start behind the panel, a few of its
    // pixels as bright as letters).
    EXPECT_GT(Differing(at(6450), at(2270), kTurnCounter), 100);
    EXPECT_EQ(Differing(at(6800), at(2270), kTurnCounter), 0);
    EXPECT_GT(DifferingLetters(at(6450), at(2270), kFigures), 30);
    EXPECT_LT(DifferingLetters(at(6800), at(2270), kFigures), 10);
  }
  {
    SCOPED_TRACE("the saves hold what was done");
    // Slot 1: the first turn after the hires, the purchase and the move:
    // エリン and the summoner in オルレン's troop, セラ's troop at 湖畔の町,
    // the sword among オルレン's skills.
    const fs::path folder = root.Path() / "a_default";
    const std::string turn1 = "player selen, hero orlen, turn 0";
    const std::string afterTurn1 =
        "power selen: money 320, 19 units; lake_town: sera+4 tobias+5; selen_castle: "
        "orlen+7; orlen's skills: summon_wisp dark_bolt bronze_sword";
    const std::string slot1 = DescribeSave(root.Path(), folder / "save1.sav", out.Path());
    EXPECT_NE(slot1.find(turn1), std::string::npos) << slot1;
    EXPECT_NE(slot1.find(afterTurn1), std::string::npos) << slot1;
    // Slot 2: the second turn, after the defence (the town's own troop down
    // to its leader) and the lost siege.
    const std::string slot2 = DescribeSave(root.Path(), folder / "save2.sav", out.Path());
    EXPECT_NE(slot2.find("player selen, hero orlen, turn 1"), std::string::npos) << slot2;
    EXPECT_NE(slot2.find("12 units; lake_town: sera+2 tobias+0; selen_castle: orlen+7"),
              std::string::npos)
        << slot2;
    // The world at the end of the run is the loaded first turn.
    const std::string end = testsupport::ReadBytes(out.Path() / "log.txt");
    EXPECT_NE(end.find(turn1), std::string::npos) << end;
    EXPECT_NE(end.find(afterTurn1), std::string::npos) << end;
  }
}

}  // namespace
