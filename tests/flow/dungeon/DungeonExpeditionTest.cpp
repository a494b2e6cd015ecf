// The dungeon expedition of the game flow: the floors' names, entering a
// floor, the floor's end test every tenth step, and the next floor, the
// last floor cleared or the way out.

#include <gtest/gtest.h>

#include "core/loop/GameMngBase.h"
#include "core/loop/Options.h"
#include "event/services/BattleQueries.h"
#include "event/services/ScreenServices.h"
#include "flow/GameEvent.h"
#include "flow/dungeon/DungeonBattleQueries.h"
#include "flow/dungeon/DungeonFloorName.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "script/tree/ScriptElement.h"
#include "script/vars/TurnSource.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// Runs GameEvent's dungeon expedition without graphics or a real battle: small fakes answer the
// flow's questions and record what it asks for. The fixture wires them into the flow, LoadCave
// supplies a dungeon and a hero, EnterDungeonFloor begins a floor, and Run steps the battle until
// the end test can fire. A test sets the outcome beforehand (goalReached, partyDefeated,
// remaining) and then reads the recorded dialogs, the built floors and the progress variable. Game
// text is CP932, so the fixture converts at both edges and the expectations stay in UTF-8.
class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

class Turn : public TurnSource {
 public:
  // EnteringAFloor expects this same 4 in the hero's actedTurn, which shows that the stamp comes
  // from the turn source.
  std::int32_t CurrentTurn() const override { return 4; }
};

// Writes each request as one line in said, so that a test compares order and arguments together.
class Screen : public ScreenServices {
 public:
  bool IsDialogPending() const override { return pending; }
  void StartFadeOut(std::int32_t scene, std::int32_t frames) override {
    said.push_back("fade " + std::to_string(scene) + " " + std::to_string(frames));
  }
  void OpenDialog(const std::string& text, const std::string& key, std::int32_t kind,
                  std::int32_t value) override {
    said.push_back("dialog " + key + "/" + std::to_string(kind) + "/" + std::to_string(value) +
                   " " + platform::Cp932ToUtf8(text));
  }
  // The face and the sound follow the value, so "dialog /1/500/hero/army" has an empty key, kind
  // 1, value 500, face hero and sound army. An empty face leaves two slashes in a row. The last
  // argument is not recorded.
  void OpenDialogEx(const std::string& text, const std::string& key, std::int32_t kind,
                    const std::string& face, std::int32_t value, const std::string& sound,
                    const std::string&) override {
    said.push_back("dialog " + key + "/" + std::to_string(kind) + "/" + std::to_string(value) +
                   "/" + face + "/" + sound + " " + platform::Cp932ToUtf8(text));
  }
  bool pending = false;
  std::vector<std::string> said;
};

class Battle : public BattleQueries {
 public:
  // Side 1 is the attacking side, which the party takes. A question about another side is answered
  // false whatever partyDefeated holds.
  bool IsSideDefeated(std::int32_t side) const override { return side == 1 && partyDefeated; }
  std::int32_t RemainingTime() const override { return remaining; }
  bool partyDefeated = false;
  std::int32_t remaining = 100;
};

class Floors : public DungeonFloors {
 public:
  // The index counts from 0. The three bytes only have to be recognisable, since EnteringAFloor
  // looks for them again in floorMap.
  std::vector<std::uint8_t> BuildFloor(const std::string& dungeon, std::int32_t index) override {
    built.push_back(dungeon + " " + std::to_string(index));
    return {1, 2, 3};
  }
  void RemoveFloorObjects() override { ++removed; }
  std::vector<std::string> built;
  std::int32_t removed = 0;
};

class DungeonExpeditionTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    SetCurrentGameData(&data_);
    data_.SetTurnSource(&turn_);
    data_.InitRecordTables();
    flow_.root = &root_;
    flow_.data = &data_;
    flow_.SetScreenServices(&screen_);
    flow_.SetBattleQueries(&battle_);
    flow_.dungeon.floors = &floors_;
  }
  void TearDown() override {
    // The screen and the battle are declared after the flow and so are destroyed before it; they
    // are detached while they still exist.
    flow_.SetScreenServices(nullptr);
    flow_.SetBattleQueries(nullptr);
    data_.Reset();
    SetCurrentGameData(nullptr);
    // EnteringAFloor leaves DebugMode on, and this keeps it from reaching the next test.
    ResetOptions();
  }
  void Load(const std::string& utf8) {
    ScriptFileReader reader(data_.Database());
    reader.BeginPass(false);
    // ParseText returns a value only when the text could not be read, so an empty result is the
    // success.
    ASSERT_FALSE(reader.ParseText(platform::Utf8ToCp932(utf8), "t.dat").has_value());
  }
  void LoadCave() {
    // With max = 3 the floor indexes run from 0 to 2, and clearing index 2 ends the expedition.
    Load(R"(
dungeon cave {
  name = 洞窟
  max = 3
}
class soldier {
}
unit hero {
  name = 勇者
  class = soldier
}
)");
    hero_ = data_.CreateUnit("hero", nullptr, false);
    data_.hero = hero_;
  }
  // The floor's battle runs for steps frames.
  void Run(std::int32_t steps) {
    // Set at each call, because a floor's end clears it. The count of steps is kept by the flow,
    // so Run(9) followed by Run(1) reaches the tenth step.
    flow_.battleRunning = true;
    for (std::int32_t i = 0; i < steps; ++i) flow_.UpdateDungeonBattle();
  }
  std::string Name(std::int32_t index) {
    return platform::Cp932ToUtf8(GetDungeonFloorName(data_, "d", index));
  }

  GameData data_;
  Turn turn_;
  Manager root_;
  GameEvent flow_;
  Screen screen_;
  Battle battle_;
  Floors floors_;
  UnitData* hero_ = nullptr;
};

// The number shown is the index plus 1 plus lv_adjust: index 0 with 9 gives 10. A name@N key
// replaces the whole name and is looked up by the floor's own number without lv_adjust, so index 1
// finds name@2 even when lv_adjust is 4.
TEST_F(DungeonExpeditionTest, FloorNames) {
  struct Case {
    const char* keys;
    std::int32_t index;
    const char* name;
  } cases[] = {
      {"", 0, "B 1 階"},
      {"lv_adjust = 9", 0, "B 10 階"},
      {"prefix = 地下\nsuffix = 層", 2, "地下 3 層"},
      {"name@2 = 竜の間\nlv_adjust = 4", 1, "竜の間"},
      {"name@2 = 竜の間", 0, "B 1 階"},
  };
  for (const Case& c : cases) {
    // Each case defines the dungeon "d" anew, so the previous definition has to go first.
    data_.Reset();
    Load(std::string("dungeon d {\n") + c.keys + "\n}\n");
    EXPECT_EQ(Name(c.index), c.name) << c.keys;
  }
}

