// The music of the place: the strategy map's list kept across scenes, the
// music of a dungeon floor, an event battle and a spot, the battle list, and
// a played person's music that takes precedence or stays.

#include <gtest/gtest.h>

#include "core/Random.h"
#include "core/Unset.h"
#include "core/loop/GameMngBase.h"
#include "event/services/BattleQueries.h"
#include "event/services/TurnQueries.h"
#include "flow/GameEvent.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "support/RecordingMusic.h"
#include "world/power/PowerData.h"

namespace {

using Recorder = testsupport::RecordingMusic;

// A dungeon counts as running as soon as its name is not empty, so a test chooses the place by
// setting spot or dungeon alone.
class Place : public BattleQueries {
 public:
  std::string WarSpotName() const override { return spot; }
  bool IsDungeonRunning() const override { return !dungeon.empty(); }
  std::string DungeonName() const override { return dungeon; }
  std::int32_t DungeonFloor() const override { return floor; }
  std::string spot, dungeon;
  std::int32_t floor = 1;
};

// PlayHeroBgm may find nothing to play: it counts the attempt, but turns the music on only when
// hasMusic is set. The flow then learns from IsHeroMusicOn whether it still has to choose a piece
// itself.
class HeroScreen : public ScreenServices {
 public:
  void PlayHeroBgm() override {
    ++heroPlays;
    on = hasMusic;
  }
  bool IsHeroMusicOn() const override { return on; }
  void SetHeroMusicOn(bool value) override { on = value; }
  bool hasMusic = false, on = false;
  int heroPlays = 0;
};

// Init is not called here. The flow gets its data and services directly, so only the calls of the
// music choice end up in the recorder.
class MusicChoiceTest : public testing::Test {
 protected:
  void SetUp() override {
    SetCurrentGameData(&data);
    flow.data = &data;
    flow.SetMusicOutput(&music);
    flow.SetBattleQueries(&place);
    flow.SetScreenServices(&screen);
  }
  void TearDown() override {
    flow.SetScreenServices(nullptr);
    // The data goes with the fixture, so the global pointer to it is cleared first.
    SetCurrentGameData(nullptr);
  }
  void Load(const std::string& utf8) {
    ScriptFileReader reader(data.Database());
    reader.BeginPass(false);
    ASSERT_FALSE(reader.ParseText(platform::Utf8ToCp932(utf8), "t.dat").has_value());
  }

