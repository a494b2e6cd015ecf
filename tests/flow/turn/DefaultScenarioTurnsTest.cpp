// The default scenario watched by nobody for twenty turns: every power's
// phase passes, the "world" event runs at each, nothing halts, and the
// controller's save section reads back.

#include <fstream>
#include <regex>
#include <sstream>

#include "flow/turn/TurnFixture.h"
#include "script/reader/ScriptFileReader.h"
#include "script/reader/ScriptLoader.h"
#include "support/Fixtures.h"
#include "world/power/PowerData.h"

namespace {

using turntest::TurnTest;

class DefaultScenarioTurnsTest : public TurnTest {
 protected:
  void LoadDefaultScenario() {
    const std::string folder = (testsupport::SourceDir() / "a_default" / "script").string() + "/";
    ScriptFileReader reader(data.Database());
    reader.BeginPass(false);
    for (const std::string& file : ListScriptFiles(folder)) {
      ASSERT_FALSE(reader.ParseFile(file).has_value()) << file;
    }
    // The world a new game builds.
    data.Init();
    data.NewGame("frontier");
    // The roads the scenario opens with (its linkSpot lines).
    std::ifstream file(folder + "main/scenario.dat", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string bytes = text.str();
    const std::regex link(R"(linkSpot\(\s*(\w+)\s*,\s*(\w+)\s*\))");
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), link), end; it != end; ++it) {
      roads.Join((*it)[1], (*it)[2]);
      ++links;
    }
  }
  int links = 0;
};

TEST_F(DefaultScenarioTurnsTest, TwentyWatchedTurnsPass) {
  LoadDefaultScenario();
  ASSERT_GT(links, 5);
  ctrl.StartNewGame();
  ASSERT_EQ(ctrl.turnOrder.size(), 5u);
  std::int32_t powerPhases = 0;
  std::int32_t lastPhase = ctrl.phase;
  for (int frame = 0; frame < 2000 && ctrl.turn < 20; ++frame) {
    Frame();
    if (ctrl.phase != lastPhase && ctrl.phase >= 2 && ctrl.phase < 7) ++powerPhases;
    lastPhase = ctrl.phase;
    ASSERT_FALSE(ctrl.halted) << "turn " << ctrl.turn;
  }
  EXPECT_EQ(ctrl.turn, 20);
  EXPECT_EQ(powerPhases, 20 * 5);
  EXPECT_EQ(screens.autoSaves, 20);
  // Income reached the powers, within the cap.
  for (const PowerData* power : ctrl.turnOrder) {
    EXPECT_GT(power->money, 0) << power->id;
    EXPECT_LE(power->money, 1000000) << power->id;
  }

  std::ostringstream saved;
  ctrl.Save(saved);
  GameCtrl loaded;
  loaded.Reset(&flow);
  std::istringstream in(saved.str());
  loaded.Load(in, false);
  EXPECT_EQ(loaded.turn, 20);
  EXPECT_EQ(loaded.turnOrder, ctrl.turnOrder);
  EXPECT_EQ(loaded.phase, ctrl.phase);
}

}  // namespace
