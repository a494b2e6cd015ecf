// The game-flow object: its first set-up, the per-frame step of each play
// mode, and what the end of a scene clears and keeps.

#include <functional>

#include <gtest/gtest.h>

#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapQueries.h"
#include "event/services/RecordQueries.h"
#include "event/services/ScreenServices.h"
#include "event/services/TurnQueries.h"
#include "flow/FlowParts.h"
#include "flow/GameEvent.h"
#include "flow/WorldFlowLinks.h"
#include "flow/turn/GameCtrl.h"
#include "flow/war/BattleFight.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "ui/sheet/SheetFlow.h"
#include "ui/text/NameRefs.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/rules/RuleLinks.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The smallest concrete root: Run returns 0 at once and ClearScene does nothing, so no loop drives
// the flow. Tests call flow.Act() themselves, once for each frame, and use the root for its task
// list and frame rate.
class TestRoot : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

// Writes the name of most calls into one ordered list, so a test can compare a whole sequence,
// order included. SetUpTitleMenu is kept in menuNames and menuHelps instead and never shows up in
// calls. The two queries answer from plain fields that a test sets beforehand.
class RecordingParts : public FlowParts {
 public:
  void SetUpTitleMenu(const std::array<std::string, 6>& names,
                      const std::array<std::string, 6>& helps) override {
    menuNames = names;
    menuHelps = helps;
  }
  // The word recorded tells which list was asked for, and the 3 returned is the value that Init
  // must store in flow.discCount.
  std::int32_t BuildScenarioDiscs(bool secondList) override {
    calls.push_back(secondList ? "discs2" : "discs");
    return 3;
  }
  void InitBattleGraphics() override { calls.push_back("graphics"); }
  void CreateSides() override {
    calls.push_back("sides");
    if (onCreateSides) onCreateSides();
  }
  // Runs inside CreateSides, which is in the middle of Init, so a test can change the flow while
  // its set-up is still under way.
  std::function<void()> onCreateSides;
  void ReleaseUnits() override { calls.push_back("release"); }
  void ClearBattleParts() override { calls.push_back("clear"); }
  void LoadingStep() override { calls.push_back("loading"); }
  void AfterLoad() override { calls.push_back("after load"); }
  void EnterScene(std::int32_t code) override { calls.push_back("scene " + std::to_string(code)); }
  bool IsPauseRequested() const override { return pauseRequested; }
  std::int32_t ChosenBattleSpeed() const override { return battleSpeed; }
  void OpenPauseWindow() override { calls.push_back("open pause"); }
  void ClosePauseWindows() override { calls.push_back("close pause"); }
  void CloseStrategyWindows() override { calls.push_back("close strategy"); }
  bool pauseRequested = false;
  std::int32_t battleSpeed = 0;
  std::array<std::string, 6> menuNames, menuHelps;
  std::vector<std::string> calls;
};

// A fight whose defending side is beaten once told so.
class BeatenDefence : public BattleFight {
 public:
  // Only side 2 can lose here, so a test must also make side 2 the defending side in the flow.
  bool IsDefeated(std::int32_t side) const override { return beaten && side == 2; }
  bool beaten = false;
};

// A strategy-map object that is shown or hidden.
class Icon : public SpotElm {
 public:
  explicit Icon(std::string name) { id = std::move(name); }
  Kind GetKind() const override { return Kind::Territory; }
  // The argument is ignored: Show(false) shows the icon too, and only Hide hides it.
  void Show(bool) override { shown = true; }
  void Hide() override { shown = false; }
  void Load(std::istream&, GameWindow*, bool) override {}
  void Save(std::ostream&) const override {}
};

// Every spot is one road from each of the listed ones.
class Roads : public MapQueries {
 public:
  // Returns near whatever was asked, and logs the question as start, "power" or "any", mode and
  // hops. A search from castle without a power, with mode 2 and one hop, becomes "castle any 2 1".
  std::vector<SpotData*> SpotsWithinHops(const SpotData& start, const PowerData* power,
                                         std::int32_t mode, std::int32_t hops) const override {
    asked.push_back(start.id + (power ? " power " : " any ") + std::to_string(mode) + " " +
                    std::to_string(hops));
    return near;
  }
  std::vector<SpotData*> ReachableSpots(const SpotData& start, bool employment,
                                        bool firstStepZone) const override {
    // Both flags are written as 1 or 0 with no space between them, so employment true and
    // firstStepZone false give "castle reach 10".
    asked.push_back(start.id + " reach " + std::to_string(employment) +
                    std::to_string(firstStepZone));
    return near;
  }
  std::vector<SpotData*> near;
  // Mutable because the searches are const and still have to log.
  mutable std::vector<std::string> asked;
};

