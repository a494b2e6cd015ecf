// A delegated game of the default scenario played by the headless driver
// from tests/driver/inputs/delegated_game.txt: アルテア王国 is chosen, and on
// its first turn the command menu's 静観 hands the power to the computer for
// good. From then on the bottom-right corner holds the watched hero's panel
// alone (faded: the hero's name, standing, money and power) and the
// bottom-left panel each power's turn. Every screenshot's panels show the
// world of the frame shot, turn after turn; the command menu, which showed
// the figures it was last drawn with under the hero's panel, stays closed.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ScenePlay.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using sceneplay::Box;
using sceneplay::Differing;
using sceneplay::Shot;

// The driver's line on the corner panels of a screenshot.
struct Panels {
  int frame = 0;
  int turn = 0;
  std::string commandMenu, heroMenu, powerPanel;
};

std::vector<Panels> ReadPanels(const std::string& log) {
  static const std::regex line(
      "driver: panels at frame (\\d+), turn (\\d+): command menu ([^;]*); hero menu ([^;]*); "
      "power panel ([^\\n]*)");
  std::vector<Panels> all;
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
    const std::smatch& m = *it;
    all.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3], m[4], m[5]});
  }
  return all;
}

// A panel's part of the line: "closed", or what it shows, the figures it
// drew and the world's ("gald, drawn 748 +1060 3 31, now 748 +1060 3 31").
// The drawn figures must be the world's.
void ExpectTrue(const std::string& part, const char* panel, int frame) {
  if (part == "closed") return;
  const std::size_t drawn = part.find(", drawn ");
  const std::size_t now = part.find(", now ");
  ASSERT_NE(drawn, std::string::npos) << panel << " at " << frame << ": " << part;
  ASSERT_NE(now, std::string::npos) << panel << " at " << frame << ": " << part;
  EXPECT_EQ(part.substr(drawn + 8, now - drawn - 8), part.substr(now + 6))
      << panel << " at frame " << frame << ": " << part;
}

// The command menu's two rows of buttons in the bottom-right corner, where
// the player's first turn shows them.
constexpr Box kButtonRows{700, 638, 936, 690};
// The hero's face on the hero's panel in the same corner.
constexpr Box kCornerFace{842, 510, 930, 598};
// The frame shot on the player's first turn, before 静観.
constexpr int kPlayersTurn = 2380;
// The frame of the answer to 静観's question.
constexpr int kDelegated = 2443;

TEST(DelegatedGameRunTest, TheCornerPanelsOfAWatchedHeroAreOneAndTrueAtEveryTurn) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "delegated_game.txt", 9000,
      std::to_string(kPlayersTurn) + ",2500-9000/100"));
  const std::string log = testsupport::ReadBytes(out.Path() / "log.txt");
  // The input reached the question (else its timeline has moved: see the
  // driver's dialog lines).
  ASSERT_NE(log.find("dialog at frame 2403: 静観してリゼットの今後を見守りますか？"),
            std::string::npos)
      << log;
  const std::vector<Panels> panels = ReadPanels(log);
  ASSERT_FALSE(panels.empty()) << log;

  // The player's turn: the command menu on the power, true.
  ASSERT_EQ(panels.front().frame, kPlayersTurn) << log;
  EXPECT_EQ(panels.front().commandMenu.rfind("altea, drawn ", 0), 0u) << panels.front().commandMenu;
  ExpectTrue(panels.front().commandMenu, "command menu", kPlayersTurn);

  // Watched: the hero's panel alone in its corner, and every panel true.
  std::vector<Panels> watched;
  for (const Panels& p : panels) {
    if (p.frame <= kDelegated) continue;
    watched.push_back(p);
    SCOPED_TRACE("frame " + std::to_string(p.frame));
    EXPECT_EQ(p.commandMenu, "closed");
    EXPECT_EQ(p.heroMenu.rfind("lisette, faded, drawn ", 0), 0u) << p.heroMenu;
    ExpectTrue(p.heroMenu, "hero menu", p.frame);
    ExpectTrue(p.powerPanel, "power panel", p.frame);
  }
  ASSERT_GE(watched.size(), 20u) << log;
  const Panels& first = watched.front();
  const Panels& last = watched.back();
  ASSERT_GE(last.turn - first.turn, 5) << log;

  // On the screenshots of two turns far apart: no button of the command
  // menu is left in the corner (the map shows through the faded panel),
  // and the hero's panel stands there on both, its face where it was.
  const auto reference = Shot(out.Path(), kPlayersTurn);
  const auto early = Shot(out.Path(), first.frame);
  const auto late = Shot(out.Path(), last.frame);
  const int rows = (kButtonRows.right - kButtonRows.left) * (kButtonRows.bottom - kButtonRows.top);
  EXPECT_GT(Differing(early, reference, kButtonRows), rows * 3 / 4) << "frame " << first.frame;
  EXPECT_GT(Differing(late, reference, kButtonRows), rows * 3 / 4) << "frame " << last.frame;
  EXPECT_LT(Differing(early, late, kCornerFace), 100);
}

// The game saved just after 静観 and watched from the save: the hero's
// ending (here her power falls, and she ends without one: "…は浪人身分のまま
// 終わりました", a defeat) ends the watch as the watcher's victory does, 50
// frames after its last line comes up, instead of running on to the frame
// limit.
TEST(DelegatedGameRunTest, AWatchOfTheDelegatedHeroStopsAtTheHerosEnding) {
  testsupport::TempDir root, out;
  for (const char* folder : {"a_default", "a_system"}) {
    testsupport::CopyTree(testsupport::SourceDir() / folder, root.Path() / folder);
  }
  const fs::path save = out.Path() / "delegated.sav";
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(
      root.Path(), out.Path(),
      testsupport::SourceDir() / "tests" / "driver" / "inputs" / "delegated_game.txt",
      kDelegated + 50, std::to_string(kDelegated + 50), " --save '" + save.string() + "'"));
  constexpr int kLimit = 30000;
  const fs::path log = out.Path() / "watch.txt";
  ASSERT_EQ(sceneplay::RunDriver("--root '" + root.Path().string() + "' --out '" +
                                     out.Path().string() + "' --watch --load '" + save.string() +
                                     "' --frames " + std::to_string(kLimit),
                                 log),
            0)
      << testsupport::ReadBytes(log);
  const std::string text = testsupport::ReadBytes(log);
  std::smatch ending;
  ASSERT_TRUE(std::regex_search(text, ending, std::regex("the game ended at turn \\d+: ([^\\n]*)")))
      << text;
  // An ending of the hero's, which names her, not the watcher's alone.
  const std::string line = ending[1];
  EXPECT_NE(line.find("リゼット"), std::string::npos) << text;
  // The frame its last line came up (a dialog's log line starts with the
  // ending's first line of text), and the frames watched.
  int lastLine = -1;
  const std::regex dialogLine("dialog at frame (\\d+): ([^\\n]*)");
  for (std::sregex_iterator it(text.begin(), text.end(), dialogLine), end; it != end; ++it) {
    if ((*it)[2].str().rfind(line, 0) == 0) lastLine = std::stoi((*it)[1]);
  }
  ASSERT_GE(lastLine, 0) << text;
  std::smatch watched;
  ASSERT_TRUE(std::regex_search(text, watched, std::regex("watched \\d+ turns in (\\d+) frames")))
      << text;
  EXPECT_EQ(std::stoi(watched[1]), lastLine + 50) << text;
  EXPECT_LT(std::stoi(watched[1]), kLimit) << text;
}

}  // namespace
