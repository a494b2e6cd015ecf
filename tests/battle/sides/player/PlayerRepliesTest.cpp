// The dialog replies: each key with the answers it acts on and its effect;
// an unknown key is dropped; the notices raised by the replies.

#include <gtest/gtest.h>

#include "PlayerFixture.h"

namespace {

using playertest::Log;
using playertest::PlayerTest;
using uitest::Cp;

// Stages an answer as if the user had already given it and runs a single Act(). The fixture's
// other state carries over between calls within a test, so flags and strings set for one answer
// still hold for the next.
class PlayerRepliesTest : public PlayerTest {
 protected:
  // Answers the key and lets the player's frame carry it out.
  void Answer(const std::string& key, std::int32_t answer) {
    // The log and the requests are emptied first, so what a test compares comes from this answer
    // alone.
    log.clear();
    dialog.requests.clear();
    dialog.key = key;
    dialog.answer = answer;
    P().Act();
  }
};

// Each row gives the complete log in order, so an extra, missing or swapped call fails it. An
// empty list means the answer has no logged effect. The rows run on one Player, so state left by a
// row is still there for those after it.
TEST_F(PlayerRepliesTest, KeysAndTheirEffects) {
  struct Case {
    const char* key;
    std::int32_t answer;
    Log effect;
  } cases[] = {
      {"turnend", 1, {"CloseStrategyWindows menus", "ClearSpotMarks", "ResetHeroFlags", "EndTurn"}},
      {"turnend", 2, {}},
      // Handing the turn to the computer closes the menus as the turn's end
      // does: a command menu left open would take clicks while the computer
      // plays and keep the figures it was drawn with.
      {"commission2",
       1,
       {"CloseStrategyWindows menus", "ClearSpotMarks", "ResetHeroFlags", "DelegateTurn"}},
      {"commission2",
       2,
       {"CloseStrategyWindows menus", "ClearSpotMarks", "ResetHeroFlags", "DelegateTurn stay"}},
      {"retreat_ok", 1, {"RetreatSelected"}},
      {"retreat_ok", 2, {}},
      {"simplebattle", 1, {"StartWar"}},
      {"simplebattle", 2, {"StartWar simulate"}},
      {"prewar", 1, {"OpenSortie"}},
      {"war", 1, {"SetupBattle"}},
      {"dispose", 1, {"DismissUnit"}},
      {"extract_vassal", 1, {"MakeDirectVassal"}},
      {"diplo_friendly", 1, {"Propose 0"}},
      {"diplo_league", 1, {"Propose 1"}},
      {"diplo_common", 1, {"Propose 2"}},
      {"diplo_friendly_test", 2, {"Answer 0 no"}},
      {"diplo_league_test", 1, {"Answer 1 yes"}},
      {"diplo_common_test", 2, {"Answer 2 no"}},
      {"send_support", 1, {"PenalizeBrokenSupport", "CollectSupport"}},
      {"send_help", 1, {"PenalizeBrokenSupport", "RaiseArmies"}},
      {"diplo_support_test", 1, {"OpenSortie"}},
      // Half of "diplo_frd_down" (10 by default).
      {"diplo_support_test", 2, {"Friendship -5", "CollectSupport"}},
      {"diplo_ask_test", 1, {"RequestAlliedSupport", "CollectSupport"}},
      {"diplo_ask_test", 2, {"CollectSupport"}},
      {"diplo_help_test", 1, {"OpenSortie"}},
      {"diplo_help_test", 2, {"RaiseArmies"}},
      {"title", 1, {"CloseStrategyWindows"}},
      {"employ_hero", 1, {"AcceptEmployOffer"}},
      {"roam_hero", 1, {"Roam"}},
      {"roam_hero2", 1, {"Arbeit 0", "Roam"}},
      {"roam_hero2", 2, {"Arbeit 1", "Roam"}},
      {"raise_hero", 1, {"RaiseFlag"}},
      {"dungeon", 1, {"EnterDungeon"}},
      {"gameover", 1, {"CloseStrategyWindows", "ClearSpotMarks", "ResetEventStack"}},
      {"npm_replay", 1, {"CloseStrategyWindows", "ClearSpotMarks"}},
      {"npm_replay", 2, {"ReleasePlayer"}},
      {"all_auto",
       1,
       {"CloseStrategyWindows menus", "ClearSpotMarks", "ResetHeroFlags", "ReleasePlayer keep"}},
      {"gameclear", 1, {"CloseStrategyWindows", "ClearSpotMarks", "ResetEventStack"}},
      {"power_select", 1, {"NewGame 0"}},
      {"person_select", 1, {"NewGame 1"}},
      {"event_select", 1, {"NewGame 2"}},
      {"nopower", 1, {"NewGame 3"}},
      {"nopower", 2, {}},
      {"takeoff_item", 1, {"TakeOffItem"}},
      {"erase_poli", 1, {"ErasePolitics"}},
  };
  for (const Case& c : cases) {
    // A failed EXPECT does not stop the loop; the trace names the row, such as "turnend 2", in the
    // message.
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.answer));
    Answer(c.key, c.answer);
    EXPECT_EQ(log, c.effect);
    // Holds for refusals without effect as well: a key left behind would keep the dialog pending.
    EXPECT_TRUE(dialog.key.empty());  // taken
  }
}

