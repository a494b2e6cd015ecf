// The player's controller on the real talk windows: the event runtime's
// screen reaches them through the Player (talk with a picture, the click that
// ends the message wait, notices confirmed by key, question answers carried
// out by the reply dispatcher).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "PlayerFakes.h"
#include "PlayerFixture.h"
#include "TalkTestSupport.h"
#include "battle/sides/links/PlayerWiring.h"
#include "battle/sides/player/Player.h"
#include "campaign/map/MapContext.h"
#include "core/loop/Options.h"
#include "core/view/GameMouse.h"
#include "event/services/StrategyWindows.h"
#include "flow/GameEvent.h"
#include "ui/picture/PictureWnd.h"
#include "ui/sheet/SheetFlow.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"

namespace {

class PlayerTalkWindowsTest : public talktest::TalkTest {
 protected:
  void SetUp() override {
    TalkTest::SetUp();
    CopyAsset("picture/orlen.png");
    if (!Definitions().empty()) Reattach("", Definitions());
    manager_.window.mouse = new GameMouse(kW, kH);
    flow.root = &manager_;
    flow.data = data_.get();
    flow.playMode = 1;
    SetSheetFlow(&flow);
    player = std::make_unique<Player>(manager_);
    wiring = std::make_unique<PlayerWiring>(*player, flow, *data_);
    wiring->Install(nullptr, &replies);
    // The confirm key pressed by the test; everything else as wired.
    player->Link({&wiring->flowLink, &wiring->dialog, &wiring->talk, nullptr, &replies, &keys});
    player->Reset();
    other.Setup(2, 4, 0, 100, 200, 100, 0, 255, false, false);
    other.Attach(&manager_.window, player.get());
    other.Open(nullptr);
  }
  virtual std::string Definitions() const { return {}; }
  void TearDown() override {
    SetSheetFlow(&flow_);
    other.Close(false);
    other.owner = nullptr;
    other.player = nullptr;
    TalkTest::TearDown();
    wiring.reset();
    player.reset();
    delete manager_.window.mouse;
    manager_.window.mouse = nullptr;
  }
  // Frames of the windows with the Player acting first, as in a scene.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      player->Act();
      Step();
    }
  }

  playertest::Log log;
  GameEvent flow;
  playertest::ReplyLog replies{log};
  playertest::FakeKeys keys;
  std::unique_ptr<Player> player;
  std::unique_ptr<PlayerWiring> wiring;
  FrameWnd other;
};

TEST_F(PlayerTalkWindowsTest, TheWiringMakesThePlayerTheRuntimesScreen) {
  EXPECT_EQ(&flow.Screen(), &wiring->screen);
  // The strategy map's marches centre the Player's view.
  ASSERT_TRUE(TheMapContext().scrollToCentre);
  flow.sceneArea = flow.fieldRect = {0, 0, 4000, 4000};
  TheMapContext().scrollToCentre(2000, 2000);
  EXPECT_TRUE(flow.Screen().IsScrolling());
  wiring.reset();
  EXPECT_EQ(&flow.Screen(), &flow.windowScreen);
  EXPECT_FALSE(TheMapContext().scrollToCentre);
}

TEST_F(PlayerTalkWindowsTest, TheScriptsViewAndWindowsGoThroughThePlayer) {
  // A scene's world, which the view keeps within.
  flow.sceneArea = flow.fieldRect = {0, 0, 4000, 4000};
  ScreenServices& screen = flow.Screen();
  screen.JumpToCentre(1000, 900);
  EXPECT_EQ(screen.ViewOrigin(), (IntPoint{1000 - kW / 2, 900 - kH / 2}));
  screen.ScrollToCentre(2000, 2000);
  EXPECT_EQ(player->scrollTargetX, 2000 - kW / 2);
  screen.SetScrollEasing(8);
  EXPECT_EQ(player->scrollEasing, 8.0);
  screen.ScrollTo(0, 0);
  EXPECT_EQ(player->scrollTargetX, 0);
  screen.SetZoomTarget(150);
  EXPECT_EQ(player->zoomTarget, 150);
  const StrategyWindows* installed = &wiring->scriptWindows;
  EXPECT_EQ(&flow.Windows(), installed);
  wiring.reset();
  EXPECT_NE(&flow.Windows(), installed);
}