// A turn whose phase and dominant power are set by the test, and which counts how often its halt
// is cleared.
class HaltingTurn : public TurnQueries {
 public:
  void ClearHalt() override { ++clears; }
  std::int32_t Phase() const override { return phase; }
  PowerData* DominantPower() const override { return dominant; }
  int clears = 0;
  std::int32_t phase = 0;
  PowerData* dominant = nullptr;
};

// Joins each opened dialog into one string with bars, so an empty reply key shows as two bars in a
// row: "paused||1|200" is the text, no key, kind 1 and value 200.
class Dialogs : public ScreenServices {
 public:
  bool IsDialogPending() const override { return pending; }
  void OpenDialog(const std::string& text, const std::string& replyKey, std::int32_t kind,
                  std::int32_t value) override {
    opened.push_back(text + "|" + replyKey + "|" + std::to_string(kind) + "|" +
                     std::to_string(value));
  }
  bool pending = false;
  std::vector<std::string> opened;
};

// The flow is declared last and therefore destroyed first, while the root, data and parts it was
// given still exist. Init is left to each test, because many of them must load a script or install
// services before it.
class GameEventTest : public ::testing::Test {
 protected:
  // The parts must be in place before any Init, which calls them. The options are reset here and
  // again in TearDown, so a change made by one test does not reach the next.
  void SetUp() override {
    ResetOptions();
    flow.SetFlowParts(&parts);
  }
  void TearDown() override {
    // What the flow started (an event battle's fade) ends with the scene.
    root.task.ClearTasks();
    // The services a test installs are often locals of its body and are already destroyed at this
    // point, while the flow lives on. The pointers are taken away before anything can use them
    // again.
    flow.SetFlowParts(nullptr);
    flow.SetBattleQueries(nullptr);
    flow.SetMapQueries(nullptr);
    flow.SetTurnQueries(nullptr);
    flow.SetScreenServices(nullptr);
    ResetOptions();
  }
  // Converts the script to code page 932 before parsing it. An ASSERT in a helper leaves only the
  // helper: after a parse error the test is marked as failed, but its body still goes on.
  void Load(const std::string& utf8) {
    ScriptFileReader reader(data.Database());
    reader.BeginPass(false);
    ASSERT_FALSE(reader.ParseText(platform::Utf8ToCp932(utf8), "test.dat").has_value());
  }
  // The number of "tick" commands the stepper has run.
  std::int32_t Ticks() { return data.GetVar("ticks").number; }

  TestRoot root;
  GameData data;
  RecordingParts parts;
  GameEvent flow;
};

TEST_F(GameEventTest, InitSetsUpTheFlowInItsOrder) {
  Load(R"(
context {
  discus = on
  mode_easy_text = Gentle
  mode_luna_text = Cruel
  scenario_select2 = a, b
})");
  // Mode and scene start with values other than 0, so the zeros checked below can only come from
  // Init.
  flow.playMode = 4;
  flow.sceneCode = 2;
  flow.Init(&root, nullptr, &data);
  // The context names a scenario_select2 list, which is why the disc call is the one for the
  // second list. The whole vector is compared, so a swapped or additional step fails as well.
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"discs2", "graphics", "sides"}));
  EXPECT_EQ(flow.discCount, 3);
  EXPECT_EQ(parts.menuNames,
            (std::array<std::string, 6>{"easy", "normal", "hard", "luna", "continue", "tool"}));
  // The help texts stand at the position of their menu entry: easy is entry 0 and luna entry 3.
  // Entries without a text in the context get an empty string, not a default.
  EXPECT_EQ(parts.menuHelps, (std::array<std::string, 6>{"Gentle", "", "", "Cruel", "", ""}));
  EXPECT_EQ(flow.playMode, 0);
  EXPECT_EQ(flow.sceneCode, 0);
  // The sizes of the two command tables are pinned. Adding or removing a command changes these
  // numbers, and this check has to change with it.
  EXPECT_EQ(flow.commands.flow.size(), 85u);
  EXPECT_EQ(flow.commands.battleOpening.size(), 5u);
  // Expressions are evaluated through a global runtime, which Init points at this flow's own
  // evaluator.
  EXPECT_EQ(GetExpresRuntime(), &flow.Evaluator());
}

