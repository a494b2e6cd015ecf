// The way into a game played by the headless driver on a copy of the
// default scenario with a second scenario beside it: the title, a click on
// a difficulty, the scenario pointed at (its description shows) and clicked
// as a disc or in the list, the loading screen, the opening map centred on
// the scenario's point, and the three ways on (watching, a lone person, a
// power), which lead through the loading screen to the strategy map. Each step is checked on its
// screenshot against the scenario's own pictures.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ScenePlay.h"
#include "core/files/Scramble.h"
#include "script/save/SaveStream.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Click;
using sceneplay::Decode;
using sceneplay::MapOrigin;
using sceneplay::OpeningLines;
using sceneplay::PrepareRoot;
using sceneplay::Rgb;
using sceneplay::RunFrames;
using sceneplay::Shot;

class ScenePathRunTest : public testing::TestWithParam<bool> {};

// The system loading picture fully shown in one of the shots.
bool LoadingShownBetween(const fs::path& root, const fs::path& out, int from, int to) {
  const auto loading = Decode(root / "a_system" / "load.png");
  for (int frame = from; frame <= to; frame += 2) {
    const auto shot = Shot(out, frame);
    if (loading != nullptr && shot != nullptr && Rgb(shot, 5, 5) == 0 &&
        Rgb(shot, 480, 360) == Rgb(loading, 320, 240) && Rgb(shot, 161, 121) == Rgb(loading, 1, 1))
      return true;
  }
  return false;
}

// The map picture at 1:1 at the screen points, the view's top left at the
// map point origin: by default the scenario's point (760, 600) in the middle
// of the 960 x 720 screen.
void ExpectMapAt(const platform::BitmapPtr& shot, const platform::BitmapPtr& world,
                 std::initializer_list<std::pair<int, int>> points,
                 std::pair<int, int> origin = {280, 240}) {
  ASSERT_TRUE(shot && world);
  for (const auto& [x, y] : points) {
    EXPECT_EQ(Rgb(shot, x, y), Rgb(world, x + origin.first, y + origin.second)) << x << "," << y;
  }
}

TEST_P(ScenePathRunTest, TitleSelectionLoadingAndTheOpeningMap) {
  const bool discs = GetParam();
  testsupport::TempDir root, out;
  PrepareRoot(root.Path(), discs);
  const fs::path input = out.Path() / "input.txt";
  // After the opening, a double click off the territories asks to watch;
  // yes.
  std::ofstream(input) << OpeningLines(discs)
                       << "230 mousemove 800 600\n232 mousedown left\n233 mouseup left\n"
                          "234 mousedown left 2\n235 mouseup left\n"
                          "270 mousemove 430 428\n272 mousedown left\n273 mouseup left\n";
  RunFrames(root.Path(), out.Path(), input, 360, "40,90,120,140-170/2,200,280-330/2");

  const fs::path images = root.Path() / "a_default" / "image";
  const auto title = Decode(images / "title.png");
  const auto world = Decode(images / "world.png");
  ASSERT_TRUE(title && world);

  // Title: the picture stretched over the screen.
  const auto titleShot = Decode(out.Path() / "frame_000040.png");
  ASSERT_NE(titleShot, nullptr);
  EXPECT_EQ(Rgb(titleShot, 1, 1), Rgb(title, 0, 0));
  EXPECT_EQ(Rgb(titleShot, 959, 719), Rgb(title, 799, 599));

  // Selection: the description shows once the scenario is pointed at (the
  // band along the bottom, or the window right of the list).
  const auto selection = Decode(out.Path() / "frame_000090.png");
  const auto pointed = Decode(out.Path() / "frame_000120.png");
  ASSERT_TRUE(selection && pointed);
  bool changed = false;
  const std::int32_t top = discs ? 620 : 110;
  for (std::int32_t y = top; y < top + 80 && !changed; y += 2) {
    for (std::int32_t x = 480; x < 880 && !changed; x += 2) {
      changed = Rgb(selection, x, y) != Rgb(pointed, x, y);
    }
  }
  EXPECT_TRUE(changed);
  if (discs) {
    // The face in the middle of the first disc; the second disc beside it.
    EXPECT_NE(Rgb(selection, 150, 175), Rgb(selection, 480, 40));
    EXPECT_NE(Rgb(selection, 450, 175), Rgb(selection, 480, 40));
  }

  // Loading: the system picture at its own size in the middle of black,
  // fully shown between its fade-in and its fade-out.
  EXPECT_TRUE(LoadingShownBetween(root.Path(), out.Path(), 140, 170));

  // The opening: the map picture at 1:1, the scenario's point (760, 600) in
  // the middle of the screen, under the notice that asks for a power.
  const auto opening = Shot(out.Path(), 200);
  ExpectMapAt(opening, world, {{10, 10}, {100, 600}, {950, 700}});
  ASSERT_NE(opening, nullptr);
  EXPECT_NE(Rgb(opening, 480, 360), Rgb(world, 760, 600));

  // Watching: the loading scene again, then the strategy map (the turns'
  // notices may stand in the middle, the computer powers' panel in the
  // bottom-left corner, and the view goes where their diplomacy is told).
  EXPECT_TRUE(LoadingShownBetween(root.Path(), out.Path(), 280, 330));
  EXPECT_TRUE(MapOrigin(Shot(out.Path(), 360), world).has_value());
}

