// The system loading step sets up the game-flow object: its command tables,
// and the expression rules through which every script node evaluates.

#include <memory>

#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "app/LoadingSteps.h"
#include "core/loop/Options.h"
#include "script/ExpresElement.h"
#include "support/TempDir.h"

namespace {

class EventRuntimeStepTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ScenarioFolder = "scen/";
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(dir_.Path());
  }
  void TearDown() override {
    // The loading steps fill the one shared game manager, so it is reset here or the scenario
    // would reach the next test.
    TheGameManager().Reset();
    cwd_.reset();
    ResetOptions();
  }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
};

TEST_F(EventRuntimeStepTest, ScriptNodesEvaluateThroughTheGameFlowAfterLoading) {
  dir_.Write("scen/script/main.dat", "event opening {\n  set(seen, 41)\n  add(seen, 1)\n}\n");
  LoadScriptsStep();
  LoadSystemStep();
  GameManager& game = TheGameManager();
  EXPECT_EQ(game.gameEvent.commands.flow.size(), 85u);
  ASSERT_EQ(GetExpresRuntime(), &game.gameEvent.Evaluator());

  // The tree holds the name seen, not its value, so it can be built before the event has run. The
  // event sets 41 and adds 1, and the sum then reads 42 and gives 43.
  ExpresBin sum("+", std::make_unique<ExpresString>("seen"), std::make_unique<ExpresNum>(1));
  game.gameEvent.playMode = 1;
  game.gameEvent.StartEvent("opening", nullptr, nullptr, false);
  // A single Act runs both statements and ends the event, which is why the stack is empty below.
  game.gameEvent.Act();
  EXPECT_EQ(sum.GetValue(game), 43);
  EXPECT_TRUE(game.gameEvent.stack.Empty());
}

}  // namespace
