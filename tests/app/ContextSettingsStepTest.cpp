// The loading steps take the scenario's context settings: the first step
// reads the scripts into the game manager's game data and sets the
// program-wide values; the sound step and the music set-up read their
// volumes, counts and the sound table from it. The system step sets up the
// game-flow object, through which every script node evaluates.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "app/LoadingSteps.h"
#include "battle/sides/player/WindowTable.h"
#include "core/ContextListHook.h"
#include "core/loop/Options.h"
#include "script/tree/ExpresElement.h"
#include "support/TempDir.h"
#include "ui/sheet/SheetFlow.h"
#include "ui/text/NameRefs.h"
#include "world/ContextSettings.h"
#include "world/rules/RuleLinks.h"
#include "world/unit/UnitData.h"

namespace {

class ContextSettingsStepTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    MusicOff = true;  // no music files here
    ScenarioFolder = "scen/";
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(dir_.Path());
  }
  void TearDown() override {
    TheGameManager().Reset();
    cwd_.reset();
    ResetOptions();
  }

  testsupport::TempDir dir_;
  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
};

TEST_F(ContextSettingsStepTest, SoundSettingsComeFromTheContextAndTheSoundTable) {
  dir_.Write("scen/script/main.dat",
             "context {\n sound_volume = -1000\n sound_count = 3\n bgm_volume = -500\n"
             " member = 6\n face_colorkey = 1, 2, 3\n}\n"
             "sound {\n decide1 = -300\n default = 7\n}\n");
  LoadScriptsStep();
  GameManager& game = TheGameManager();
  EXPECT_EQ(CurrentGameData(), &game.gameData);
  EXPECT_EQ(Member, 6);
  EXPECT_NE(game.gameData.Database().FindDefinition("skill", "MissileFlash"), nullptr);
  EXPECT_EQ(ReadContextList("face_colorkey"), (std::vector<std::string>{"1", "2", "3"}));

  LoadSoundStep();
  EXPECT_EQ(game.se.Volumes().at("default"), -1000);  // the table's "default" does not win
  EXPECT_EQ(game.se.Volumes().at("decide1"), -300);
  EXPECT_EQ(game.se.Counts().at("default"), 3);
  SetUpMusicStep();
  EXPECT_EQ(game.bgm.DefaultVolume(), -500);
}

TEST_F(ContextSettingsStepTest, ResetForgetsTheScenario) {
  dir_.Write("scen/script/main.dat", "context {\n sound_volume = -1000\n member = 6\n}\n");
  LoadScriptsStep();
  TheGameManager().Reset();
  EXPECT_EQ(Member, 8);
  EXPECT_EQ(TheGameManager().gameData.Database().FindDefinition("context", "context"), nullptr);
  // The cached answers went with the scenario.
  LoadSoundStep();
  EXPECT_EQ(TheGameManager().se.Volumes().at("default"), -2500);
}

TEST_F(ContextSettingsStepTest, ScriptNodesEvaluateThroughTheGameFlowAfterLoading) {
  dir_.Write("scen/script/main.dat", "event opening {\n  set(seen, 41)\n  add(seen, 1)\n}\n");
  LoadScriptsStep();
  LoadSystemStep();
  GameManager& game = TheGameManager();
  EXPECT_EQ(game.gameEvent.commands.flow.size(), 85u);
  ASSERT_EQ(GetExpresRuntime(), &game.gameEvent.Evaluator());

  ExpresBin sum("+", std::make_unique<ExpresString>("seen"), std::make_unique<ExpresNum>(1));
  game.gameEvent.playMode = 1;
  game.gameEvent.StartEvent("opening", nullptr, nullptr, false);
  game.gameEvent.Act();
  EXPECT_EQ(sum.GetValue(game), 43);
  EXPECT_TRUE(game.gameEvent.stack.Empty());
}

TEST_F(ContextSettingsStepTest, TheGameFlowAnswersTheSceneLoopTheSheetsAndTheNames) {
  dir_.Write("scen/script/main.dat", "unit lisette {\n  name = Lisette\n}\n");
  LoadScriptsStep();
  LoadSystemStep();
  GameManager& game = TheGameManager();
  EXPECT_EQ(game.flow, &game.gameEvent);
  EXPECT_EQ(CurrentSheetFlow(), &game.gameEvent);
  ASSERT_NE(GetRuleLinks(), nullptr);

  // The end of a scene resets the game flow's scene state.
  game.gameEvent.battleRunning = true;
  game.ClearScene();
  EXPECT_FALSE(game.gameEvent.battleRunning);

  game.gameData.InitRecordTables();
  UnitData* lisette = game.gameData.CreateUnit("lisette", nullptr, false);
  ASSERT_NE(lisette, nullptr);
  game.gameEvent.SetLocalVar("who", lisette->id);
  std::string text = "&who& waits";
  ExpandNameRefs(text, game.gameData);
  EXPECT_EQ(text, "Lisette waits");

  game.Reset();
  EXPECT_EQ(game.flow, &game.gameEvent);
}

// The world rules name an item's kind by the shop's tab, which the shop
// reads from the scenario when it is attached.
TEST_F(ContextSettingsStepTest, ItemKindsAreNamedByTheShopsTabs) {
  dir_.Write("scen/script/main.dat", "scenario s {\n  item = Arms, Armour\n}\n");
  LoadScriptsStep();
  LoadSystemStep();
  TheGameManager().gameData.SetScenarioName("s");
  TheWindowTable().AttachHiringAndShop(nullptr, nullptr);
  ASSERT_NE(GetRuleLinks(), nullptr);
  EXPECT_EQ(GetRuleLinks()->ItemCategoryName(1), "Armour");
  EXPECT_EQ(GetRuleLinks()->ItemCategoryName(2), "");
}

}  // namespace
