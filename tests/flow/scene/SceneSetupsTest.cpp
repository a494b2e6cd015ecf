// The scene set-ups: what each leaves on the task list, the fades, the
// loading step's outcomes, the opening's notice and the strategy map's
// first frame.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Sjis.h"
#include "core/loop/Actionable.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/NoDeletedObject.h"
#include "core/loop/Options.h"
#include "flow/GameEvent.h"
#include "flow/scene/SceneParts.h"
#include "flow/scene/SceneSetups.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "ui/sheet/FadeSheet.h"
#include "world/spot/SpotData.h"

namespace {

// Checks what each scene set-up leaves behind in the flow, on the task list and in the calls it
// makes to the scene's parts. RecordingParts writes those calls down in order and can be told to
// fail a new game or a load. A test loads a small script, enters a scene or runs the loading step,
// and then compares the calls and the fade sheets found among the tasks. A started fade holds the
// "sheet" lock, which stops the loading step, so tests that run several scenes clear the tasks,
// reset them and set the owner again in between.
class TestRoot : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

// Owned by the parts, as the real side and turn controller are elsewhere.
class Side : public Actionable, public NoDeletedObject {
 public:
  void Act() override {}
  bool NeedsAct() override { return true; }
};

class RecordingParts : public SceneParts {
 public:
  Actionable* ResetHumanSide() override {
    calls.push_back("side");
    return &side;
  }
  void ResetInputState() override { calls.push_back("input"); }
  void JumpTo(std::int32_t x, std::int32_t y) override {
    calls.push_back("jump " + std::to_string(x) + " " + std::to_string(y));
  }
  EntrySize TitleEntrySize(std::int32_t index) override {
    // An empty size is how an entry without a picture reports itself; the title then leaves it out
    // of the menu.
    return index == 2 ? EntrySize{} : EntrySize{100, 30};
  }
  void ShowTitleEntry(std::int32_t index, std::int32_t x, std::int32_t y) override {
    calls.push_back("entry " + std::to_string(index) + " " + std::to_string(x) + " " +
                    std::to_string(y));
  }
  void PlayTitleMusic(const std::string& name, std::int32_t loopStart,
                      std::int32_t volume) override {
    calls.push_back("music " + name + " " + std::to_string(loopStart) + " " +
                    std::to_string(volume));
  }
  void FadeOutMusic() override { calls.push_back("music off"); }
  void EnterDiscs() override { calls.push_back("discs"); }
  void NewGame(const std::string& scenario) override {
    calls.push_back("new " + scenario);
    // The call is recorded before the throw, so a failed start still shows "new ..." ahead of its
    // "error ..." line.
    if (!failure.empty()) throw std::runtime_error(failure);
  }
  void LoadGame(const std::string& file) override {
    calls.push_back("load " + file);
    if (!failure.empty()) throw std::runtime_error(failure);
  }
  void ShowLoadFailure(const std::string& message) override { calls.push_back("error " + message); }
  // The plus sign marks a build with always set: the opening asks for that, the strategy map does
  // not.
  void BuildLightLayer(bool always) override { calls.push_back(always ? "light+" : "light"); }
  void InvalidateLightLayer() override { calls.push_back("light off"); }
  // Empty sound, face and answer still write their separating spaces, which is why an expected
  // plain notice ends in three spaces.
  void QueueNotice(const std::string& text, std::int32_t value, const std::string& sound,
                   const std::string& face, const std::string& answer) override {
    calls.push_back("notice " + text + " " + std::to_string(value) + " " + sound + " " + face +
                    " " + answer);
  }
  void OpenPowersList() override { calls.push_back("powers"); }
  Actionable* TurnController() override { return &turn; }
  void StartSpotBattleEffect(const std::string& spot, bool attacker) override {
    calls.push_back("fire " + spot + (attacker ? " attacker" : " defender"));
  }
  void SelectWorldMusic() override { calls.push_back("world music"); }