TEST_F(DungeonExpeditionTest, EnteringAFloor) {
  LoadCave();
  // Leftovers of an earlier battle, set so that the checks below prove that entering a floor
  // clears them.
  flow_.battleMapName = "old";
  flow_.battleEventName = "old";
  flow_.dungeon.goalReached = true;
  flow_.EnterDungeonFloor("cave", 1);
  EXPECT_EQ(hero_->actedTurn, 4);
  EXPECT_EQ(floors_.built, std::vector<std::string>{"cave 1"});
  EXPECT_TRUE(flow_.dungeon.floorMapSet);
  EXPECT_EQ(flow_.dungeon.floorMap, (std::vector<std::uint8_t>{1, 2, 3}));
  // BuildFloor was given index 1, while the number told to the player counts from 1.
  EXPECT_EQ(flow_.dungeon.FloorNumber(), 2);
  EXPECT_EQ(flow_.dungeon.party, hero_->id);
  EXPECT_FALSE(flow_.dungeon.goalReached);
  EXPECT_EQ(flow_.battleMapName, "");
  EXPECT_EQ(flow_.battleEventName, "");
  // Both sides belong to the neutral power, so only the side numbers tell the attacker from the
  // defender.
  EXPECT_EQ(flow_.defenderPower, data_.neutralPower.get());
  EXPECT_EQ(flow_.attackerPower, data_.neutralPower.get());
  EXPECT_EQ(flow_.defendingSide, 2);
  EXPECT_EQ(flow_.attackingSide, 1);
  // The party is the one army, from the blank territory, and the player
  // attacks with it.
  ASSERT_EQ(flow_.armies.Size(), 1u);
  EXPECT_EQ(flow_.armies.begin()->source, flow_.battleSpot);
  EXPECT_EQ(flow_.armies.begin()->leaders, std::vector<UnitData*>{hero_});
  ASSERT_NE(flow_.battleSpot, nullptr);
  EXPECT_TRUE(flow_.battleSpot->id.empty());
  EXPECT_TRUE(flow_.playerAttacks);
  EXPECT_FALSE(flow_.playerDefends);
  EXPECT_TRUE(flow_.reinforcements.Empty());
  EXPECT_EQ(screen_.said, std::vector<std::string>{"fade 2 10"});
  // The battle queries of the flow tell the dungeon and its floor.
  const DungeonBattleQueries queries(flow_.dungeon);
  EXPECT_TRUE(queries.IsDungeonRunning());
  EXPECT_EQ(queries.DungeonName(), "cave");
  EXPECT_EQ(queries.DungeonFloor(), 2);

  // In debug mode the hero does not spend its turn.
  hero_->actedTurn = -1;
  // The first entry stamped 4 and the line above put -1 back, so an unchanged -1 shows that this
  // entry wrote nothing.
  DebugMode = true;
  flow_.EnterDungeonFloor("cave", 0);
  EXPECT_EQ(hero_->actedTurn, -1);
}

TEST_F(DungeonExpeditionTest, TheEndTestWaitsForDialogsAndRunsEveryTenthStep) {
  LoadCave();
  flow_.EnterDungeonFloor("cave", 0);
  screen_.said.clear();
  flow_.dungeon.goalReached = true;
  // Nine steps are counted here. The two held runs of five add none, so the single step at the end
  // is the tenth and the first to test the goal.
  Run(9);
  EXPECT_TRUE(screen_.said.empty());
  screen_.pending = true;
  Run(5);  // held: no step counted
  screen_.pending = false;
  flow_.messageWait = true;
  Run(5);
  flow_.messageWait = false;
  EXPECT_TRUE(screen_.said.empty());
  Run(1);
  ASSERT_FALSE(screen_.said.empty());
  EXPECT_EQ(screen_.said[0], "dialog /1/100 B 1 階をクリアしました");
}

TEST_F(DungeonExpeditionTest, ClearingAFloorLeadsToTheNext) {
  LoadCave();
  flow_.EnterDungeonFloor("cave", 0);
  screen_.said.clear();
  flow_.dungeon.goalReached = true;
  Run(10);
  EXPECT_FALSE(flow_.battleRunning);
  // The progress is the number of the cleared floor: index 0 stores 1.
  EXPECT_EQ(data_.GetVar("@dun_cave").number, 1);
  EXPECT_EQ(floors_.removed, 1);
  EXPECT_EQ(screen_.said, (std::vector<std::string>{
                              "dialog /1/100 B 1 階をクリアしました",
                              "dialog /1/500/hero/army 次のフロアへ進みます",
                              "fade 2 10",
                          }));
  // The same tenth step that ends floor 0 also enters floor 1, hence the second build and the fade
  // after the dialogs.
  EXPECT_EQ(floors_.built, (std::vector<std::string>{"cave 0", "cave 1"}));
  EXPECT_EQ(flow_.dungeon.FloorNumber(), 2);
  EXPECT_FALSE(flow_.dungeon.goalReached);
}

TEST_F(DungeonExpeditionTest, TheLastFloorCompletesTheExpedition) {
  LoadCave();
  UnitData* monster = data_.CreateUnit("hero", nullptr, false);
  // Copied because clearing the last floor deletes the unit, and its id is still needed for the
  // lookup afterwards.
  const std::string monsterId = monster->id;
  flow_.EnterDungeonFloor("cave", 2);
  flow_.temporaryUnits.push_back(monster);
  screen_.said.clear();
  flow_.dungeon.goalReached = true;
  Run(10);
  EXPECT_EQ(data_.GetVar("@dun_cave").number, 3);
  EXPECT_EQ(screen_.said.back(), "dialog /1/500/hero/army 洞窟の全フロアを踏破しました$帰還します");
  EXPECT_FALSE(flow_.dungeon.floorMapSet);
  // The one build is the entry above; no floor follows the last.
  EXPECT_EQ(floors_.built.size(), 1u);
  EXPECT_TRUE(flow_.temporaryUnits.empty());
  EXPECT_EQ(data_.FindUnit(monsterId), nullptr);
}

