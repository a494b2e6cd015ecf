// The music of the place: the strategy map's list kept across scenes, the
// music of a dungeon floor, an event battle and a spot, the battle list, and
// a played person's music that takes precedence or stays.

#include <gtest/gtest.h>

#include "core/Random.h"
#include "core/Unset.h"
#include "core/loop/GameMngBase.h"
#include "event/services/BattleQueries.h"
#include "flow/GameEvent.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/ScriptFileReader.h"
#include "support/RecordingMusic.h"

namespace {

using Recorder = testsupport::RecordingMusic;

class Place : public BattleQueries {
 public:
  std::string WarSpotName() const override { return spot; }
  bool IsDungeonRunning() const override { return !dungeon.empty(); }
  std::string DungeonName() const override { return dungeon; }
  std::int32_t DungeonFloor() const override { return floor; }
  std::string spot, dungeon;
  std::int32_t floor = 1;
};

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
  flow.SelectWorldBgm();  // entering the map again without a battle
  EXPECT_EQ(music.calls, (std::vector<std::string>{"list w1 w2", "volume 80"}));
  flow.SelectBgm();  // a battle with the battle list clears the flag
  EXPECT_FALSE(flow.worldMusicStarted);
  flow.SelectWorldBgm();
  EXPECT_EQ(music.calls, (std::vector<std::string>{"list w1 w2", "volume 80", "list b1",
                                                   "list w1 w2", "volume 80"}));
}

TEST_F(MusicChoiceTest, AnEmptyWorldListStopsTheMusic) {
  Load("context {\n title_name = x\n}\n");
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
  EXPECT_EQ(music.calls, (std::vector<std::string>{"play deep 50", "play cave 70"}));
}

TEST_F(MusicChoiceTest, EventBattlesAndSpotsPlayTheirPieces) {
  Load(
      "event duel {\n bgm = duel_theme\n}\nspot fort {\n bgm = siege\n volume = 0\n}\n"
      "context {\n battle_bgm = b1\n}\n");
  flow.battleEventName = "duel";
  flow.SelectBgm();
  flow.battleEventName.clear();
  place.spot = "fort";
  flow.SelectBgm();
  place.spot = "elsewhere";
  flow.SelectBgm();
  EXPECT_EQ(music.calls, (std::vector<std::string>{"play duel_theme", "play siege", "list b1"}));
}

TEST_F(MusicChoiceTest, WithoutAnyBattleMusicTheWorldMusicGoesOn) {
  Load("context {\n world_bgm = w1\n}\n");
  flow.SelectWorldBgm();
  flow.SelectBgm();
  EXPECT_EQ(music.calls, std::vector<std::string>{"list w1"});
  EXPECT_TRUE(flow.worldMusicStarted);
}

TEST_F(MusicChoiceTest, APlayedPersonsMusicTakesPrecedence) {
  Load("unit wanderer {\n name = w\n}\ncontext {\n world_bgm = w1\n}\n");
  char record = 0;
  data.units.emplace("wanderer",
                     RecordPtr<UnitData>(reinterpret_cast<UnitData*>(&record), [](UnitData*) {}));
  data.SetVarString("@hero", "wanderer", true);
  screen.hasMusic = true;
  flow.SelectWorldBgm();
  EXPECT_EQ(screen.heroPlays, 1);
  EXPECT_TRUE(music.calls.empty());
  screen.hasMusic = false;
  flow.SelectWorldBgm();
  EXPECT_EQ(music.calls, std::vector<std::string>{"list w1"});
}

TEST_F(MusicChoiceTest, TheHerosMusicStaysInItsBattlesByBgmFix) {
  Load(
      "unit hero {\n bgm_fix = 100\n}\nunit quiet {\n bgm_fix = 0\n}\n"
      "context {\n battle_bgm = b1\n}\n");
  char record = 0;
  data.hero = reinterpret_cast<UnitData*>(&record);
  screen.on = true;
  data.SetVarString("@hero", "hero", true);
  for (int i = 0; i < 20; ++i) flow.SelectBgm();
  EXPECT_TRUE(music.calls.empty());
  data.SetVarString("@hero", "quiet", true);
  flow.SelectBgm();
  EXPECT_EQ(music.calls, std::vector<std::string>{"list b1"});
  data.hero = nullptr;
}

}  // namespace
