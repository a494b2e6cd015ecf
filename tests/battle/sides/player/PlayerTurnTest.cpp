// The human side's turn: the automatic save once per turn (again after a
// scene reset, a failure reported), the hero's notices with their exact
// texts, and the turn's end.

#include <gtest/gtest.h>

#include <algorithm>

#include "PlayerFixture.h"
#include "world/power/PowerData.h"

namespace {

using playertest::Log;
using playertest::PlayerTest;
using uitest::Cp;

class PlayerTurnTest : public PlayerTest {
 protected:
  int Count(const std::string& line) const { return std::count(log.begin(), log.end(), line); }
};

// "auto.sav" is written only for a turn newer than the one it marks: not
// again when the map is entered anew in the same turn (after the player's
// wars), nor after a load of an earlier turn.
TEST_F(PlayerTurnTest, AutoSaveOnlyForANewerTurn) {
  P().BeginTurn();
  EXPECT_EQ(Count("AutoSave"), 1);
  EXPECT_EQ(P().lastMark, 1);
  EXPECT_EQ(effects_, (std::vector<std::string>{"decide12"}));
  P().BeginTurn();  // the same turn: no second save
  EXPECT_EQ(Count("AutoSave"), 1);
  flow.turn = 2;
  P().BeginTurn();
  EXPECT_EQ(Count("AutoSave"), 2);
  P().Reset();  // back from a war in the same turn
  P().BeginTurn();
  EXPECT_EQ(Count("AutoSave"), 2);
  EXPECT_EQ(P().lastMark, 2);
  // A load of turn 1 while "auto.sav" marks turn 4.
  flow.autoSaveTurn = 4;
  flow.turn = 1;
  P().Reset();
  P().BeginTurn();
  EXPECT_EQ(Count("AutoSave"), 2);
  for (const std::int32_t turn : {2, 3, 4}) {
    flow.turn = turn;
    P().BeginTurn();
  }
  EXPECT_EQ(Count("AutoSave"), 2);
  flow.turn = 5;
  P().BeginTurn();
  EXPECT_EQ(Count("AutoSave"), 3);
  EXPECT_EQ(flow.autoSaveTurn, 5);
}

TEST_F(PlayerTurnTest, TurnAlreadyShownDoesNothing) {
  flow.powerTurnShown = true;
  P().BeginTurn();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(effects_.empty());
}

TEST_F(PlayerTurnTest, NoPowerNoHeroDoesNothing) {
  flow.hasPower = false;
  P().BeginTurn();
  EXPECT_TRUE(log.empty());
}

TEST_F(PlayerTurnTest, FailedAutoSaveIsReported) {
  flow.saveError = "disk full";
  P().BeginTurn();
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].text, "disk full");
  EXPECT_EQ(dialog.requests[0].sound, "error1");
  // The turn goes on.
  EXPECT_EQ(Count("ShowPowerTurn"), 1);
}