TEST_F(GameEventTest, TheHumanSidesScreenStaysTheRuntimesScreen) {
  ScreenServices sideScreen;
  // The screen is installed from within Init, at the step that creates the sides. Init must notice
  // it and not put its own window screen over it.
  parts.onCreateSides = [&] { flow.SetScreenServices(&sideScreen); };
  flow.Init(&root, nullptr, &data);
  EXPECT_EQ(&flow.Screen(), &sideScreen);
  parts.onCreateSides = nullptr;
  // Takes the first screen away again, so the second Init finds none installed and has to fall
  // back to windowScreen.
  flow.SetScreenServices(nullptr);
  flow.Init(&root, nullptr, &data);
  EXPECT_EQ(&flow.Screen(), &flow.windowScreen);
}

TEST_F(GameEventTest, DiscsAreBuiltOnlyWhenTheSettingIsExactlyOn) {
  // "On" is in the list because the comparison is case-sensitive: only the lower-case "on" builds
  // discs.
  for (const char* value : {"On", "off", "yes"}) {
    SCOPED_TRACE(value);
    // Each value gets its own game data, so a setting parsed in one round cannot carry over to the
    // next.
    GameData fresh;
    ScriptFileReader reader(fresh.Database());
    reader.BeginPass(false);
    ASSERT_FALSE(
        reader.ParseText(std::string("context {\n  discus = ") + value + "\n}\n", "t.dat"));
    // The same parts serve every round, so the calls of the round before are dropped first.
    parts.calls.clear();
    flow.Init(&root, nullptr, &fresh);
    EXPECT_EQ(parts.calls, (std::vector<std::string>{"graphics", "sides"}));
    EXPECT_EQ(flow.discCount, 0);
  }
}

TEST_F(GameEventTest, ActStepsTheFlowOfThePlayMode) {
  // Each next() ends the stepper's work for the frame, so a single Act adds exactly 1 to ticks,
  // and the count tells how many times the stepper ran.
  Load("event tick { add(ticks, 1) next() add(ticks, 1) next() add(ticks, 1) next() }");
  flow.Init(&root, nullptr, &data);
  for (std::int32_t mode : {0, 4, 5}) {
    flow.StartEvent("tick", nullptr, nullptr, false);
    flow.playMode = mode;
    // The running event's own mode is made equal to the play mode, so the zero ticks do not come
    // from a difference between the two.
    flow.stack.eventMode[0] = mode;
    flow.Act();
    EXPECT_EQ(Ticks(), 0) << mode;
    // Empties the stack, so that the next mode starts with a fresh "tick" event and not on top of
    // the last one.
    flow.ResetEventStack();
  }
  flow.playMode = 6;
  flow.Act();
  // Mode 6 does its work in the loading step of the parts, and no event is on the stack at this
  // point.
  EXPECT_EQ(parts.calls.back(), "loading");

  flow.playMode = 1;
  flow.StartEvent("tick", nullptr, nullptr, false);
  flow.Act();
  // In mode 1 the event advances one next() per frame: 1 after the first Act and 2 after the
  // second.
  EXPECT_EQ(Ticks(), 1);
  flow.Act();
  EXPECT_EQ(Ticks(), 2);
}

