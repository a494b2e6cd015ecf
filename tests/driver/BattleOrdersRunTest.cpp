// The player's own battle of the default scenario commanded by input: the
// game of tests/driver/inputs/player_turn.txt is replayed up to its second
// war (湖畔の町's troop sorties against 鉄の砦 and its siege is watched,
// the Enters that confirm the battle's notices kept), then
// tests/driver/inputs/battle_orders.txt selects the troop's leader by a
// click, the whole troop by a dragged rectangle, orders a move with the
// right button's arrow, picks the dense formation and the free-fight mode on
// the troop panel and orders another move. Each step is checked on its
// screenshot.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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

bool PureGreen(std::uint32_t c) {
  return c == 0x00FF00;
}
bool PureYellow(std::uint32_t c) {
  return c == 0xFFFF00;
}
bool PureCyan(std::uint32_t c) {
  return c == 0x00FFFF;
}
// The retreat button's face.
bool Black(std::uint32_t c) {
  return c == 0x000000;
}
// The move arrow: full red, little blue (its green pulses).
bool ArrowRed(std::uint32_t c) {
  return (c >> 16) == 0xFF && (c & 0xFF) < 0x40;
}

// The player's game up to its war, then the battle's orders.
fs::path WriteInput(const fs::path& folder) {
  const fs::path inputs = testsupport::SourceDir() / "tests" / "driver" / "inputs";
  std::ifstream game(inputs / "player_turn.txt");
  std::ostringstream text;
  for (std::string line; std::getline(game, line);) {
    std::istringstream words(line);
    int frame = 0;
    if (line.empty() || line[0] == '#' || !(words >> frame)) continue;
    if (frame <= 9446 || (frame <= 9686 && line.find("enter") != std::string::npos))
      text << line << '\n';
  }
  std::ifstream orders(inputs / "battle_orders.txt");
  text << orders.rdbuf();
  const fs::path input = folder / "input.txt";
  std::ofstream(input) << text.str();
  return input;
}

TEST(BattleOrdersRunTest, ThePlayersBattleIsCommandedByInput) {
  testsupport::TempDir root, out;
  sceneplay::PrepareRoot(root.Path(), true);
  ASSERT_NO_FATAL_FAILURE(sceneplay::RunFrames(root.Path(), out.Path(), WriteInput(out.Path()),
                                               9606, "9454,9464,9486,9494,9512,9541,9551,9606"));
  const auto at = [&](int frame) { return Shot(out.Path(), frame); };
  // The troop panel's place: at the left edge above the corps bar.
  const Box panel{20, 380, 340, 490};
  const Box retreat{285, 380, 324, 405};
  {
    SCOPED_TRACE("a click on the leader selects it and opens the troop panel");
    EXPECT_GT(Differing(at(9454), at(9464), panel), 10000);
    // The command mode of the leader (manual) framed yellow, the default
    // skill kind cyan; no retreat button for a unit selection.
    EXPECT_GT(Count(at(9464), {110, 378, 160, 406}, PureYellow), 60);
    EXPECT_GT(Count(at(9464), {20, 434, 66, 462}, PureCyan), 60);
    EXPECT_LT(Count(at(9464), retreat, Black), 50);
  }
  {
    SCOPED_TRACE("a dragged rectangle shows green and selects the troop");
    EXPECT_GT(Count(at(9486), {410, 490, 550, 630}, PureGreen), 300);
    EXPECT_EQ(Count(at(9494), {410, 490, 550, 510}, PureGreen), 0);
    EXPECT_GT(Count(at(9494), retreat, Black), 300);
    // The troop's button on the corps bar framed cyan.
    EXPECT_GT(Count(at(9494), {88, 660, 130, 705}, PureCyan), 60);
  }
  {
    SCOPED_TRACE("the right button's arrow points the move order");
    EXPECT_GT(Count(at(9512), {690, 360, 710, 450}, ArrowRed), 60);
    EXPECT_EQ(Count(at(9541), {690, 360, 710, 450}, ArrowRed), 0);
  }
  {
    SCOPED_TRACE("the dense formation and the free-fight mode are chosen on the panel");
    EXPECT_GT(Count(at(9541), {66, 406, 112, 434}, PureGreen), 60);
    EXPECT_EQ(Count(at(9541), {20, 406, 66, 434}, PureGreen), 0);
    EXPECT_GT(Count(at(9551), {20, 378, 66, 406}, PureYellow), 60);
    EXPECT_EQ(Count(at(9551), {110, 378, 160, 406}, PureYellow), 0);
  }
  {
    SCOPED_TRACE("the second order moves the troop to the right");
    EXPECT_GT(Differing(at(9551), at(9606), {400, 340, 820, 640}), 1000);
  }
}

}  // namespace