TEST_F(PlayerTurnTest, HeroTurnNotices) {
  struct Case {
    const char* name;
    HeroTurnFacts hero;
    bool newTurn;
    std::vector<std::pair<std::string, std::int32_t>> notices;  // text, value
    const char* sound;                                          // of the first notice
  } cases[] = {
      {"roaming",
       {true, false, "", false, false, false, 0},
       true,
       {{"現在放浪中です。\n右クリックした領地に移動できます。", 100}},
       ""},
      {"roaming mercenary lost",
       {true, true, "", false, false, false, 0},
       true,
       {{"資金と兵士を失ったので\n傭兵隊長と見なされなくなりました。", 100}},
       "decide3"},
      {"roaming, same turn, outlook",
       {true, false, "outlook", false, false, false, 0},
       false,
       {{"outlook", 50}},
       ""},
      {"governor, rank 1",
       {false, false, "", true, true, false, 1},
       true,
       {{"この領地の太守になりました。\n独自に出陣できます。", 100},
        {"「上士」なので\n領内移動と陪臣雇用が可能です。", 100}},
       ""},
      {"rank 2",
       {false, false, "", true, false, false, 2},
       true,
       {{"「重臣」なので\n領内移動と陪臣雇用が可能です。\n所属勢力の部隊移動が可能です。", 100}},
       ""},
      {"rank 3",
       {false, false, "", true, false, false, 3},
       true,
       {{"「宿将」なので\n領内移動と陪臣雇用が可能です。\n所属勢力の部隊移動が可能です。", 100}},
       ""},
      {"master of a power", {false, false, "", true, false, true, 3}, true, {}, ""},
      {"rank 0", {false, false, "", true, false, false, 0}, true, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    dialog.requests.clear();
    flow.hasPower = false;
    flow.hasHero = true;
    flow.hero = c.hero;
    P().lastMark = c.newTurn ? Unset : flow.turn;
    P().BeginTurn();
    ASSERT_EQ(dialog.requests.size(), c.notices.size());
    for (std::size_t i = 0; i < c.notices.size(); ++i) {
      EXPECT_EQ(dialog.requests[i].text, Cp(c.notices[i].first));
      EXPECT_EQ(dialog.requests[i].value, c.notices[i].second);
      EXPECT_EQ(dialog.requests[i].kind, 1);
      EXPECT_EQ(dialog.requests[i].replyKey, "");
    }
    if (!c.notices.empty()) {
      EXPECT_EQ(dialog.requests[0].sound, c.sound);
    }
    EXPECT_EQ(Count("ShowHeroTurn"), 1);
    EXPECT_EQ(Count("Governor on"), c.hero.topVassal && !c.hero.roaming ? 1 : 0);
  }
}

TEST_F(PlayerTurnTest, HeroMenuOpenAlreadyDoesNothing) {
  flow.hasPower = false;
  flow.hasHero = true;
  flow.heroTurnShown = true;
  P().BeginTurn();
  EXPECT_TRUE(log.empty());
}

TEST_F(PlayerTurnTest, EndTurnClosesAndAdvances) {
  flow.hasPower = false;
  flow.hasHero = true;
  flow.counts = {1, 2, 3};
  const TurnEndCounts counts = P().EndTurn();
  EXPECT_EQ(counts.paidIn, 3);
  EXPECT_EQ(log, (Log{"Governor off", "CloseStrategyWindows menus", "ClearSpotMarks",
                      "ResetHeroFlags", "EndTurn"}));
}

TEST_F(PlayerTurnTest, HeroMusicWithoutFileLeavesTheFlagOff) {
  flow.music = {true, "no_such_music", 0};
  P().heroBgmPlaying = true;
  P().PlayHeroBgm();  // already playing: nothing
  EXPECT_TRUE(P().heroBgmPlaying);
  P().heroBgmPlaying = false;
  P().PlayHeroBgm();
  EXPECT_FALSE(P().heroBgmPlaying);
  flow.music = {true, "", 0};
  P().heroBgmPlaying = true;
  P().PlayHeroBgm();  // no music of its own
  EXPECT_FALSE(P().heroBgmPlaying);
}

TEST_F(PlayerTurnTest, TheClockRunningLowForcesAnOwnDefenceIntoAutomaticControl) {
  PowerData ownRecord, strangerRecord;
  PowerData* own = &ownRecord;
  PowerData* stranger = &strangerRecord;
  flow.ownPower = own;
  flow.ints["btl_auto"] = 60;
  // An attacking side, or a defence of another power, goes on as it is.
  const std::int32_t modeBefore = P().mode;
  P().attacking = true;
  P().power = own;
  P().ShowAutoBattleNotice();
  P().attacking = false;
  P().power = stranger;
  P().ShowAutoBattleNotice();
  EXPECT_EQ(P().mode, modeBefore);
  EXPECT_TRUE(dialog.requests.empty());
  P().power = own;
  P().ShowAutoBattleNotice();
  EXPECT_EQ(P().mode, 5);
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].text,
            Cp("残り時間が60を切りましたので強制自動操作モードになります\n"
               "ユニットの移動指定は出来ません\n（スキル選択と退却は出来る）"));
  EXPECT_EQ(dialog.requests[0].value, 200);
  EXPECT_TRUE(dialog.requests[0].replyKey.empty());
  P().power = nullptr;
}

}  // namespace