// With discs, from the title to the opening and on with the lines; the
// scenario's map picture.
platform::BitmapPtr RunFromOpening(const fs::path& root, const fs::path& out,
                                   const std::string& lines, std::int32_t frames,
                                   const std::string& shots, const std::string& options = {}) {
  PrepareRoot(root, true);
  const fs::path input = out / "input.txt";
  std::ofstream(input) << OpeningLines(true) << lines;
  RunFrames(root, out, input, frames, shots, options);
  return Decode(root / "a_default" / "image" / "world.png");
}

platform::BitmapPtr RunFromOpening(const fs::path& root, const fs::path& out,
                                   const std::string& lines, std::int32_t frames,
                                   std::int32_t every) {
  PrepareRoot(root, true);
  const fs::path input = out / "input.txt";
  std::ofstream(input) << OpeningLines(true) << lines;
  RunFrames(root, out, input, frames, every);
  return Decode(root / "a_default" / "image" / "world.png");
}

TEST(ScenePathRunTest, ALonePersonIsChosenFromTheRoamingList) {
  testsupport::TempDir root, out;
  // A click off the territories opens the roaming persons; the first row's
  // picture box is clicked and the question answered yes.
  const auto world = RunFromOpening(
      root.Path(), out.Path(), Click(230, 800, 600) + Click(270, 96, 208) + Click(300, 430, 428),
      400, "260,310-360/2");
  ASSERT_NE(world, nullptr);
  // The list stands left of the centre over the map.
  const auto list = Shot(out.Path(), 260);
  ASSERT_NE(list, nullptr);
  EXPECT_NE(Rgb(list, 200, 450), Rgb(world, 480, 690));
  EXPECT_EQ(Rgb(list, 900, 650), Rgb(world, 1180, 890));
  EXPECT_TRUE(LoadingShownBetween(root.Path(), out.Path(), 310, 360));
  ExpectMapAt(Shot(out.Path(), 400), world, {{10, 10}, {200, 450}, {950, 700}});
}

// Some pixel of the band is near white where the map has none: the title
// card that the scenario's "world" event shows on entering the strategy map.
bool TitleCardShown(const platform::BitmapPtr& shot, const platform::BitmapPtr& world) {
  if (!shot || !world) return false;
  auto white = [](std::uint32_t rgb) {
    return (rgb & 0xFF) >= 0xE0 && ((rgb >> 8) & 0xFF) >= 0xE0 && ((rgb >> 16) & 0xFF) >= 0xE0;
  };
  for (std::int32_t y = 160; y < 205; ++y) {
    for (std::int32_t x = 340; x < 620; ++x) {
      if (white(Rgb(shot, x, y)) && !white(Rgb(world, x + 280, y + 240))) return true;
    }
  }
  return false;
}