// FakeDialog drops a key only when TakeAnswer gets that same key or an empty string. No reply
// knows this one, so it has to go by the empty string, which clears it without reporting an
// answer.
TEST_F(PlayerRepliesTest, UnknownKeyIsDropped) {
  Answer("no_such_key", 1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(dialog.key.empty());
}

TEST_F(PlayerRepliesTest, TheReplyEndsTheFrame) {
  Answer("prewar", 1);
  // No screen handler ran in the frame that took the answer.
  EXPECT_EQ(log, (Log{"OpenSortie"}));
}

// Accepting opens the sortie and must leave the request at 2. Refusing the help request raises the
// armies at once with no sortie to follow, so the value returns to 0.
TEST_F(PlayerRepliesTest, SupportRequestStaysUntilTheSortieClearsIt) {
  P().supportRequest = 2;
  Answer("diplo_support_test", 1);
  EXPECT_EQ(P().supportRequest, 2);
  Answer("diplo_help_test", 2);
  EXPECT_EQ(P().supportRequest, 0);
}

// One expected dialog request. In the lists below, a question has kind 2 and the key its answer
// will come back under, while a plain notice has kind 1 and an empty key.
struct Notice {
  const char* text;
  std::int32_t value;
  const char* key;
  std::int32_t kind;
  const char* sound;
};

// Compares the requests in order, field by field. The expected text goes through Cp first, so the
// lists can be written as ordinary literals.
void ExpectNotices(const std::vector<DialogRequestArgs>& got, const std::vector<Notice>& want) {
  // Stops this helper before the loop could index past a shorter list; the calling test itself
  // carries on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].text, Cp(want[i].text));
    EXPECT_EQ(got[i].value, want[i].value);
    EXPECT_EQ(got[i].replyKey, want[i].key);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].sound, want[i].sound);
  }
}

// Each count that is not zero raises its own notice, in the order trained units, upkeep paid,
// income received. With {4, 1200, 0} the first two appear, and the training level 7 goes into the
// first text.
TEST_F(PlayerRepliesTest, TurnEndReports) {
  flow.counts = {4, 1200, 0};
  flow.trainingLevel = 7;
  Answer("turnend", 1);
  ExpectNotices(dialog.requests,
                {{"レベル7未満の未行動の兵士たちが訓練され\nレベルアップします（対象：4ユニット）",
                  250, "", 1, ""},
                 {"各人材に合計1200の維持費を支払いました", 250, "", 1, ""}});
  // Only the third count is set, so a single notice with 35 remains.
  flow.counts = {0, 0, 35};
  Answer("turnend", 1);
  ExpectNotices(dialog.requests, {{"財政人材が合計35を国庫に納めました", 250, "", 1, ""}});
  // Once the game is cleared nothing is reported.
  flow.cleared = true;
  // All three counts would raise a notice here, so the empty list can only come from the cleared
  // game.
  flow.counts = {4, 1, 1};
  Answer("turnend", 1);
  EXPECT_TRUE(dialog.requests.empty());
}