TEST_F(GameEventTest, InABattleTheStepperRunsOnlyWhileNoBattleRuns) {
  Load("event tick { add(ticks, 1) next() add(ticks, 1) next() add(ticks, 1) next() }");
  flow.Init(&root, nullptr, &data);
  BeatenDefence fight;
  flow.SetFight(&fight);
  Dialogs dialogs;
  flow.SetScreenServices(&dialogs);
  flow.playMode = 2;
  flow.StartEvent("tick", nullptr, nullptr, false);
  flow.Act();  // no battle: the stepper runs
  EXPECT_EQ(Ticks(), 1);

  // A war at a spot; the referee looks every 10 frames.
  SpotData spot;
  spot.gameData = &data;
  flow.battleSpot = &spot;
  flow.armies.Add(&spot);
  // Side 2 is the one that BeatenDefence can report as defeated.
  flow.defendingSide = 2;
  flow.attackingSide = 1;
  flow.battleRunning = true;
  for (int frame = 1; frame <= 12; ++frame) flow.Act();  // the battle goes on: no stepper
  EXPECT_TRUE(flow.battleRunning);
  EXPECT_EQ(Ticks(), 1);
  // The defeat comes after frame 12, so the look at frame 10 has already found nothing. The next
  // look is at frame 20, and frames 13 to 19 must leave the battle running.
  fight.beaten = true;
  for (int frame = 13; frame < 20; ++frame) flow.Act();
  EXPECT_TRUE(flow.battleRunning);
  flow.Act();  // the 20th frame ends the battle: the stepper runs in the same frame
  EXPECT_FALSE(flow.battleRunning);
  EXPECT_EQ(Ticks(), 2);
  // The defender's victory is told (kind 1, value 50, no reply key).
  EXPECT_TRUE(dialogs.opened.back().ends_with("||1|50")) << dialogs.opened.back();
  flow.Act();
  EXPECT_EQ(Ticks(), 3);
  // The fight is a local of this test and TearDown does not detach it, so the flow has to let go
  // of it here.
  flow.SetFight(nullptr);
}

TEST_F(GameEventTest, ResetClearsTheBattleButKeepsTheWorldAndTheEvents) {
  Load("event e { next() }");
  flow.Init(&root, nullptr, &data);
  // A rate other than 25, so that the return to 25 in Reset can be seen.
  root.task.SetFps(60);
  flow.StartEvent("e", nullptr, nullptr, false);
  // Set while the event is on the stack, so the check at the end shows that the event keeps its
  // local variables along with its place.
  flow.SetLocalVar("x", "kept");
  flow.worldMessages.push_back({"a", "b", "c", "d", "e"});
  flow.battleRunning = true;
  flow.openingCounter = 4;
  flow.battleEvents.push_back({flow.SharedEventBlock("e"), 0, 0});
  flow.battleConditions = flow.EventBlock("e");
  // Null entries are enough for these containers, since the test only asks whether they were
  // emptied.
  flow.unitsByName["u"] = nullptr;
  flow.unitsByDefinition.emplace("u", nullptr);
  flow.occupiedTiles.insert(7);
  flow.overlays["o"] = std::make_unique<FrontView>();
  // Drops the calls made by Init, so that only those of Reset are compared.
  parts.calls.clear();

  flow.Reset();
  EXPECT_EQ(root.task.FrameRate(), 25);
  EXPECT_FALSE(flow.battleRunning);
  EXPECT_EQ(flow.openingCounter, 0);
  EXPECT_TRUE(flow.battleEvents.empty());
  EXPECT_TRUE(flow.battleConditions.empty());
  EXPECT_TRUE(flow.unitsByName.empty());
  EXPECT_TRUE(flow.unitsByDefinition.empty());
  EXPECT_TRUE(flow.occupiedTiles.empty());
  EXPECT_TRUE(flow.overlays.empty());
  // The battle parts are cleared before the units are released, and the order is part of the
  // check.
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"clear", "release"}));
  // What follows must outlive the scene: a running event goes on in the next one with its locals,
  // and a queued world message still waits to be shown.
  EXPECT_EQ(flow.stack.Size(), 1u);
  EXPECT_EQ(flow.GetLocalText("x"), "kept");
  EXPECT_EQ(flow.worldMessages.size(), 1u);
}

TEST_F(GameEventTest, AnEventBattleClearsWhatTheLastBattleLeftOnTheMap) {
  Load("event fight {\n  map = bridge\n}\n");
  flow.Init(&root, nullptr, &data);
  flow.occupiedTiles.insert(3);
  // A null entry stands for an object left over from the last battle.
  flow.fieldObjects.push_back(nullptr);
  // An event that names a map becomes an event battle as soon as it starts. The leftovers are gone
  // right after this call, without any Act.
  flow.StartEvent("fight", nullptr, nullptr, false);
  EXPECT_TRUE(flow.eventBattle);
  EXPECT_TRUE(flow.occupiedTiles.empty());
  EXPECT_TRUE(flow.fieldObjects.empty());
}