TEST_F(DungeonExpeditionTest, DefeatComesBeforeTheGoalAndFailingNeverLowersTheProgress) {
  LoadCave();
  data_.SetVar("@dun_cave", 2, true);
  flow_.EnterDungeonFloor("cave", 0);
  screen_.said.clear();
  // Goal and defeat hold at once, and the dialogs must tell the defeat.
  flow_.dungeon.goalReached = true;
  battle_.partyDefeated = true;
  Run(10);
  EXPECT_EQ(screen_.said, (std::vector<std::string>{
                              "dialog /1/100 全ユニットが撤収しました",
                              "dialog /1/500//army 探索に失敗しました$洞窟から脱出します",
                          }));
  // Failing on the first floor leaves the 2 reached earlier.
  EXPECT_EQ(data_.GetVar("@dun_cave").number, 2);
  EXPECT_FALSE(flow_.dungeon.floorMapSet);

  // Out of time; an unlimited clock never runs out.
  battle_.partyDefeated = false;
  // The largest 32-bit value stands for no limit: the hundred steps below hold ten end tests, and
  // none ends the floor.
  battle_.remaining = 2147483647;
  // Entering again clears goalReached, so from here only the clock can end the floor.
  flow_.EnterDungeonFloor("cave", 0);
  screen_.said.clear();
  Run(100);
  EXPECT_TRUE(screen_.said.empty());
  battle_.remaining = 0;
  Run(10);
  ASSERT_EQ(screen_.said.size(), 2u);
  EXPECT_EQ(screen_.said[0], "dialog /1/100 時間切れです");
}

// The floor's battle runs on the floor's own clock, which the end test
// ticks every tenth step (none without a limit).
TEST_F(DungeonExpeditionTest, TheFloorsClockIsItsOwnAndTicksEveryTenthStep) {
  LoadCave();
  flow_.EnterDungeonFloor("cave", 0);
  // StartBattle sets the clock from this limit, so it has to be written first.
  flow_.dungeon.timeLimit = 300;
  flow_.StartBattle(ScriptBattle());
  ASSERT_TRUE(flow_.clock.HasLimit());
  EXPECT_EQ(flow_.clock.Remaining(), 300);
  Run(25);
  // The end test falls on steps 10 and 20, so 300 loses 2, while battleTime counts all 25 steps.
  EXPECT_EQ(flow_.clock.Remaining(), 298);
  EXPECT_EQ(flow_.battleTime, 25);

  flow_.dungeon.timeLimit = 0;
  flow_.StartBattle(ScriptBattle());
  EXPECT_FALSE(flow_.clock.HasLimit());
}

// Party members who fell on the floor leave the party and their territory,
// and their fate is told.
TEST_F(DungeonExpeditionTest, FallenMembersLeaveThePartyAndMeetTheirFate) {
  LoadCave();
  UnitData* fallen = data_.CreateUnit("hero", nullptr, false);
  UnitData* standing = data_.CreateUnit("hero", nullptr, false);
  const std::string fallenId = fallen->id;
  // The members are held by id and the hero leads them, so the party is three units made from one
  // definition.
  hero_->members = {fallenId, standing->id};
  fallen->dead = true;
  flow_.EnterDungeonFloor("cave", 0);
  screen_.said.clear();
  flow_.dungeon.goalReached = true;
  Run(10);
  EXPECT_EQ(hero_->members, std::vector<std::string>{standing->id});
  // Not a master or a talent: the record goes.
  EXPECT_EQ(data_.FindUnit(fallenId), nullptr);
  EXPECT_NE(data_.FindUnit(standing->id), nullptr);
}

}  // namespace