  Side side;
  Side turn;
  std::string failure;
  std::vector<std::string> calls;
};

class SceneSetupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    // No picture is found: the backdrops are black.
    DefaultFolder = "no_such_folder/";
    // The owner is set before a scene can start a task, and the tests set it again after each
    // ResetAll.
    root.task.SetOwner(&root);
  }
  void TearDown() override {
    // The sheets the scenes started end with the scene, as in the game.
    root.task.ClearTasks();
    // The root outlives the flow and the parts, which are declared after it, so its lists are
    // emptied while the objects they point to still exist.
    root.task.ResetAll();
    ResetOptions();
  }
  void Load(const std::string& utf8) {
    ScriptFileReader reader(data.Database());
    reader.BeginPass(false);
    ASSERT_FALSE(reader.ParseText(platform::Utf8ToCp932(utf8), "test.dat").has_value());
    flow.Init(&root, &root.window, &data);
    // The first scenario in the table becomes the current one. A script with only a context leaves
    // the name unset, which is enough for the title and the selection.
    if (data.Database().FindKind("scenario") && !data.Database().FindKind("scenario")->empty()) {
      data.SetScenarioName(data.Database().FindKind("scenario")->begin()->first);
    }
  }
  // The fade sheets the set-up started, in order.
  std::vector<FadeSheet*> Fades() {
    std::vector<FadeSheet*> fades;
    // A new task may still be waiting in the pending list, so both lists are searched.
    for (const auto* list : {&root.task.ActiveList(), &root.task.PendingList()}) {
      for (Actionable* task : *list) {
        if (auto* fade = dynamic_cast<FadeSheet*>(task)) fades.push_back(fade);
      }
    }
    return fades;
  }
  bool OnTaskList(const Actionable* object) {
    for (const auto* list : {&root.task.ActiveList(), &root.task.PendingList()}) {
      for (Actionable* task : *list) {
        if (task == object) return true;
      }
    }
    return false;
  }

  TestRoot root;
  GameData data;
  GameEvent flow;
  RecordingParts parts;
  // Keeps a reference to the flow and a pointer to the parts, so it is declared after both and
  // goes before them.
  SceneSetups scenes{flow, &parts};
};

// The menu starts at title_menu_top, 80, and steps down by 50. Entry 2 leaves no gap: entry 1
// stands at 130 and entry 3 at 180. The music line carries title_bgm_s as its loop start, 1200.
TEST_F(SceneSetupsTest, TheTitleFadesInOver16FramesWithItsMenuAndMusic) {
  Load(R"(
context {
  title_bgm = theme
  title_bgm_s = 1200
  title_menu_top = 80
})");
  // Both flags are raised first, so that finding them down proves that the set-up clears them.
  flow.messageWait = true;
  flow.mapObjectsMissing = true;
  scenes.Enter(0);
  EXPECT_EQ(flow.playMode, 0);
  EXPECT_FALSE(flow.messageWait);
  EXPECT_FALSE(flow.mapObjectsMissing);
  EXPECT_TRUE(OnTaskList(&flow));
  EXPECT_TRUE(OnTaskList(&parts.side));
  // Entry 2 has no picture and takes no place.
  EXPECT_EQ(parts.calls,
            (std::vector<std::string>{"side", "entry 0 600 80", "entry 1 600 130",
                                      "entry 3 600 180", "entry 4 600 230", "entry 5 600 280",
                                      "light off", "music theme 1200 0"}));
  const auto fades = Fades();
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0]->duration, kTitleFadeFrames);
  // A fade-in leads to no further scene; the loading step's fades carry the code of the scene to
  // come.
  EXPECT_EQ(fades[0]->sceneValue, kNoScene);
  EXPECT_TRUE(root.task.IsLocked("sheet"));
}

TEST_F(SceneSetupsTest, WithoutTitleMusicEveryChannelFadesOut) {
  Load("context {\n  discus = off\n}\n");
  scenes.EnterTitleScene();
  EXPECT_EQ(parts.calls.back(), "music off");
}

TEST_F(SceneSetupsTest, EveryOtherSceneFadesInOver10Frames) {
  Load("scenario s {\n  name = S\n}\n");
  for (std::int32_t code : {4, 6, 5, 1}) {
    SCOPED_TRACE(code);
    // Without this the previous scene's fade would still be listed and the count of one below
    // would fail.
    root.task.ClearTasks();
    root.task.ResetAll();
    root.task.SetOwner(&root);
    scenes.Enter(code);
    EXPECT_EQ(flow.playMode, code);
    const auto fades = Fades();
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]->duration, kSceneFadeFrames);
    EXPECT_EQ(fades[0]->sceneValue, kNoScene);
  }
}