TEST_F(GameEventTest, InitAnswersTheRecordQueriesFromTheWorldRecords) {
  Load(R"(
unit lisette {
  talent = on
}
spot castle {
  gain = 30
  member = lisette
}
power altea {
  master = lisette
  member = castle
  money = 300
})");
  // The script is parsed first, then the tables are set up, and only then are records asked for by
  // name.
  data.InitRecordTables();
  SpotData* castle = data.GetOrCreateSpot("castle");
  PowerData* altea = data.GetOrCreatePower("altea");
  UnitData* lisette = data.FindUnit("lisette");
  ASSERT_NE(lisette, nullptr);
  // The records exist already, but the queries answer null until Init ties them to the game data.
  EXPECT_EQ(flow.Records().OwnerOf(*castle), nullptr);  // nothing there before the set-up
  flow.Init(&root, nullptr, &data);
  const RecordQueries& records = flow.Records();
  // The answers follow the script: castle is a member of altea, whose master is lisette, so owner,
  // master and power lead to each other, and the one territory and the 300 of money are read from
  // the record.
  EXPECT_EQ(records.OwnerOf(*castle), altea);
  EXPECT_EQ(records.MasterOf(*altea), lisette);
  EXPECT_EQ(records.PowerOf(*lisette), altea);
  EXPECT_EQ(records.SpotCount(*altea), 1);
  EXPECT_EQ(records.Money(*altea), 300);
  EXPECT_TRUE(records.IsMaster(*lisette));
}

TEST_F(GameEventTest, InitLinksTheWorldRecordsToTheFlow) {
  Load("spot castle {\n}\nspot fort {\n}\npower altea {\n  member = castle\n}\n");
  data.InitRecordTables();
  SpotData* fort = data.GetOrCreateSpot("fort");
  data.GetOrCreateSpot("castle");
  PowerData* altea = data.GetOrCreatePower("altea");
  Roads roads;
  roads.near = {fort};
  HaltingTurn turn;
  // Services installed before Init stay in force after it, as the search logged by Roads further
  // down shows.
  flow.SetMapQueries(&roads);
  flow.SetTurnQueries(&turn);
  flow.Init(&root, nullptr, &data);
  WorldLinks* links = GetWorldLinks();
  ASSERT_NE(links, nullptr);

  // Changed after Init, so the links must read the flow's current mode and not a copy from the
  // set-up.
  flow.playMode = 5;
  EXPECT_EQ(links->PlayMode(), 5);

  // A territory is shown while its map object is.
  flow.mapObjects["castle"] = std::make_unique<Icon>("castle");
  // The object exists but has not been shown, so the power has no visible territory yet.
  EXPECT_FALSE(altea->HasVisibleSpot());
  flow.mapObjects["castle"]->Show(false);
  EXPECT_TRUE(links->IsSpotShown("castle"));
  // A spot without any map object counts as not shown.
  EXPECT_FALSE(links->IsSpotShown("fort"));
  EXPECT_TRUE(altea->HasVisibleSpot());

  EXPECT_EQ(links->NeighbourSpots("castle"), std::vector<std::string>{"fort"});
  // Neighbours are asked for as a search of one hop, in mode 2 and not limited to a power.
  EXPECT_EQ(roads.asked, std::vector<std::string>{"castle any 2 1"});
  EXPECT_TRUE(links->NeighbourSpots("nowhere").empty());

  // Giving up the player reaches the turn through the world links and clears its halt once.
  data.ReleasePlayer(false);
  EXPECT_EQ(turn.clears, 1);
}

// Links that the strategy map installs over the flow's own.
class MarkedMap : public WorldLinks {
 public:
  std::int32_t PlayMode() const override { return 1; }
  bool IsSpotShown(const std::string&) const override { return true; }
  IntRect SpotIconRect(const std::string&) const override { return {}; }
  void ShowSpotMark(const std::string&, std::int32_t) override {}
  void ShowSpotColour(const std::string&, bool, std::uint32_t) override {}
  // The one call this double counts; the others answer with fixed values.
  void ClearSpotMarks() override { ++clears; }
  std::vector<std::string> NeighbourSpots(const std::string&) const override { return {}; }
  void ClearTurnHalt() override {}
  int clears = 0;
};