// A click on a territory (湖畔の町, of セレン公国) opens its power's panel
// beside the power's persons; "決定" asks the question, answered yes. Then
// the "world" event's talks on the strategy map are clicked through, every
// second click on a question's cancel button: the friendship that a
// computer power proposes on the way is declined. The player's turn begins
// at about frame 1700.
std::string PowerChoiceLines() {
  std::string talks;
  for (int frame = 648; frame <= 1683; frame += 15) {
    talks += (frame - 648) % 30 == 0 ? Click(frame, 480, 390) : Click(frame, 530, 395);
  }
  return Click(230, 440, 425) + Click(280, 580, 540) + Click(305, 430, 428) + talks;
}

TEST(ScenePathRunTest, APowerIsChosenFromItsPanel) {
  testsupport::TempDir root, out;
  const auto world = RunFromOpening(root.Path(), out.Path(), PowerChoiceLines(), 1760,
                                    "200,260,300,310-360/2,460");
  ASSERT_NE(world, nullptr);

  // The panel right of the persons' list, its hint in the help window at
  // the top-left corner, the map still at the other edges.
  const auto panel = Shot(out.Path(), 260);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(Rgb(panel, 650, 300), Rgb(world, 930, 540));
  EXPECT_NE(Rgb(panel, 250, 450), Rgb(world, 530, 690));
  EXPECT_NE(Rgb(panel, 10, 10), Rgb(world, 290, 250));
  ExpectMapAt(panel, world, {{10, 700}, {950, 700}});
  // The question in the middle.
  const auto question = Shot(out.Path(), 300);
  ASSERT_NE(question, nullptr);
  EXPECT_NE(Rgb(question, 480, 360), Rgb(world, 760, 600));

  // The opening shows no title card; the loading scene leads to the
  // strategy map, whose "world" event opens the scenario with its title.
  EXPECT_FALSE(TitleCardShown(Shot(out.Path(), 200), world));
  EXPECT_TRUE(LoadingShownBetween(root.Path(), out.Path(), 310, 360));
  const auto strategy = Shot(out.Path(), 460);
  ExpectMapAt(strategy, world, {{10, 10}, {200, 450}, {950, 700}});
  EXPECT_TRUE(TitleCardShown(strategy, world));
  // No command menu while the event runs.
  ExpectMapAt(strategy, world, {{800, 520}, {900, 650}});

  // The event over, the player's turn begins: the view centres the home
  // territory (セレン城 at (760, 960), as far as the 1600 x 1200 map allows:
  // the view's top left at (280, 480)), the command menu in the
  // bottom-right corner, and the turn counter.
  const auto turn = Shot(out.Path(), 1760);
  const std::pair home{280, 480};
  ExpectMapAt(turn, world, {{10, 100}, {200, 450}, {600, 300}}, home);
  for (const auto& [x, y] : {std::pair{800, 520}, {900, 650}, {720, 690}}) {
    EXPECT_NE(Rgb(turn, x, y), Rgb(world, x + home.first, y + home.second)) << x << "," << y;
  }
}

// Some point of the rectangle differs from the map picture under it: a
// window stands there.
bool WindowOver(const platform::BitmapPtr& shot, const platform::BitmapPtr& world, int left,
                int top, int right, int bottom) {
  if (!shot || !world) return false;
  int differing = 0;
  for (int y = top; y < bottom; y += 4) {
    for (int x = left; x < right; x += 4) {
      if (Rgb(shot, x, y) != Rgb(world, x + 280, y + 240)) ++differing;
    }
  }
  return differing * 2 > ((right - left + 3) / 4) * ((bottom - top + 3) / 4);
}

