// The default scenario's bridge battle, played by the headless driver from
// tests/driver/inputs/bridge_battle.txt: アルテア王国 is chosen, the opening
// asks what to do and 盗賊を討伐する starts the event's battle. The battle
// is fought on the bridge map with both sides on it; when its time is up
// its script ends it, the event goes on after the battle and the game
// returns to the strategy map. The corps bar and the life list name the
// troops the player commands and no other: those whose leaders have
// "handle" on, アルノス's and カイル's; not リゼット's, which stands at a
// named point without it and fights on its own. The player selects and
// orders the knights and archers as tests/driver/inputs/bridge_troops.txt
// (a person's game) tries: paused, C, the all-troops button, then an order.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Rgb;
using sceneplay::Shot;

using sceneplay::Box;

// The share of the box's pixels (every second one) that pass the test.
template <typename Test>
double Share(const platform::BitmapPtr& shot, Box box, Test test) {
  const auto [passing, all] = sceneplay::CountPixels(shot, box, test);
  return static_cast<double>(passing) / all;
}

bool Water(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return b > 150 && r < 100 && g < 160;
}
bool BlueRing(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return b > 120 && r < 90 && g < 110;
}
bool RedRing(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r > 140 && g < 100 && b < 90;
}
// The rings of the units the player commands.
bool GreenRing(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return g > 180 && r < 100 && b < 100;
}

// The lines in which the driver tells what the battle bars list.
std::vector<std::string> BarLines(const std::string& log) {
  std::vector<std::string> lines;
  const std::string mark = "driver: battle bars at frame ";
  for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
    lines.push_back(log.substr(at, log.find('\n', at) - at));
  return lines;
}

// The default scenario and the engine's files, as they are.
void CopyScenario(const fs::path& root) {
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root / folder);
  }
}

TEST(BridgeBattleRunTest, AnEventsBattleIsFoughtAndReturnsToItsEvent) {
  testsupport::TempDir root, out;
  CopyScenario(root.Path());
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "bridge_battle.txt", 7000,
      "1500,7000"));
  {
    SCOPED_TRACE("the battle on the bridge map");
    const auto battle = Shot(out.Path(), 1500);
    // The river runs down the middle of the field; the defenders stand
    // west of it (リゼット's troop in blue rings, the player's troops in pale
    // green ones), the bandits (red rings) east of it.
    EXPECT_GT(Share(battle, {540, 20, 620, 220}, Water), 0.9);
    EXPECT_GT(Share(battle, {0, 0, 500, 720}, BlueRing), 0.005);
    EXPECT_GT(Share(battle, {640, 0, 960, 720}, RedRing), 0.005);
  }
  {
    SCOPED_TRACE("the bars list the troops whose leaders have handle on");
    // カイル's and アルノス's, from the battle's start to its end; not
    // リゼット's, nor ミーナ's, which joins on the player's side after
    // アルノス's talk without "handle".
    const std::vector<std::string> bars = BarLines(testsupport::ReadBytes(out.Path() / "log.txt"));
    ASSERT_FALSE(bars.empty());
    for (const std::string& line : bars) {
      EXPECT_TRUE(line.ends_with(": corps bar: kyle alnos; life list: kyle alnos")) << line;
    }
  }
  {
    SCOPED_TRACE("the strategy map after the event");
    const auto map = Shot(out.Path(), 7000);
    EXPECT_LT(Share(map, {540, 20, 620, 220}, Water), 0.5);
    // The command menu of アルテア王国 in the bottom-right corner.
    EXPECT_GT(Share(map, {700, 640, 940, 690},
                    [](auto r, auto g, auto b) { return r < 80 && g < 80 && b < 80; }),
              0.3);
  }
}

bool PureCyan(std::uint32_t c) {
  return c == 0x00FFFF;
}
// The troop panel's retreat button, shown for a troop selection.
bool Black(std::uint32_t c) {
  return c == 0x000000;
}