TEST_F(PlayerTalkWindowsTest, ATalkWithAPictureShowsItAndEndsThroughThePlayer) {
  flow.Screen().ShowTalk("hello", "orlen", "lisette");
  EXPECT_TRUE(player->messageMode);
  EXPECT_TRUE(flow.messageWait);
  EXPECT_TRUE(other.hidden);
  EXPECT_TRUE(TheMessageWnd().IsOpen());
  EXPECT_TRUE(TheNameLabelWnd().IsOpen());
  // The picture given with the talk, at the talk box's right edge.
  EXPECT_EQ(ThePictureWnds()[0].GetPictureName(), "orlen");
  EXPECT_EQ(ThePictureWnds()[0].placement, 2);
  EXPECT_EQ(ThePictureWnds()[0].GetHomeRect().right, TheMessageWnd().GetHomeRect().right);
  Frames(40);
  Render();
  SaveShot("player_talk_given_picture");

  flow.Screen().EndMessage(false);
  EXPECT_FALSE(player->messageMode);
  EXPECT_FALSE(other.hidden);
  EXPECT_FALSE(TheMessageWnd().IsOpen(true));
  EXPECT_FALSE(TheNameLabelWnd().IsOpen(true));
  EXPECT_FALSE(ThePictureWnds()[0].IsOpen(true));
}

TEST_F(PlayerTalkWindowsTest, ATalkWithoutSpeakerOrPictureClosesTheName) {
  flow.Screen().ShowTalk("first", "", "lisette");
  flow.Screen().ShowTalk("narration", "", "");
  EXPECT_FALSE(TheNameLabelWnd().IsOpen(true));
  EXPECT_FALSE(ThePictureWnds()[0].IsOpen(true));
  EXPECT_TRUE(TheMessageWnd().IsOpen());
}

TEST_F(PlayerTalkWindowsTest, TheConfirmKeyTurnsThePageAndEndsTheMessageWait) {
  flow.Screen().ShowTalk("one@two", "", "");
  Frames(40);  // flown in and revealed
  ASSERT_TRUE(flow.messageWait);
  ASSERT_EQ(TheMessageWnd().currentPart, 0);
  keys.enter = true;
  Frames(1);
  EXPECT_EQ(TheMessageWnd().currentPart, 1);
  EXPECT_TRUE(flow.messageWait);
  Frames(40);
  keys.enter = true;
  Frames(1);
  EXPECT_FALSE(flow.messageWait);
}

TEST_F(PlayerTalkWindowsTest, AClickEndsTheMessageWaitOnceNoPageIsLeft) {
  // A title card sets the wait without a talk box: a click is all that ends
  // it.
  flow.messageWait = true;
  manager_.task.TakeLock("sheet");
  manager_.window.mouse->leftPressed = 1;
  Frames(1);
  EXPECT_FALSE(flow.messageWait);
  manager_.task.ReleaseLock("sheet");
}

// Nobody plays in this world (no power, no hero). A title card's wait ends
// by itself only in a game nobody can answer; a person watching ends it with
// a click. A talk's wait is the talk box's either way: it turns its pages
// and ends the wait when each has stood its time.
TEST_F(PlayerTalkWindowsTest, ACardWaitsForAPersonWatchingAndATalkTurnsItsPages) {
  constexpr int kWait = MessageWnd::kAutoAdvanceFrames;
  ASSERT_TRUE(data_->IsWatching());
  for (const bool unattended : {true, false}) {
    SCOPED_TRACE(unattended);
    UnattendedGame = unattended;
    flow.messageWait = true;
    manager_.task.TakeLock("sheet");
    Frames(kWait);
    EXPECT_TRUE(flow.messageWait);
    Frames(1);
    EXPECT_EQ(flow.messageWait, !unattended);
    Frames(3 * kWait);
    EXPECT_EQ(flow.messageWait, !unattended);
    manager_.window.mouse->leftPressed = 1;  // the person's click
    Frames(1);
    manager_.window.mouse->leftPressed = 0;
    EXPECT_FALSE(flow.messageWait);
    manager_.task.ReleaseLock("sheet");

    flow.Screen().ShowTalk("one@two", "", "");
    Frames(kWait + 1);
    EXPECT_TRUE(flow.messageWait);
    EXPECT_EQ(TheMessageWnd().currentPart, 0);  // still being revealed, then read
    int frames = kWait + 1;
    while (flow.messageWait && frames < 4 * kWait) {
      Frames(1);
      ++frames;
    }
    EXPECT_FALSE(flow.messageWait);
    EXPECT_EQ(TheMessageWnd().currentPart, 2);  // both pages shown and read
    EXPECT_GT(frames, 2 * kWait);
    player->EndMessage(false);
    Frames(30);
  }
}