TEST(ScenePathRunTest, InformationWindowsOnTheChoiceAndTheMap) {
  testsupport::TempDir root, out;
  // The power choice: the compact powers list at the top right, its first
  // row pointed at; the roaming persons and the first one pointed at (the
  // hover status window beside the list); the watch button and yes. On the
  // watched map the pause hint stands for its 100 frames and holds the
  // input and the first turn; paused as soon as it has closed by itself
  // (before the computer powers' first news holds the input): the persons
  // list (window event), a row pointed at, a sort by "Lv"; the powers list;
  // the status windows of two persons. The middle button is held from
  // before the hint closes until after: it counts once, on the first frame
  // the map takes input, and the pause notice takes no click in its first
  // 24 frames.
  const std::string lines = "225 mousemove 860 70\n" + Click(240, 800, 600) +
                            "265 mousemove 96 208\n" + Click(280, 836, 40) + Click(310, 430, 428) +
                            "430 mousedown middle\n460 mouseup middle\n550 window persons\n" +
                            Click(566, 480, 402) + "577 mousemove 180 195\n" +
                            Click(590, 320, 160) + "620 window powers\n640 mousemove 300 300\n" +
                            "670 window status lisette\n690 window status alnos\n";
  const auto world = RunFromOpening(root.Path(), out.Path(), lines, 730, 10);
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(testsupport::ReadBytes(out.Path() / "log.txt").find("driver: window"),
            std::string::npos);
  // The compact powers list, the screen's help at the top left; the map
  // elsewhere.
  const auto choice = Shot(out.Path(), 220);
  EXPECT_TRUE(WindowOver(choice, world, 740, 20, 940, 380));
  EXPECT_TRUE(WindowOver(choice, world, 10, 10, 400, 90));
  ExpectMapAt(choice, world, {{10, 200}, {600, 650}});
  // The hover status window right of the person list.
  EXPECT_TRUE(WindowOver(Shot(out.Path(), 270), world, 400, 80, 780, 500));
  // The watch question in the middle, the lists closed.
  const auto question = Shot(out.Path(), 300);
  EXPECT_TRUE(WindowOver(question, world, 320, 270, 640, 450));
  EXPECT_FALSE(WindowOver(question, world, 760, 240, 940, 380));
  // The pause hint in the middle of the map.
  const auto hint = Shot(out.Path(), 400);
  EXPECT_TRUE(WindowOver(hint, world, 400, 290, 560, 330));
  ExpectMapAt(hint, world, {{10, 10}, {950, 700}});
  // The persons list, the hover status window at the top right.
  const auto persons = Shot(out.Path(), 590);
  EXPECT_TRUE(WindowOver(persons, world, 120, 150, 840, 580));
  EXPECT_TRUE(WindowOver(persons, world, 870, 20, 950, 110));
  // The powers list over it, and the status windows at the top left.
  EXPECT_TRUE(WindowOver(Shot(out.Path(), 660), world, 210, 180, 750, 540));
  const auto status = Shot(out.Path(), 730);
  EXPECT_TRUE(WindowOver(status, world, 10, 10, 400, 440));
  ExpectMapAt(status, world, {{950, 700}});
}

// A save file's header fields but its time, and the world after them.
struct SavedGame {
  std::int32_t difficulty = -1;
  std::string scenario;
  std::string leader;
  std::int32_t turn = -1;
  std::string world;
};

SavedGame ReadSavedGame(const fs::path& file) {
  std::string bytes = testsupport::ReadBytes(file);
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  const std::size_t length = DescrambleData(data.data(), data.size());
  std::istringstream in(
      std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)));
  SavedGame game;
  SaveTime time;
  ReadSaveHeader(in, game.difficulty, game.scenario, game.leader, game.turn, time);
  game.world.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return game;
}

