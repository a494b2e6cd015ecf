// The end of a game: game over, peace, the plain game clear and the ending
// told by how the player took part.

#include "core/Sjis.h"
#include "flow/turn/TurnFixture.h"
#include "ui/sheet/MessageSheet.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using turntest::Cp;
using turntest::TurnTest;

// Every test starts in a new game of the three powers "red", "blue" and "green", with neither a
// player's power nor a hero set, which makes it a watched game until the test says otherwise. The
// endings are read from what the test screens recorded: their dialogs, their log and the tasks
// added to the list.
class GameEndingTest : public TurnTest {
 protected:
  // Also called by tests that need a fresh world in mid-test, after a TearDown. The base class has
  // to set up first, since Build and StartNewGame work on what it prepares.
  void SetUp() override {
    TurnTest::SetUp();
    Build();
    ctrl.StartNewGame();
  }
  // Every pair of the three powers allied for ever (or for the turns).
  void AllyAll(std::int32_t endTurn) {
    for (PowerData* power : ctrl.turnOrder) {
      // The loops reach each pair from both sides, and each power with itself as well. An end turn
      // of -1 stands for an alliance without end.
      for (PowerData* other : ctrl.turnOrder) data.SetLeague(power, other, endTurn);
    }
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TurnDialog& dialog : screens.dialogs) texts.push_back(dialog.text);
    return texts;
  }
  // The victory's title card on the task list.
  const MessageSheet* VictoryCard() const {
    // Gives the first message sheet in the list, or null if there is none. The pointer is only for
    // looking at.
    for (Actionable* task : root.task.PendingList()) {
      if (auto* card = dynamic_cast<MessageSheet*>(task)) return card;
    }
    return nullptr;
  }
};

TEST_F(GameEndingTest, AWatcherSeesTheWarsEnd) {
  ctrl.ShowEnding();
  ASSERT_EQ(screens.dialogs.size(), 1u);
  EXPECT_EQ(screens.dialogs[0].text, Cp("大陸の戦乱が終わりました"));
  EXPECT_EQ(screens.dialogs[0].replyKey, "gameclear");
  EXPECT_EQ(screens.dialogs[0].value, 500);
  EXPECT_EQ(screens.dialogs[0].sound, "");
  EXPECT_TRUE(ctrl.halted);
  // The game counts as clear at once, before the notice has been answered.
  EXPECT_TRUE(ctrl.gameClear);
  EXPECT_EQ(VictoryCard(), nullptr);
}

TEST_F(GameEndingTest, APowersLeaderWinsWithTheTitleCard) {
  UnitData* hero = Unit("redlord");
  data.SetPlayerPower(Power("red"));
  data.SetHero(hero);
  ctrl.ShowEnding();
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         Power("red")->GetName() + Cp("は大陸の戦乱を勝利しました"),
                         hero->GetName() + Cp("は大陸の覇者として歴史に名を残しました！")}));
  // Neither notice carries a reply key, unlike the watcher's "gameclear".
  for (const TurnDialog& dialog : screens.dialogs) EXPECT_EQ(dialog.replyKey, "");
  EXPECT_TRUE(ctrl.IsGameClear());
  ASSERT_NE(VictoryCard(), nullptr);
  EXPECT_TRUE(root.task.IsLocked("sheet"));
  // The view is scrolled to centre the home territory (its centre 1000, 700).
  EXPECT_EQ(std::count(screens.log.begin(), screens.log.end(), "scroll 600 400"), 1);
}

TEST_F(GameEndingTest, AServingHerosRankDecidesTheEnding) {
  struct Case {
    std::int32_t rank;
    bool master;
    bool victory;
  };
  // Rank 2 is the lowest that wins. A master wins at any rank, as the last case shows with rank 0.
  for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, false, true},
                       Case{3, false, true}, Case{0, true, true}}) {
    SCOPED_TRACE(c.rank);
    // Each case gets a world of its own, as the ending has halted the last one. The recorded
    // dialogs are cleared by hand so that the count of two holds for this case alone.
    TearDown();
    SetUp();
    screens.dialogs.clear();
    UnitData* hero = Unit("knight");
    hero->rank = c.rank;
    hero->master = c.master;
    // Only the hero is set, not a player's power, so the power named in the texts is the one the
    // hero serves.
    data.SetHero(hero);
    ctrl.ShowEnding();
    const std::string name = hero->GetName();
    const std::string power = Power("red")->GetName();
    ASSERT_EQ(screens.dialogs.size(), 2u);
    EXPECT_EQ(screens.dialogs[0].text, Cp("所属勢力の") + power + Cp("は大陸の戦乱を勝利しました"));
    if (c.victory) {
      EXPECT_EQ(screens.dialogs[1].text,
                name + Cp("は\n") + power + Cp("の重臣として称えられました！"));
      EXPECT_EQ(screens.dialogs[1].replyKey, "");
      EXPECT_NE(VictoryCard(), nullptr);
    } else {
      EXPECT_EQ(screens.dialogs[1].text,
                Cp("しかし、") + name + Cp("は\n") + power + Cp("の名も無き家臣のまま終りました"));
      EXPECT_EQ(screens.dialogs[1].replyKey, "gameover");
      EXPECT_EQ(screens.dialogs[1].value, 1000);
      EXPECT_EQ(screens.dialogs[1].sound, "decide3");
      EXPECT_EQ(VictoryCard(), nullptr);
    }
    // Both endings halt the game, but only the victory counts as clear.
    EXPECT_EQ(ctrl.gameClear, c.victory);
    EXPECT_TRUE(ctrl.halted);
  }
}

