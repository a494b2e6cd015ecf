// The game-flow object: its first set-up, the per-frame step of each play
// mode, and what the end of a scene clears and keeps.

#include <gtest/gtest.h>

#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "event/services/BattleQueries.h"
#include "event/services/MapQueries.h"
#include "event/services/RecordQueries.h"
#include "event/services/TurnQueries.h"
#include "flow/FlowParts.h"
#include "flow/GameEvent.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/ScriptFileReader.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

class TestRoot : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

class RecordingParts : public FlowParts {
 public:
  void SetUpTitleMenu(const std::array<std::string, 6>& names,
                      const std::array<std::string, 6>& helps) override {
    menuNames = names;
    menuHelps = helps;
  }
  std::int32_t BuildScenarioDiscs(bool secondList) override {
    calls.push_back(secondList ? "discs2" : "discs");
    return 3;
  }
  void InitBattleGraphics() override { calls.push_back("graphics"); }
  void CreateSides() override { calls.push_back("sides"); }
  void ReleaseUnits() override { calls.push_back("release"); }
  void ClearBattleParts() override { calls.push_back("clear"); }
  void LoadingStep() override { calls.push_back("loading"); }
  std::array<std::string, 6> menuNames, menuHelps;
  std::vector<std::string> calls;
};

// A battle that ends after a given number of steps.
class CountdownBattle : public BattleQueries {
 public:
  explicit CountdownBattle(GameEvent& flow) : flow_(flow) {}
  bool UpdateBattle() override {
    ++steps;
    if (--left <= 0) flow_.battleRunning = false;
    return flow_.battleRunning;
  }
  int left = 0;
  int steps = 0;

 private:
  GameEvent& flow_;
};

// A strategy-map object that is shown or hidden.
class Icon : public SpotElm {
 public:
  explicit Icon(std::string name) { id = std::move(name); }
  Kind GetKind() const override { return Kind::Territory; }
  void Show(bool) override { shown = true; }
  void Hide() override { shown = false; }
  void Load(std::istream&, GameWindow*, bool) override {}
  void Save(std::ostream&) const override {}
};

// Every spot is one road from each of the listed ones.
class Roads : public MapQueries {
 public:
  std::vector<SpotData*> SpotsWithinHops(const SpotData& start, const PowerData* power,
                                         std::int32_t mode, std::int32_t hops) const override {
    asked.push_back(start.id + (power ? " power " : " any ") + std::to_string(mode) + " " +
                    std::to_string(hops));
    return near;
  }
  std::vector<SpotData*> near;
  mutable std::vector<std::string> asked;
};

class HaltingTurn : public TurnQueries {
 public:
  void ClearHalt() override { ++clears; }
  int clears = 0;
};

class GameEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    flow.SetFlowParts(&parts);
  }
  void TearDown() override {
    flow.SetFlowParts(nullptr);
    flow.SetBattleQueries(nullptr);
    flow.SetMapQueries(nullptr);
    flow.SetTurnQueries(nullptr);
    ResetOptions();
  }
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
  flow.playMode = 4;
  flow.sceneCode = 2;
  flow.Init(&root, nullptr, &data);
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"discs2", "graphics", "sides"}));
  EXPECT_EQ(flow.discCount, 3);
  EXPECT_EQ(parts.menuNames,
            (std::array<std::string, 6>{"easy", "normal", "hard", "luna", "continue", "tool"}));
  EXPECT_EQ(parts.menuHelps, (std::array<std::string, 6>{"Gentle", "", "", "Cruel", "", ""}));
  EXPECT_EQ(flow.playMode, 0);
  EXPECT_EQ(flow.sceneCode, 0);
  EXPECT_EQ(flow.commands.flow.size(), 85u);
  EXPECT_EQ(flow.commands.battleOpening.size(), 5u);
  EXPECT_EQ(GetExpresRuntime(), &flow.Evaluator());
}

TEST_F(GameEventTest, DiscsAreBuiltOnlyWhenTheSettingIsExactlyOn) {
  for (const char* value : {"On", "off", "yes"}) {
    SCOPED_TRACE(value);
    GameData fresh;
    ScriptFileReader reader(fresh.Database());
    reader.BeginPass(false);
    ASSERT_FALSE(
        reader.ParseText(std::string("context {\n  discus = ") + value + "\n}\n", "t.dat"));
    parts.calls.clear();
    flow.Init(&root, nullptr, &fresh);
    EXPECT_EQ(parts.calls, (std::vector<std::string>{"graphics", "sides"}));
    EXPECT_EQ(flow.discCount, 0);
  }
}

TEST_F(GameEventTest, ActStepsTheFlowOfThePlayMode) {
  Load("event tick { add(ticks, 1) next() add(ticks, 1) next() add(ticks, 1) next() }");
  flow.Init(&root, nullptr, &data);
  for (std::int32_t mode : {0, 4, 5}) {
    flow.StartEvent("tick", nullptr, nullptr, false);
    flow.playMode = mode;
    flow.stack.eventMode[0] = mode;
    flow.Act();
    EXPECT_EQ(Ticks(), 0) << mode;
    flow.ResetEventStack();
  }
  flow.playMode = 6;
  flow.Act();
  EXPECT_EQ(parts.calls.back(), "loading");

  flow.playMode = 1;
  flow.StartEvent("tick", nullptr, nullptr, false);
  flow.Act();
  EXPECT_EQ(Ticks(), 1);
  flow.Act();
  EXPECT_EQ(Ticks(), 2);
}