// The steps build on each other: the "on" entry and the arbeit value stay set for the answers that
// follow, so their order matters.
TEST_F(PlayerRepliesTest, FollowUpQuestionsAndNotices) {
  Answer("commission", 1);
  ExpectNotices(dialog.requests,
                {{"ユニットの移動と再配置を許可しますか？", 50, "commission2", 2, ""}});
  // With this entry the answer asks roam_hero2 first; without it, as in the table test, roam_hero
  // goes straight to Roam.
  flow.strings["arbeit_player"] = "on";
  Answer("roam_hero", 1);
  ExpectNotices(dialog.requests,
                {{"普通に放浪しますか？\n（傭兵隊長にならない）", 50, "roam_hero2", 2, ""}});
  replies.arbeit = 2;  // already a mercenary captain: no question
  Answer("roam_hero", 1);
  // The entry is still "on", so it is the arbeit value 2 that skips the question and lets the hero
  // roam directly.
  EXPECT_EQ(log, (Log{"Roam"}));
  Answer("employ_hero", 2);
  ExpectNotices(dialog.requests, {{"Annは仕官を断りました", 100, "", 1, "decide3"}});
  // Only the wording depends on this flag: the refusal names a mercenary contract instead of a
  // post.
  replies.freeAgent = true;
  Answer("employ_hero", 2);
  ExpectNotices(dialog.requests, {{"Annは傭兵契約を断りました", 100, "", 1, "decide3"}});
  Answer("all_auto", 1);
  ExpectNotices(
      dialog.requests,
      {{"静観中はスペースキーか中央クリックを押し続ける事で\nポーズできます", 500, "", 1, ""}});
  Answer("gameclear", 1);
  ExpectNotices(dialog.requests, {{"ゲームをクリアしました\n右クリックすると機能ウィンドウが出ます",
                                   500, "", 1, ""}});
  // Each message returned by the retreat becomes a separate notice, in the order given.
  replies.retreatMessages = {"no way back", "none either"};
  Answer("retreat_ok", 1);
  ExpectNotices(dialog.requests, {{"no way back", 50, "", 1, ""}, {"none either", 50, "", 1, ""}});
}

// The pause is a field on the player and leaves no line in the log, so the table of effects cannot
// show it.
TEST_F(PlayerRepliesTest, NpmReplayAsksForPause) {
  Answer("npm_replay", 1);
  EXPECT_TRUE(P().pauseRequested);
}

// The fade shows up as a lock named "sheet" on the task list, which the log does not record
// either.
TEST_F(PlayerRepliesTest, FadeSheetsStartOnTheTaskList) {
  Answer("title", 1);
  EXPECT_TRUE(manager_.task.IsLocked("sheet"));
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the rendering test a suite name of its own.
class GameOverScreenTest : public PlayerRepliesTest {};

// Checks the card by its pixels, since neither the log nor the requests tell what was drawn.
TEST_F(GameOverScreenTest, GameOverShowsItsTitleCardThenFadesToTheTitle) {
  LoadSkins();
  Answer("gameover", 1);
  EXPECT_TRUE(manager_.task.IsLocked("sheet"));
  // Moves on to a point where the card is showing and the fade has not yet taken it away.
  Step(29);
  const std::vector<std::uint32_t> frame = Render();
  SaveShot("reply_gameover_card");
  // Light letters inside the band from 0.4 of the screen's height down.
  int white = 0;
  int whiteElsewhere = 0;
  for (std::int32_t y = 0; y < kH; ++y)
    for (std::int32_t x = 0; x < kW; ++x) {
      // The frame is stored row by row, so pixel (x, y) lies at y * kW + x; the cast keeps the
      // multiplication in size_t.
      const std::uint32_t p = frame[static_cast<std::size_t>(y) * kW + x];
      // A pixel counts as light when its three low bytes are each above 180, so letters need not
      // be pure white. 0xC8C8C8 (200 each) counts, 0xC8C8A0 does not because its last byte is 160.
      const bool isWhite = ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180;
      (y >= 240 && y < 320 ? white : whiteElsewhere) += isWhite;
    }
  // A minimum rather than an exact count, so small changes in letter shapes pass while a missing
  // card fails.
  EXPECT_GT(white, 200);
  // Rows 240 to 319 form the band; one light pixel above or below it means the card is misplaced
  // or something else is drawn.
  EXPECT_EQ(whiteElsewhere, 0);
  // The card ends in the fade to black, which asks for the title scene.
  Step(200);
  // This is the flow_ inherited from the window tests' base, not the fixture's fake flow; scene
  // code 0 is the title.
  EXPECT_EQ(flow_.sceneCode, 0);
}

}  // namespace