TEST_F(GameEndingTest, ARoamingHeroEndsAsARoninEvenInPeace) {
  // Peace brings the same first notice as the watcher's, but the roaming hero's own ending still
  // follows and asks for "gameover".
  AllyAll(-1);
  UnitData* hero = data.CreateUnit("soldier", nullptr, false);
  hero->hero = true;
  data.MakeRoamer(*hero, *Spot("a"));
  data.SetHero(hero);
  ctrl.ShowEnding();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{Cp("大陸の戦乱が終わりました"),
                                      hero->GetName() + Cp("は浪人身分のまま終わりました")}));
  EXPECT_EQ(screens.dialogs[1].replyKey, "gameover");
  EXPECT_FALSE(ctrl.gameClear);
}

TEST_F(GameEndingTest, ScenarioTextsReplaceTheBuiltInOnes) {
  TearDown();
  SetUp();
  screens.dialogs.clear();
  // The scenario gives only the part after the power's name, which is still put in front. The
  // second text isn't given, so the built-in one stays.
  Load("scenario s {\n  end_text2 = が勝った\n}\n");
  Build();
  ctrl.StartNewGame();
  data.SetPlayerPower(Power("red"));
  data.SetHero(Unit("redlord"));
  ctrl.ShowEnding();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                Power("red")->GetName() + Cp("が勝った"),
                Unit("redlord")->GetName() + Cp("は大陸の覇者として歴史に名を残しました！")}));
}

TEST_F(GameEndingTest, PeaceNeedsEveryBorderToRunAlongAnEverlastingAlliance) {
  EXPECT_FALSE(ctrl.IsPeace());  // neighbours without alliance
  AllyAll(20);
  EXPECT_FALSE(ctrl.IsPeace());  // allied for a number of turns
  AllyAll(-1);
  EXPECT_TRUE(ctrl.IsPeace());
  // A territory nobody holds next to a living power.
  Power("green")->territories.erase("d");
  Spot("d")->ownerCache = nullptr;
  EXPECT_FALSE(ctrl.IsPeace());
  // One living power without a foreign neighbour.
  Power("red")->alive = false;
  Power("blue")->alive = false;
  Power("green")->alive = false;
  // With all three powers marked as dead, no living one is left to border on the unheld "d", so it
  // no longer stands against peace.
  EXPECT_TRUE(ctrl.IsPeace());
  // IsPeace only answers. Showing the ending is left to others.
  EXPECT_TRUE(screens.dialogs.empty());
}

TEST_F(GameEndingTest, TheNewTurnShowsTheDefaultEndingInPeace) {
  AllyAll(-1);
  // The phase past the last of three powers, so the next step begins a new turn, which is where
  // peace is looked for.
  ctrl.phase = 5;
  ctrl.NextPhase();
  EXPECT_TRUE(ctrl.halted);
  EXPECT_TRUE(ctrl.gameClear);
  ASSERT_EQ(screens.dialogs.size(), 1u);
  EXPECT_EQ(screens.dialogs[0].replyKey, "gameclear");
  EXPECT_EQ(screens.autoSaves, 0);  // a halted game is not saved
}

TEST_F(GameEndingTest, TheGameOverDialogIsQueuedOnce) {
  data.SetPlayerPower(Power("red"));
  Frame();
  EXPECT_FALSE(ctrl.halted);
  // A player whose power is the neutral one has lost. The world data keeps owning that power.
  data.SetPlayerPower(data.neutralPower.get());
  // The answer stays true on each call and in each frame, but the dialog and the input reset must
  // happen only the first time.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(ctrl.CheckGameOver());
    EXPECT_FALSE(ctrl.IsPeace());
    Frame();
  }
  EXPECT_TRUE(ctrl.halted);
  EXPECT_FALSE(ctrl.gameClear);
  ASSERT_EQ(screens.dialogs.size(), 1u);
  EXPECT_EQ(screens.dialogs[0].text,
            Cp("プレイヤーの担当ユニットが死亡しました\nゲームオーバーです"));
  EXPECT_EQ(screens.dialogs[0].replyKey, "gameover");
  EXPECT_EQ(screens.dialogs[0].sound, "decide3");
  EXPECT_EQ(std::count(screens.log.begin(), screens.log.end(), "reset input"), 1);
  // A new game may end again.
  ctrl.StartNewGame();
  EXPECT_TRUE(ctrl.CheckGameOver());
  EXPECT_EQ(screens.dialogs.size(), 2u);
}

TEST_F(GameEndingTest, AWatcherIsNeverOver) {
  EXPECT_FALSE(ctrl.CheckGameOver());
  // Called directly, this halts the game, marks it clear and closes the windows, but shows no
  // text. The notices come from ShowEnding.
  ctrl.SetGameClear();
  EXPECT_TRUE(ctrl.halted);
  EXPECT_TRUE(ctrl.IsGameClear());
  EXPECT_TRUE(screens.dialogs.empty());
  EXPECT_EQ(std::count(screens.log.begin(), screens.log.end(), "close windows"), 1);
}

}  // namespace