TEST_F(GameEventTest, InABattleTheStepperRunsOnlyWhileNoBattleRuns) {
  Load("event tick { add(ticks, 1) next() add(ticks, 1) next() add(ticks, 1) next() }");
  flow.Init(&root, nullptr, &data);
  CountdownBattle battle(flow);
  flow.SetBattleQueries(&battle);
  flow.playMode = 2;
  flow.StartEvent("tick", nullptr, nullptr, false);
  flow.Act();  // no battle: the stepper runs
  EXPECT_EQ(Ticks(), 1);

  flow.battleRunning = true;
  battle.left = 2;
  flow.Act();  // the battle goes on: no stepper
  EXPECT_EQ(Ticks(), 1);
  flow.Act();  // the step ends the battle: the stepper runs in the same frame
  EXPECT_EQ(battle.steps, 2);
  EXPECT_EQ(Ticks(), 2);
  flow.Act();
  EXPECT_EQ(battle.steps, 2);
  EXPECT_EQ(Ticks(), 3);
}

TEST_F(GameEventTest, ResetClearsTheBattleButKeepsTheWorldAndTheEvents) {
  Load("event e { next() }");
  flow.Init(&root, nullptr, &data);
  root.task.SetFps(60);
  flow.StartEvent("e", nullptr, nullptr, false);
  flow.SetLocalVar("x", "kept");
  flow.worldMessages.push_back({"a", "b", "c", "d", "e"});
  flow.battleRunning = true;
  flow.openingCounter = 4;
  flow.battleEvents.push_back({flow.EventBlock("e"), 0});
  flow.battleConditions = flow.EventBlock("e");
  flow.unitsByName["u"] = nullptr;
  flow.unitsByDefinition.emplace("u", nullptr);
  flow.occupiedTiles.insert(7);
  flow.overlays["o"] = std::make_unique<FrontView>();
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
  EXPECT_EQ(parts.calls, (std::vector<std::string>{"clear", "release"}));
  EXPECT_EQ(flow.stack.Size(), 1u);
  EXPECT_EQ(flow.GetLocalText("x"), "kept");
  EXPECT_EQ(flow.worldMessages.size(), 1u);
}

TEST_F(GameEventTest, AnEventBattleClearsWhatTheLastBattleLeftOnTheMap) {
  Load("event fight {\n  map = bridge\n}\n");
  flow.Init(&root, nullptr, &data);
  flow.occupiedTiles.insert(3);
  flow.fieldObjects.push_back(nullptr);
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
  data.InitRecordTables();
  SpotData* castle = data.GetOrCreateSpot("castle");
  PowerData* altea = data.GetOrCreatePower("altea");
  UnitData* lisette = data.FindUnit("lisette");
  ASSERT_NE(lisette, nullptr);
  EXPECT_EQ(flow.Records().OwnerOf(*castle), nullptr);  // nothing there before the set-up
  flow.Init(&root, nullptr, &data);
  const RecordQueries& records = flow.Records();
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
  flow.SetMapQueries(&roads);
  flow.SetTurnQueries(&turn);
  flow.Init(&root, nullptr, &data);
  WorldLinks* links = GetWorldLinks();
  ASSERT_NE(links, nullptr);

  flow.playMode = 5;
  EXPECT_EQ(links->PlayMode(), 5);

  // A territory is shown while its map object is.
  flow.mapObjects["castle"] = std::make_unique<Icon>("castle");
  EXPECT_FALSE(altea->HasVisibleSpot());
  flow.mapObjects["castle"]->Show(false);
  EXPECT_TRUE(links->IsSpotShown("castle"));
  EXPECT_FALSE(links->IsSpotShown("fort"));
  EXPECT_TRUE(altea->HasVisibleSpot());

  EXPECT_EQ(links->NeighbourSpots("castle"), std::vector<std::string>{"fort"});
  EXPECT_EQ(roads.asked, std::vector<std::string>{"castle any 2 1"});
  EXPECT_TRUE(links->NeighbourSpots("nowhere").empty());

  data.ReleasePlayer(false);
  EXPECT_EQ(turn.clears, 1);
}

TEST_F(GameEventTest, TheLinksGoWithTheFlowObject) {
  {
    GameEvent other;
    other.Init(&root, nullptr, &data);
    EXPECT_NE(GetWorldLinks(), nullptr);
  }
  EXPECT_EQ(GetWorldLinks(), nullptr);
}

bool retiredUnitFreed = false;

TEST_F(GameEventTest, TheEndOfASceneFreesTheRetiredRecords) {
  flow.Init(&root, nullptr, &data);
  retiredUnitFreed = false;
  data.RetireUnit(RecordPtr<UnitData>(new UnitData, [](UnitData* unit) {
    retiredUnitFreed = true;
    delete unit;
  }));
  flow.ClearBattle();
  EXPECT_FALSE(retiredUnitFreed);
  flow.Reset();
  EXPECT_TRUE(retiredUnitFreed);
}

TEST_F(GameEventTest, TheLoadTargetIsStored) {
  EXPECT_EQ(flow.pendingLoad, Unset);
  flow.SetLoadTarget("save3.sav", 24);
  EXPECT_EQ(flow.pendingFile, "save3.sav");
  EXPECT_EQ(flow.pendingLoad, 24);
}

}  // namespace