TEST_F(GameEventTest, ClosingTheStrategyWindowsClearsTheInstalledMapsMarks) {
  flow.Init(&root, nullptr, &data);
  MarkedMap map;
  // Must come after Init, which installs the flow's own links and would replace these.
  SetWorldLinks(&map);
  flow.CloseStrategyWindows();
  EXPECT_EQ(map.clears, 1);
  // The global pointer must not outlive the local map.
  SetWorldLinks(nullptr);
}

TEST_F(GameEventTest, TheLinksGoWithTheFlowObject) {
  {
    // A flow in an inner block, so that its destructor runs in the middle of the test and the
    // global links can be checked afterwards.
    GameEvent other;
    other.Init(&root, nullptr, &data);
    EXPECT_NE(GetWorldLinks(), nullptr);
    EXPECT_NE(GetRuleLinks(), nullptr);
    EXPECT_EQ(CurrentSheetFlow(), &other);
    // A value that must not be found any more once this object has gone.
    other.SetLocalVar("who", "someone");
  }
  EXPECT_EQ(GetWorldLinks(), nullptr);
  EXPECT_EQ(GetRuleLinks(), nullptr);
  EXPECT_EQ(CurrentSheetFlow(), nullptr);
  // The name references no longer read the object that went.
  std::string text = "&who&";
  ExpandNameRefs(text, data);
  // With no flow to give a local, the reference falls back to the script variable "who", which is
  // not set and reads as 0, not as "someone".
  EXPECT_EQ(text, "0");
}

TEST_F(GameEventTest, TheSceneLoopSetsUpOnlyTheScenesThatHaveASetUp) {
  flow.Init(&root, nullptr, &data);
  // Seen through the interface of the main loop, as in the two tests of the pause and scene hooks.
  SceneFlow& loop = flow;
  parts.calls.clear();
  // Runs past both ends of the codes: 3, 7 and -1 have no set-up and must leave no call behind.
  for (std::int32_t code : {0, 1, 2, 3, 4, 5, 6, 7, -1}) loop.EnterScene(code);
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"scene 0", "scene 1", "scene 2", "scene 4",
                                                   "scene 5", "scene 6"}));

  // The end of a scene is the game flow's reset.
  flow.battleRunning = true;
  flow.overlays["fog"] = nullptr;
  flow.mapObjects["castle"] = std::make_unique<Icon>("castle");
  loop.ResetSceneState();
  EXPECT_FALSE(loop.IsBattleRunning());
  EXPECT_TRUE(flow.overlays.empty());
  // The map objects stay while the overlays go: the strategy map keeps its objects from scene to
  // scene.
  EXPECT_EQ(flow.mapObjects.size(), 1u);
}

TEST_F(GameEventTest, ThePauseHooksReachTheSidesTheWindowsAndTheDialogs) {
  Load("power altea {\n}\n");
  data.InitRecordTables();
  Dialogs dialogs;
  flow.Init(&root, nullptr, &data);
  // After Init, which installs the real windows' screen.
  flow.SetScreenServices(&dialogs);
  SceneFlow& loop = flow;
  EXPECT_FALSE(loop.IsPauseRequestedByPlayer());
  EXPECT_EQ(loop.GetChosenBattleSpeed(), 0);
  parts.pauseRequested = true;
  parts.battleSpeed = 100;
  EXPECT_TRUE(loop.IsPauseRequestedByPlayer());
  EXPECT_EQ(loop.GetChosenBattleSpeed(), 100);

  EXPECT_TRUE(loop.IsPlayerWatching());  // neither a power nor a hero
  // A player who leads a power is playing, no longer watching.
  data.SetPlayerPower(data.GetOrCreatePower("altea"));
  EXPECT_FALSE(loop.IsPlayerWatching());

  parts.calls.clear();
  loop.OpenPauseWindow();
  loop.ClosePauseWindows();
  loop.CloseStrategyWindows();
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"open pause", "close pause", "close strategy"}));
  // A notice goes out as a dialog of kind 1 without a reply key, with the number passed on as its
  // value.
  loop.QueueNotice("paused", 200);
  EXPECT_EQ(dialogs.opened, std::vector<std::string>{"paused||1|200"});
}