  GameData data;
  GameEvent flow;
  Recorder music;
  Place place;
  HeroScreen screen;
};

TEST_F(MusicChoiceTest, TheWorldListStartsOnceAndGoesOnAcrossScenes) {
  Load("context {\n world_bgm = w1, w2\n world_volume = 80\n battle_bgm = b1\n}\n");
  flow.SelectWorldBgm();
  EXPECT_TRUE(flow.worldMusicStarted);
  // Adds no call: the flag says that the list is already playing, and starting it again would cut
  // it off.
  flow.SelectWorldBgm();  // entering the map again without a battle
  EXPECT_EQ(music.calls, (std::vector<std::string>{"list w1 w2", "volume 80"}));
  flow.SelectBgm();  // a battle with the battle list clears the flag
  EXPECT_FALSE(flow.worldMusicStarted);
  flow.SelectWorldBgm();
  // The battle list took the place of the world list, so the map now has to start its own list and
  // volume again.
  EXPECT_EQ(music.calls, (std::vector<std::string>{"list w1 w2", "volume 80", "list b1",
                                                   "list w1 w2", "volume 80"}));
}

TEST_F(MusicChoiceTest, AnEmptyWorldListStopsTheMusic) {
  Load("context {\n title_name = x\n}\n");
  // Set as if a list were playing. The empty list must be noticed despite the flag, which would
  // otherwise end the call early.
  flow.worldMusicStarted = true;
  flow.SelectWorldBgm();
  EXPECT_EQ(music.calls, std::vector<std::string>{"stop"});
  EXPECT_FALSE(flow.worldMusicStarted);
}

TEST_F(MusicChoiceTest, ADungeonFloorPlaysItsOwnPieceElseTheDungeons) {
  Load("dungeon cave {\n bgm@2 = deep\n volume@2 = 50\n bgm = cave\n volume = 70\n}\n");
  place.dungeon = "cave";
  place.floor = 2;
  flow.SelectBgm();
  place.floor = 1;
  flow.SelectBgm();
  // Floor 2 has its own bgm@2 and volume@2. Floor 1 has neither and takes the dungeon's bgm and
  // volume.
  EXPECT_EQ(music.calls, (std::vector<std::string>{"play deep 50", "play cave 70"}));
}

TEST_F(MusicChoiceTest, EventBattlesAndSpotsPlayTheirPieces) {
  Load(
      "event duel {\n bgm = duel_theme\n}\nspot fort {\n bgm = siege\n volume = 0\n}\n"
      "context {\n battle_bgm = b1\n}\n");
  // Each call checks one source: first the event's piece, then the spot's, and last the battle
  // list, because "elsewhere" has no definition with a piece.
  flow.battleEventName = "duel";
  flow.SelectBgm();
  flow.battleEventName.clear();
  place.spot = "fort";
  flow.SelectBgm();
  place.spot = "elsewhere";
  flow.SelectBgm();
  // The spot's volume of 0 is expected as a play call without a volume, just like the event that
  // sets none.
  EXPECT_EQ(music.calls, (std::vector<std::string>{"play duel_theme", "play siege", "list b1"}));
}

TEST_F(MusicChoiceTest, WithoutAnyBattleMusicTheWorldMusicGoesOn) {
  Load("context {\n world_bgm = w1\n}\n");
  flow.SelectWorldBgm();
  flow.SelectBgm();
  // The battle choice makes no call at all and leaves the flag set, so the next visit to the map
  // does not restart the list.
  EXPECT_EQ(music.calls, std::vector<std::string>{"list w1"});
  EXPECT_TRUE(flow.worldMusicStarted);
}

TEST_F(MusicChoiceTest, APlayedPersonsMusicTakesPrecedence) {
  Load("unit wanderer {\n name = w\n}\ncontext {\n world_bgm = w1\n}\n");
  char record = 0;
  // The person named by @hero needs an entry among the units. The deleter does nothing, because
  // the pointer aims at a local variable.
  data.units.emplace("wanderer",
                     RecordPtr<UnitData>(reinterpret_cast<UnitData*>(&record), [](UnitData*) {}));
  data.SetVarString("@hero", "wanderer", true);
  screen.hasMusic = true;
  flow.SelectWorldBgm();
  EXPECT_EQ(screen.heroPlays, 1);
  EXPECT_TRUE(music.calls.empty());
  // The hero is asked again but now has nothing to play, so the choice goes on to the world list.
  screen.hasMusic = false;
  flow.SelectWorldBgm();
  EXPECT_EQ(music.calls, std::vector<std::string>{"list w1"});
}

// The turn as the music choice asks it: a phase and the power whose turn
// runs.
class Turn : public TurnQueries {
 public:
  PowerData* CurrentPower() const override { return current; }
  std::int32_t Phase() const override { return phase; }
  PowerData* current = nullptr;
  std::int32_t phase = 2;
};

TEST_F(MusicChoiceTest, TheHerosMusicStaysAtTheTurnsStartAndInThePlayersTurnByBgmFix) {
  Load(
      "unit hero {\n bgm_fix = 100\n}\nunit quiet {\n bgm_fix = 0\n}\n"
      "power red {\n}\npower blue {\n}\ncontext {\n battle_bgm = b1\n}\n");
  data.InitRecordTables();
  PowerData* red = data.GetOrCreatePower("red");
  PowerData* blue = data.GetOrCreatePower("blue");
  ASSERT_TRUE(red && blue);
  data.SetPlayerPower(red);
  Turn turn;
  flow.SetTurnQueries(&turn);
  // The hero's music counts as playing already; each case decides whether it stays or gives way to
  // the battle list.
  screen.on = true;
  enum class Whose { None, Player, Other };
  // bgm_fix is drawn only in phase 0 and in the player's own turn. In phase 1 and in another
  // power's turn even 100 does not keep the music.
  struct Case {
    std::int32_t phase;
    Whose whose;
    const char* record;  // the hero record's definition
    bool stays;
  };
  // "@hero" names the other definition each time: the hero record decides.
  const Case cases[] = {
      {0, Whose::None, "hero", true},   {1, Whose::None, "hero", false},
      {2, Whose::Player, "hero", true}, {3, Whose::Other, "hero", false},
      {0, Whose::None, "quiet", false}, {2, Whose::Player, "quiet", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.phase) + " " + c.record);
    const std::string record = c.record;
    data.hero = data.CreateUnit(record, nullptr, false);
    ASSERT_NE(data.hero, nullptr);
    data.SetVarString("@hero", record == "hero" ? "quiet" : "hero", true);
    turn.phase = c.phase;
    // The player leads red, so red makes it the player's turn, blue another power's, and null
    // nobody's.
    turn.current = c.whose == Whose::Player ? red : c.whose == Whose::Other ? blue : nullptr;
    music.calls.clear();
    // bgm_fix 100 keeps the music at every draw, 0 at none.
    for (int i = 0; i < 10; ++i) flow.SelectBgm();
    if (c.stays) {
      EXPECT_TRUE(music.calls.empty());
    } else {
      // Each of the ten calls starts the battle list again, since no flag holds it back as with
      // the world list.
      EXPECT_EQ(music.calls.size(), 10u);
      EXPECT_EQ(music.calls.front(), "list b1");
    }
  }
  data.hero = nullptr;
  // The turn is a local of this test and TearDown does not detach it, so it is taken away here.
  flow.SetTurnQueries(nullptr);
}

}  // namespace