TEST(ScenePathRunTest, AGameIsSavedFromTheToolWindowAndLoadedFromTheTitle) {
  testsupport::TempDir root, out;
  // The player's turn: "機能" of the command menu opens the tool window in
  // the middle; "セーブ" the save window; slot 1 is written; its close box.
  // "タイトルに戻る" asks; yes fades to the title. "CONTINUE" opens the load
  // window; slot 1 is loaded, and the player's turn comes back; the same
  // way saves it into slot 2.
  const std::string saveInto1 =
      Click(1770, 908, 681) + Click(1800, 412, 377) + Click(1830, 473, 277) + Click(1860, 680, 203);
  const std::string toTitle = Click(1880, 480, 407) + Click(1910, 429, 384);
  const std::string load1 = Click(1980, 480, 527) + Click(2010, 473, 277);
  const std::string saveInto2 =
      Click(2100, 908, 681) + Click(2130, 412, 377) + Click(2160, 473, 313);
  const auto world =
      RunFromOpening(root.Path(), out.Path(),
                     PowerChoiceLines() + saveInto1 + toTitle + load1 + saveInto2, 2180, 10);
  ASSERT_NE(world, nullptr);
  const fs::path folder = root.Path() / "a_default";
  // The player's turn shows the map from the power's home.
  const std::pair<int, int> home{280, 480};

  // The tool window and the save window stand in the middle of the map;
  // the question covers the middle.
  for (int frame : {1790, 1850, 1900}) {
    const auto shot = Shot(out.Path(), frame);
    ASSERT_NE(shot, nullptr) << frame;
    EXPECT_NE(Rgb(shot, 480, 300), Rgb(world, 480 + home.first, 300 + home.second)) << frame;
    ExpectMapAt(shot, world, {{10, 700}, {150, 600}}, home);
  }
  // The title, then the load window over its middle.
  const auto title = Shot(out.Path(), 1970);
  const auto loadWindow = Shot(out.Path(), 2000);
  ASSERT_TRUE(title && loadWindow);
  EXPECT_NE(Rgb(title, 480, 300), Rgb(world, 760, 540));
  EXPECT_NE(Rgb(loadWindow, 480, 300), Rgb(title, 480, 300));
  EXPECT_EQ(Rgb(loadWindow, 5, 700), Rgb(title, 5, 700));
  // The loading scene, then the loaded game on the same map with the
  // player's command menu.
  // (It stands fully lit for a frame or two only, between its fades.)
  bool loading = false;
  for (int frame = 2020; frame <= 2070 && !loading; frame += 10) {
    const auto shot = Shot(out.Path(), frame);
    loading = shot != nullptr && Rgb(shot, 5, 5) == 0 && Rgb(shot, 480, 150) != 0 &&
              Rgb(shot, 480, 150) != Rgb(world, 480 + home.first, 150 + home.second);
  }
  EXPECT_TRUE(loading);
  const auto loaded = Shot(out.Path(), 2090);
  ExpectMapAt(loaded, world, {{10, 10}, {200, 450}, {600, 300}}, home);
  EXPECT_NE(Rgb(loaded, 900, 650), Rgb(world, 900 + home.first, 650 + home.second));

  // Both slots hold the same game: the same header but its time, the same
  // world.
  ASSERT_TRUE(fs::exists(folder / "save1.sav"));
  ASSERT_TRUE(fs::exists(folder / "save2.sav"));
  const SavedGame first = ReadSavedGame(folder / "save1.sav");
  const SavedGame second = ReadSavedGame(folder / "save2.sav");
  EXPECT_EQ(first.difficulty, 0);
  EXPECT_EQ(first.leader, "selen");
  EXPECT_EQ(first.turn, 0);
  EXPECT_EQ(second.difficulty, first.difficulty);
  EXPECT_EQ(second.scenario, first.scenario);
  EXPECT_EQ(second.leader, first.leader);
  EXPECT_EQ(second.turn, first.turn);
  EXPECT_GT(first.world.size(), 1000u);
  EXPECT_TRUE(first.world == second.world);
}

// The mean brightness (0..255) of the shot's pixels on a coarse grid.
double MeanBrightness(const platform::BitmapPtr& shot) {
  double sum = 0;
  int count = 0;
  for (std::int32_t y = 4; y < 720; y += 16) {
    for (std::int32_t x = 4; x < 960; x += 16) {
      const std::uint32_t rgb = Rgb(shot, x, y);
      sum += ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
      ++count;
    }
  }
  return sum / (3.0 * count);
}