TEST_F(GameEventTest, TheSheetsSwitchTheSceneAndReadTheFlags) {
  Dialogs dialogs;
  flow.Init(&root, nullptr, &data);
  // After Init, which installs the real windows' screen.
  flow.SetScreenServices(&dialogs);
  // The sheets find the flow through a global, which is the flow object itself after Init.
  SheetFlow* sheets = CurrentSheetFlow();
  ASSERT_EQ(sheets, &flow);
  sheets->SetSceneCode(4);
  EXPECT_EQ(flow.GetSceneCode(), 4);  // what the main loop sets up next

  EXPECT_FALSE(sheets->IsMessageWaiting());
  sheets->SetMessageWaiting(true);
  // One flag serves both sides: the sheets set it and the flow reads it, then the flow clears it
  // and the sheets see that.
  EXPECT_TRUE(flow.messageWait);
  flow.messageWait = false;
  EXPECT_FALSE(sheets->IsMessageWaiting());

  EXPECT_FALSE(sheets->IsDialogPending());
  // The pending state is asked of the installed screen each time and not stored in the flow.
  dialogs.pending = true;
  EXPECT_TRUE(sheets->IsDialogPending());
}

TEST_F(GameEventTest, NameReferencesFindLocalsAndTheRecordsNames) {
  Load(R"(
unit lisette {
  name = Lisette
}
spot castle {
  name = AlteaCastle
}
power altea {
  name = Alteans
}
class knight {
  name = Knight
})");
  data.InitRecordTables();
  UnitData* lisette = data.CreateUnit("lisette", nullptr, false);
  ASSERT_NE(lisette, nullptr);
  data.GetOrCreateSpot("castle");
  data.GetOrCreatePower("altea");
  flow.Init(&root, nullptr, &data);
  // The local holds the id of the created record, and the expansion turns that id into the
  // record's name.
  flow.SetLocalVar("who", lisette->id);
  // The "+2" is left out of the lookup, so the name found is that of castle.
  flow.SetLocalVar("where", "castle+2");
  flow.SetLocalVar("side", "altea");
  flow.SetLocalVar("job", "knight");
  // A local that exists but has no values. It hides the script variable of the same name and
  // expands to 0.
  flow.locals.Replace("none", {});
  data.SetVar("count", 7, true);

  struct Case {
    const char* text;
    const char* expanded;
  };
  // A local is looked up first, then the script variable. A leading @ makes no difference: &@who&
  // and &who& both give Lisette.
  const Case cases[] = {{"&who&", "Lisette"},  {"&@who& at &where&", "Lisette at AlteaCastle"},
                        {"&side&", "Alteans"}, {"&job&", "Knight"},
                        {"&count&", "7"},  // no such local: the script variable
                        {"&none&", "0"}};  // a local without values names nothing
  for (const Case& c : cases) {
    std::string text = c.text;
    ExpandNameRefs(text, data);
    EXPECT_EQ(text, c.expanded) << c.text;
  }
}

TEST_F(GameEventTest, TheWorldRulesReachTheTurnAndTheRoadSearches) {
  Load("spot castle {\n}\nspot fort {\n}\npower altea {\n  member = castle, fort\n}\n");
  data.InitRecordTables();
  data.GetOrCreateSpot("castle");
  SpotData* fort = data.GetOrCreateSpot("fort");
  PowerData* altea = data.GetOrCreatePower("altea");
  flow.Init(&root, nullptr, &data);
  RuleLinks* links = GetRuleLinks();
  ASSERT_NE(links, nullptr);
  // The turn controller and the strategy map answer "nothing there" so far.
  EXPECT_EQ(CurrentTurnPhase(), 2);
  EXPECT_EQ(links->DominantPower(), nullptr);
  EXPECT_TRUE(links->SpotsWithinHops("castle", 3).empty());
  EXPECT_TRUE(links->EmploymentReach("castle").empty());
  EXPECT_EQ(links->ItemCategoryName(0), "");

  HaltingTurn turn;
  turn.phase = 1;
  turn.dominant = altea;
  Roads roads;
  roads.near = {fort};
  // Installed after Init and asked through the links taken before, so the links must look up the
  // services at each call.
  flow.SetTurnQueries(&turn);
  flow.SetMapQueries(&roads);
  EXPECT_EQ(CurrentTurnPhase(), 1);
  EXPECT_EQ(links->DominantPower(), altea);
  EXPECT_EQ(links->SpotsWithinHops("castle", 3), std::vector<std::string>{"fort"});
  EXPECT_EQ(links->EmploymentReach("castle"), std::vector<std::string>{"fort"});
  EXPECT_TRUE(links->EmploymentReach("nowhere").empty());
  // Two entries only: the searches made before Roads was installed are not in it, and the unknown
  // spot "nowhere" ends before any search starts.
  EXPECT_EQ(roads.asked, (std::vector<std::string>{"castle any 2 3", "castle reach 10"}));
}