TEST_F(SceneSetupsTest, SelectionEntersTheDiscsOnlyWhenThereAreAny) {
  Load("context {\n  discus = on\n}\n");
  // The script switches the discs on, yet with a count of 0 the set-up must not enter them.
  flow.discCount = 0;
  scenes.EnterSelectScene();
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"side", "light off"}));
  flow.discCount = 2;
  flow.discArea = {0, 0, 1500, 1200};
  root.task.ClearTasks();
  scenes.EnterSelectScene();
  // The calls of the first entry are still in the list, so only its end is compared: the discs
  // come just before the light layer goes off.
  EXPECT_EQ(parts.calls.back(), "light off");
  EXPECT_EQ(parts.calls[parts.calls.size() - 2], "discs");
  // Without "select_back" the plane's bottom comes up by 300; the view
  // scrolls over it.
  EXPECT_EQ(flow.sceneArea, (IntRect{0, 0, 1500, 900}));
  EXPECT_EQ(flow.fieldRect, flow.sceneArea);
}

// One row of the loading step: the target's name and marker, the failure to raise, and the calls
// and next scene expected. An Unset marker makes the name a scenario to begin, a marker of 24 goes
// with a save file to load, and an empty name starts neither and goes on to the map.
struct LoadingCase {
  const char* name;
  std::string file;
  std::int32_t marker;
  std::string failure;
  std::vector<std::string> calls;
  std::int32_t scene;
};

TEST_F(SceneSetupsTest, TheLoadingStepLeadsToTheOpeningTheMapOrTheTitle) {
  const LoadingCase cases[] = {
      {"new game", "frontier", Unset, "", {"new frontier"}, 5},
      {"load", "save1.sav", 24, "", {"load save1.sav"}, 1},
      {"nothing named", "", Unset, "", {}, 1},
      {"failed new game", "frontier", Unset, "broken", {"new frontier", "error broken"}, 0},
      {"failed load", "bad.sav", 24, "damaged", {"load bad.sav", "error damaged"}, 0},
  };
  Load("scenario frontier {\n  name = F\n}\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root.task.ClearTasks();
    root.task.ResetAll();
    root.task.SetOwner(&root);
    parts.calls.clear();
    parts.failure = c.failure;
    // The target is set again for each row, as the failure is, so that nothing carries over from
    // the row before.
    flow.SetLoadTarget(c.file, c.marker);
    scenes.RunLoadingStep();
    EXPECT_EQ(parts.calls, c.calls);
    const auto fades = Fades();
    ASSERT_EQ(fades.size(), 1u);
    // Scene 5 is the opening, 1 the map and 0 the title, to which both failures return after their
    // message is shown.
    EXPECT_EQ(fades[0]->sceneValue, c.scene);
    EXPECT_EQ(fades[0]->duration, 10);
  }
}

TEST_F(SceneSetupsTest, TheLoadingStepWaitsForTheLocksAndWorksOnce) {
  Load("scenario frontier {\n  name = F\n}\n");
  // Entering the loading scene starts its fade-in, and entering alone loads nothing, as the empty
  // call list below shows.
  scenes.EnterLoadScene();
  flow.SetLoadTarget("frontier", Unset);
  // The fade-in holds "sheet".
  scenes.RunLoadingStep();
  EXPECT_TRUE(parts.calls.empty());
  root.task.ClearTasks();
  root.task.ResetAll();
  root.task.SetOwner(&root);
  // With the lock gone this call starts the game and its own fade-out, whose lock makes the
  // repeated call do nothing. The game is therefore started once.
  scenes.RunLoadingStep();
  scenes.RunLoadingStep();  // the fade-out holds the lock again
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"new frontier"}));
}