// A person's game, tests/driver/inputs/bridge_troops.txt: in the bridge
// battle, paused, the player presses C and clicks the all-troops button.
// Either selects the two troops the player commands (their buttons framed
// cyan, the troop panel open with its retreat button); the right button's
// arrow then sends them north-west, and they go there once the game runs.
TEST(BridgeBattleRunTest, ThePlayerSelectsAndOrdersTheKnightsAndArchers) {
  struct Case {
    const char* how;
    bool keyC;  // C kept in the input; else only the all-troops button
    int selected;
  };
  const Case cases[] = {{"C pressed", true, 2148}, {"the all-troops button", false, 2160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    testsupport::TempDir root, out;
    CopyScenario(root.Path());
    std::string input;
    std::istringstream recorded(sceneplay::RecordedEvents("bridge_troops.txt", 2160));
    for (std::string line; std::getline(recorded, line);) {
      if (c.keyC || !line.ends_with(" c")) input += line + '\n';
    }
    // The arrow pressed at (200, 200) and dragged north, then the pause
    // ended.
    input +=
        "2170 mousemove 200 200\n2171 mousedown right\n2172 mousemove 200 190\n"
        "2174 mousemove 200 180\n2176 mousemove 200 170\n2180 mouseup right\n"
        "2190 keydown space\n2191 keyup space\n";
    const fs::path inputFile = out.Path() / "input.txt";
    std::ofstream(inputFile) << input;
    ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(root.Path(), out.Path(), inputFile, 2400,
                                                 "2138," + std::to_string(c.selected) + ",2400"));
    const std::vector<std::string> bars = BarLines(testsupport::ReadBytes(out.Path() / "log.txt"));
    EXPECT_EQ(bars, std::vector<std::string>{"driver: battle bars at frame 2121: corps bar: kyle "
                                             "alnos; life list: kyle alnos"});
    const Box kyleButton{88, 660, 126, 705}, alnosButton{124, 660, 162, 705};
    const Box retreat{285, 380, 324, 405};
    const auto before = Shot(out.Path(), 2138), selected = Shot(out.Path(), c.selected);
    for (const auto& [shot, chosen] : {std::pair{before, false}, std::pair{selected, true}}) {
      EXPECT_EQ(sceneplay::Count(shot, kyleButton, PureCyan) > 30, chosen);
      EXPECT_EQ(sceneplay::Count(shot, alnosButton, PureCyan) > 30, chosen);
      EXPECT_EQ(sceneplay::Count(shot, retreat, Black) > 300, chosen);
    }
    // North-west of where they stood, by the point the arrow was pressed at.
    const Box sentTo{40, 150, 280, 245};
    EXPECT_EQ(sceneplay::CountPixels(before, sentTo, GreenRing).first, 0);
    EXPECT_GT(sceneplay::CountPixels(Shot(out.Path(), 2400), sentTo, GreenRing).first, 300);
  }
}

// Replaces the one place of `from` in the file by `to` (the scripts are code
// page 932; the texts replaced are ASCII).
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = testsupport::ReadBytes(file);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary) << text;
}

// ミーナ leads her troop with "handle" on, and the battle adds it a hundred
// frames in, while the corps bar is open (no talk before it). The player
// picks it on the corps bar and sends it north-west, away from the bandits.
TEST(BridgeBattleRunTest, ATroopAddedWithHandleOnIsThePlayers) {
  testsupport::TempDir root, out;
  CopyScenario(root.Path());
  const fs::path scripts = root.Path() / "a_default" / "script" / "main";
  ASSERT_NO_FATAL_FAILURE(
      Replace(scripts / "unit.dat", "unit mina {", "unit mina {\n\thandle = on"));
  ASSERT_NO_FATAL_FAILURE(
      Replace(scripts / "event_battle.dat", "\t\t\taddTroop(mina, 96, 384, 2, blue)\n", ""));
  ASSERT_NO_FATAL_FAILURE(Replace(scripts / "event_battle.dat", "\tbattle {\n",
                                  "\tbattle {\n\t\tif (getTime() >= 100) {\n"
                                  "\t\t\taddTroop(mina, 96, 384, 2, blue)\n\t\t}\n"));
  // The bridge battle's input up to the battle (it runs from frame 1354).
  std::string input = sceneplay::RecordedEvents("bridge_battle.txt", 1400);
  // Her button on the corps bar (the third after the three fixed ones, behind
  // カイル's and アルノス's), then the right button's arrow at a point
  // north-west of her.
  input +=
      "1460 mousemove 180 684\n1462 mousedown left\n1463 mouseup left\n"
      "1470 mousemove 200 200\n1471 mousedown right\n1472 mousemove 200 190\n"
      "1474 mousemove 200 180\n1476 mousemove 200 170\n1480 mouseup right\n";
  const fs::path inputFile = out.Path() / "input.txt";
  std::ofstream(inputFile) << input;
  ASSERT_NO_FATAL_FAILURE(
      sceneplay::RunFrames(root.Path(), out.Path(), inputFile, 1600, "1466,1590"));

  const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
  EXPECT_NE(log.find("corps bar: kyle alnos mina; life list: kyle alnos mina\n"), std::string::npos)
      << log;
  // Her units (the player's green rings) gather around the point she was
  // sent to; before the order nobody stood there.
  const Box sentTo{120, 180, 300, 310};
  EXPECT_EQ(sceneplay::CountPixels(Shot(out.Path(), 1466), sentTo, GreenRing).first, 0);
  EXPECT_GT(sceneplay::CountPixels(Shot(out.Path(), 1590), sentTo, GreenRing).first, 200);
}