// A lambda without captures cannot reach a local of the test, so the deleter reports through this
// variable.
bool retiredUnitFreed = false;

TEST_F(GameEventTest, TheEndOfASceneFreesTheRetiredRecords) {
  flow.Init(&root, nullptr, &data);
  // The variable outlives the test, so it is set back for repeated runs.
  retiredUnitFreed = false;
  data.RetireUnit(RecordPtr<UnitData>(new UnitData, [](UnitData* unit) {
    retiredUnitFreed = true;
    delete unit;
  }));
  // The end of a battle alone must not free retired records; only the end of the scene does, since
  // pointers to them may still be in use until then.
  flow.ClearBattle();
  EXPECT_FALSE(retiredUnitFreed);
  flow.Reset();
  EXPECT_TRUE(retiredUnitFreed);
}

TEST_F(GameEventTest, TheWarPowersKeepUnlessReplacedBeforeTheSceneEnds) {
  Load("power altea {\n}\npower gald {\n}\n");
  data.InitRecordTables();
  PowerData* altea = data.GetOrCreatePower("altea");
  PowerData* gald = data.GetOrCreatePower("gald");
  flow.Init(&root, nullptr, &data);
  flow.attackerPower = altea;
  flow.defenderPower = gald;
  flow.Reset();  // the battle scene set up next still reads them
  EXPECT_EQ(flow.attackerPower, altea);
  EXPECT_EQ(flow.defenderPower, gald);

  // A new record with the same id takes the place of each old one. The flow still points at the
  // old records, so Reset has to set both pointers to null.
  for (PowerData* replaced : {altea, gald}) {
    auto* replacement = new PowerData;
    replacement->Build(data, replaced->id);
    data.AddPower(replacement);
  }
  flow.Reset();
  EXPECT_EQ(flow.attackerPower, nullptr);
  EXPECT_EQ(flow.defenderPower, nullptr);
}

TEST_F(GameEventTest, TheLoadTargetIsStored) {
  EXPECT_EQ(flow.pendingLoad, Unset);
  // Only stores the request: this test never calls Init, and nothing is read from disk.
  flow.SetLoadTarget("save3.sav", 24);
  EXPECT_EQ(flow.pendingFile, "save3.sav");
  EXPECT_EQ(flow.pendingLoad, 24);
}

// A new game asks the world scene to make the map objects afresh; a load
// lets the flow's parts forget the world before.
TEST_F(GameEventTest, TheWorldsLinksRebuildTheMapAndForgetTheScreensOfALoad) {
  GameCtrl turns;
  WorldFlowLinks links(flow, turns);
  links.RequestMapRebuild();
  // The request just raises a flag; no map object is made during the call.
  EXPECT_TRUE(flow.mapObjectsMissing);
  links.AfterLoad();
  EXPECT_EQ(parts.calls, std::vector<std::string>{"after load"});
}

// The world's notices (the watched game's pause hint) are shown when the
// strategy map is entered next, with their sound, face and answer variable.
TEST_F(GameEventTest, TheWorldsNoticesJoinTheWorldMessages) {
  GameCtrl turns;
  WorldFlowLinks links(flow, turns);
  links.QueueWorldMessage({"hint", "decide2", "face", "@answer"}, 100);
  links.QueueWorldMessage({"second", "", "", ""}, -5);
  ASSERT_EQ(flow.worldMessages.size(), 2u);
  // The number goes in as text at index 1, between the message and its sound: hint, 100, decide2,
  // face, @answer.
  EXPECT_EQ(flow.worldMessages[0],
            (std::array<std::string, 5>{"hint", "100", "decide2", "face", "@answer"}));
  EXPECT_EQ(flow.worldMessages[1][0], "second");
  // A negative number is kept as it is, neither clamped nor dropped.
  EXPECT_EQ(flow.worldMessages[1][1], "-5");
}

}  // namespace