// A script's choice menu in a world nobody plays: in a game nobody can
// answer its first option is taken after a talk page's wait; a person
// watching is waited for, however long.
TEST_F(PlayerTalkWindowsTest, AChoiceWaitsForAPersonWatching) {
  constexpr int kWait = MessageWnd::kAutoAdvanceFrames;
  ASSERT_TRUE(data_->IsWatching());
  ChoiceWnd& choice = TheChoiceWnd();
  for (const bool unattended : {false, true}) {
    SCOPED_TRACE(unattended);
    UnattendedGame = unattended;
    data_->SetVar("picked", 7, true);
    choice.Open("picked", {"one", "two"});
    Frames(kWait);
    EXPECT_TRUE(choice.IsOpen());
    Frames(3 * kWait);
    EXPECT_EQ(choice.IsOpen(), !unattended);
    EXPECT_EQ(data_->GetVar("picked").number, unattended ? 0 : 7);
    if (!unattended) {
      EXPECT_TRUE(manager_.task.IsLocked("choice"));
      choice.Choose(1);  // the person's click
      EXPECT_EQ(data_->GetVar("picked").number, 1);
    }
  }
}

TEST_F(PlayerTalkWindowsTest, ANoticeIsConfirmedByTheKey) {
  flow.Screen().OpenDialog("notice", "", 1, 1000);
  Frames(30);
  ASSERT_TRUE(TheDialogWnd().IsOpen(true));
  keys.enter = true;
  Frames(30);
  EXPECT_FALSE(TheDialogWnd().IsOpen(true));
  EXPECT_FALSE(flow.Screen().IsDialogPending());
}

TEST_F(PlayerTalkWindowsTest, AnAnsweredQuestionIsCarriedOutUnderItsKey) {
  flow.Screen().OpenSelectDialog("retreat_ok", "retreat?");
  Frames(30);
  DialogWnd& box = TheDialogWnd();
  ASSERT_TRUE(box.IsOpen(true));
  const IntPoint decide = ContentToScreen(box, box.buttons[0]);
  Click(box, decide.x, decide.y);
  EXPECT_TRUE(wiring->dialog.HasWaitingAnswer());
  EXPECT_EQ(wiring->dialog.WaitingAnswer(), 1);
  Frames(1);
  EXPECT_NE(std::find(log.begin(), log.end(), "RetreatSelected"), log.end());
  EXPECT_FALSE(wiring->dialog.HasWaitingAnswer());
}

TEST_F(PlayerTalkWindowsTest, TheDialogIsOnTheTaskListOnce) {
  // Attaching the dialog puts it on the task list; the Player's reset must
  // not add it a second time, or it would serve its queue twice a frame.
  player->Reset();
  Step();
  player->Reset();
  const auto count = [&](const std::vector<Actionable*>& list) {
    return std::count(list.begin(), list.end(), static_cast<Actionable*>(&TheDialogWnd()));
  };
  EXPECT_EQ(count(manager_.task.ActiveList()) + count(manager_.task.PendingList()), 1);
}

class SpeakerPictureTest : public PlayerTalkWindowsTest {
 protected:
  std::string Definitions() const override {
    return "unit orlen {\n picture = orlen\n picture_floor = bottom\n}\n";
  }
};

TEST_F(SpeakerPictureTest, ASpeakersOwnPictureStandsOnItsFloor) {
  flow.Screen().ShowTalk("hello", "", "orlen");
  PictureWnd& picture = ThePictureWnds()[0];
  EXPECT_EQ(picture.GetPictureName(), "orlen");
  EXPECT_EQ(picture.GetHomeRect().bottom, TheMessageWnd().GetHomeRect().bottom);
  Frames(40);
  Render();
  SaveShot("player_talk_picture");
  // The same speaker again keeps the picture where it is.
  flow.Screen().ShowTalk("again", "", "orlen");
  EXPECT_TRUE(picture.IsOpen(true));
  EXPECT_EQ(picture.GetPictureName(), "orlen");
}

TEST_F(PlayerTalkWindowsTest, TheAutomaticSaveWritesTheGame) {
  const std::filesystem::path file = std::filesystem::path(ScenarioFolder) / "auto.sav";
  std::filesystem::remove(file);
  wiring->flowLink.AutoSave();
  EXPECT_TRUE(std::filesystem::exists(file));
  // A folder that cannot be written: the failure is thrown, for the Player
  // to show.
  const std::string folder = ScenarioFolder;
  ScenarioFolder = "missing/folder/";
  EXPECT_THROW(wiring->flowLink.AutoSave(), std::exception);
  ScenarioFolder = folder;
}

}  // namespace