TEST_F(SceneSetupsTest, TheOpeningAsksForAPowerAndCentresTheScenariosPoint) {
  Load(R"(
scenario s {
  name = S
  locate_x = 1000
  locate_y = 700
})");
  scenes.EnterBeginScene();
  EXPECT_EQ(flow.playMode, 5);
  // The view is placed by its top left corner, half of the 800 by 600 screen before the point:
  // 1000 - 400 = 600 and 700 - 300 = 400. The notice comes before the powers list.
  EXPECT_EQ(parts.calls, (std::vector<std::string>{
                             "side", "light off", "light+", "input",
                             "notice " + Sjis("プレイヤーの勢力を選択してください") + " 100   ",
                             "powers", "jump 600 400"}));
}

TEST_F(SceneSetupsTest, TheOpeningsOwnTextIsShownWithValue500) {
  Load(R"(
scenario s {
  name = S
  begin_text = Choose
})");
  scenes.EnterBeginScene();
  // The notice is the fifth call, after side, light off, light+ and input. The scenario's text
  // replaces the default question, and the value rises from 100 to 500.
  EXPECT_EQ(parts.calls[4], "notice Choose 500   ");
}

TEST_F(SceneSetupsTest, TheMapRunsTheWorldEventAtOnceAndShowsTheQueuedResults) {
  Load(R"(
scenario s {
  name = S
  locate_x = 400
  locate_y = 300
  world = w
}
event w {
  addv(trace, world)
})");
  // The fields are text, value, sound, face and answer. The value is held as text and reaches the
  // notice as the number 70.
  flow.worldMessages.push_back({"Won", "70", "fanfare", "hero", "answer"});
  flow.capturedSpots = {"keep"};
  flow.defendedSpots = {"gate"};
  // This point wins over the scenario's locate_x and locate_y: 2000 - 400 = 1600 and 1500 - 300 =
  // 1200 give the jump.
  flow.viewPoints.push_back({2000, 1500});
  SpotData origin;
  // The list holds a plain pointer, so origin has to live until the set-up has emptied it.
  flow.pendingReinforcementOrigins.push_back(&origin);
  scenes.EnterWorldScene();
  EXPECT_EQ(flow.playMode, 1);
  EXPECT_TRUE(OnTaskList(&parts.turn));
  // The event's addv has already filled the list when EnterWorldScene returns, so the event ran
  // inside the set-up and not on a later frame.
  EXPECT_EQ(flow.locals.GetList("trace"), (std::vector<std::string>{"world"}));
  EXPECT_FALSE(flow.worldEntry);
  EXPECT_EQ(parts.calls,
            (std::vector<std::string>{"side", "input", "notice Won 70 fanfare hero answer",
                                      "fire keep attacker", "fire gate defender",
                                      // The last battle's point, not the scenario's.
                                      "jump 1600 1200", "light", "world music"}));
  // The queues are emptied once shown; otherwise the next entry to the map would repeat the same
  // notices and fires.
  EXPECT_TRUE(flow.worldMessages.empty());
  EXPECT_TRUE(flow.capturedSpots.empty());
  EXPECT_TRUE(flow.viewPoints.empty());
  EXPECT_TRUE(flow.pendingReinforcementOrigins.empty());
  const auto fades = Fades();
  ASSERT_EQ(fades.size(), 1u);
  EXPECT_EQ(fades[0]->duration, 10);
}

TEST_F(SceneSetupsTest, WithoutBattlePointsTheMapOpensOnTheScenariosPoint) {
  Load(R"(
scenario s {
  name = S
  locate_x = 400
  locate_y = 300
})");
  scenes.EnterWorldScene();
  // The point (400, 300) is the middle of the first screen, so the view's corner comes to 0, 0.
  EXPECT_NE(std::find(parts.calls.begin(), parts.calls.end(), "jump 0 0"), parts.calls.end());
}

TEST_F(SceneSetupsTest, CodesWithoutASetUpSetUpNothing) {
  Load("scenario s {\n  name = S\n}\n");
  // A mode that differs from the codes tried, so that finding it unchanged shows that Enter did
  // not store the code either.
  flow.playMode = 4;
  for (std::int32_t code : {3, 7, -1}) scenes.Enter(code);
  EXPECT_EQ(flow.playMode, 4);
  EXPECT_TRUE(parts.calls.empty());
  EXPECT_TRUE(Fades().empty());
}

}  // namespace