TEST(ScenePathRunTest, ALoneHeroExploresTheRuinsFloorByFloor) {
  testsupport::TempDir root, out;
  // エリク, the first of the roaming persons, camps at the ruins. After the
  // "world" event's talks his menu opens in the bottom-right corner:
  // "探索" opens the ruins' floors, the first is chosen and confirmed. On
  // the floors his party fights the monsters: X (every 50 frames, for the
  // units of each new floor) lets it fight on its own, so that it heads
  // for the exit; clicks close the talks and notices.
  std::string lines = Click(230, 800, 600) + Click(270, 96, 208) + Click(300, 430, 428);
  for (int frame = 648; frame <= 1700; frame += 15) lines += Click(frame, 480, 390);
  lines += Click(1960, 787, 685) + Click(2010, 480, 204) + Click(2050, 430, 395);
  for (int frame = 2100; frame <= 10400; frame += 5) {
    if (frame % 20 == 0) lines += Click(frame, 480, 416);
    if (frame % 50 == 5) {
      lines += std::to_string(frame) + " keydown x\n" + std::to_string(frame + 1) + " keyup x\n";
    }
  }
  const auto world =
      RunFromOpening(root.Path(), out.Path(), lines, 10500, "1950,2000,2150,3000,6000,8400,10500");
  ASSERT_NE(world, nullptr);

  // His turn centres the view on the ruins (their icon's centre at
  // (1040, 1060) on the map) as far as the map's bottom edge lets it. The
  // hero's menu in the corner over the map, the ruins' floor list in the
  // middle.
  const std::pair<int, int> ruins{560, 480};
  const auto menu = Shot(out.Path(), 1950);
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(Rgb(menu, 900, 650), Rgb(world, 900 + ruins.first, 650 + ruins.second));
  ExpectMapAt(menu, world, {{10, 10}, {200, 300}}, ruins);
  const auto list = Shot(out.Path(), 2000);
  ASSERT_NE(list, nullptr);
  EXPECT_NE(Rgb(list, 480, 300), Rgb(world, 480 + ruins.first, 300 + ruins.second));

  // Three floors, each a dark field of its own (the first the ruins' map,
  // the others mazes), fought for a long while each: the first is still
  // fought 850 frames in. The strategy map again once the expedition ends
  // (the dragon's hall beats the party).
  const auto first = Shot(out.Path(), 2150);
  const auto later = Shot(out.Path(), 3000);
  const auto second = Shot(out.Path(), 6000);
  const auto third = Shot(out.Path(), 8400);
  ASSERT_TRUE(first && later && second && third);
  for (const auto& floor : {first, later, second, third}) EXPECT_LT(MeanBrightness(floor), 90.0);
  EXPECT_GT(MeanBrightness(world), 100.0);
  auto differing = [](const platform::BitmapPtr& a, const platform::BitmapPtr& b) {
    int differ = 0;
    for (std::int32_t y = 4; y < 720; y += 16) {
      for (std::int32_t x = 4; x < 960; x += 16) differ += Rgb(a, x, y) != Rgb(b, x, y);
    }
    return differ;
  };
  EXPECT_GT(differing(first, second), 500);
  EXPECT_GT(differing(second, third), 500);
  // The battle clock stands at the top left of every floor: its frame is
  // light where the dark floor is not.
  for (const auto& floor : {first, second, third}) {
    const std::uint32_t rgb = Rgb(floor, 2, 50);
    EXPECT_GT(((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF), 300u);
  }
  ExpectMapAt(Shot(out.Path(), 10500), world, {{10, 10}, {200, 300}}, ruins);
}

INSTANTIATE_TEST_SUITE_P(Presentations, ScenePathRunTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Discs" : "Lists";
                         });

}  // namespace