// With "handle" on, ミーナ's troop is the player's also when the battle adds
// it as the scenario does, right after アルノス's talk while the bars are
// hidden: the corps bar lists it when the bars come back.
TEST(BridgeBattleRunTest, AHandleTroopAddedDuringATalkIsOnTheCorpsBarAfterIt) {
  testsupport::TempDir root, out;
  CopyScenario(root.Path());
  ASSERT_NO_FATAL_FAILURE(Replace(root.Path() / "a_default" / "script" / "main" / "unit.dat",
                                  "unit mina {", "unit mina {\n\thandle = on"));
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "bridge_battle.txt", 5010,
      "5010"));
  const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
  EXPECT_NE(log.find("corps bar: kyle alnos mina; life list: kyle alnos mina\n"), std::string::npos)
      << log;
}

// The frame of the log's talk line whose text begins so; -1 when there is
// none, -2 when there are more.
int TalkFrame(const std::string& log, const std::string& text) {
  const std::string mark = "driver: talk at frame ";
  int frame = -1;
  for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const std::size_t end = log.find('\n', at);
    if (log.substr(at, end - at).find(": " + text) == std::string::npos) continue;
    if (frame != -1) return -2;
    frame = std::stoi(log.substr(at + mark.size()));
  }
  return frame;
}

// The talk box's dark ground below its text, left of the face.
bool BoxGround(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r < 70 && g < 70 && b < 80;
}
bool Letters(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r > 200 && g > 200 && b > 200;
}

// The chief's fall ends the battle by its script (win) and the event goes
// on with リゼット's talk over the battle field. The talk shows its box and
// its text and waits for the player's click, however アルノス's talk before
// it was clicked away: on the talk box (the box, then flying out after the
// battle's end, closed under the new text and left the picture and the
// name label alone) or with a press on the field held over the battle's end
// (the held button passed the new talk at once, and the strategy map came).
TEST(BridgeBattleRunTest, TheTalkAfterTheBattlesEndShowsItsBoxAndWaitsForTheClick) {
  struct Case {
    const char* how;
    const char* clicks;
  };
  const Case cases[] = {
      {"clicked on the talk box",
       "2510 mousemove 480 620\n2511 mousedown left\n2512 mouseup left\n"},
      {"a press on the field held over the battle's end",
       "2510 mousemove 480 300\n2511 mousedown left\n2520 mouseup left\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    testsupport::TempDir root, out;
    CopyScenario(root.Path());
    std::string input = sceneplay::RecordedEvents("bridge_chief.txt", 2509) + c.clicks;
    // Nothing more until the player clicks the talk away at 2691.
    input += "2690 mousemove 480 620\n2691 mousedown left\n2692 mouseup left\n";
    const fs::path inputFile = out.Path() / "input.txt";
    std::ofstream(inputFile) << input;
    ASSERT_NO_FATAL_FAILURE(
        sceneplay::RunFrames(root.Path(), out.Path(), inputFile, 2750, "2550,2680,2750"));
    const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
    ASSERT_EQ(TalkFrame(log, "盗賊の頭を討ち取りました！"), 2493) << log;
    const int lastWords = TalkFrame(log, "街道に平和が戻りました。皆、よく戦ってくれました。");
    ASSERT_GT(lastWords, 2493) << log;
    ASSERT_LT(lastWords, 2520) << log;
    for (const int frame : {2550, 2680}) {
      SCOPED_TRACE(frame);
      const auto shot = Shot(out.Path(), frame);
      // Still the battle field, and over it the box with the text.
      EXPECT_GT(Share(shot, {540, 20, 620, 220}, Water), 0.9);
      EXPECT_GT(Share(shot, {120, 600, 600, 700}, BoxGround), 0.9);
      EXPECT_GT(Share(shot, {100, 530, 660, 570}, Letters), 0.03);
    }
    // The click ends the talk, the event and the battle scene.
    EXPECT_LT(Share(Shot(out.Path(), 2750), {540, 20, 620, 220}, Water), 0.5);
  }
}

}  // namespace
