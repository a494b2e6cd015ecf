// The endings as the player sees them on the real windows: a watcher's
// notice that the wars are over (reply key "gameclear"), and a leader's two
// victory notices followed by the "Congratulation" title card. With
// RENDER_TEST_PNG_DIR set, the frames are written out to be looked at.

#include <gtest/gtest.h>

#include "TalkTestSupport.h"
#include "core/view/GameView.h"
#include "flow/GameEvent.h"
#include "flow/turn/FlowTurnScreens.h"
#include "flow/turn/GameCtrl.h"
#include "script/GameData.h"
#include "ui/sheet/SheetSkins.h"
#include "ui/talk/DialogWnd.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

using uitest::Cp;

class EndingScreenshotTest : public talktest::TalkTest {
 protected:
  void SetUp() override {
    TalkTest::SetUp();
    Reattach("", R"(
class soldier {
}
unit queen {
  class = soldier
  talent = on
  name = エリス
}
spot castle {
  member = queen
}
power kingdom {
  master = queen
  member = castle
  name = 白百合王国
}
)");
    data_->SetScenarioName("s");
    data_->InitRecordTables();
    data_->GetOrCreateSpot("castle");
    data_->GetOrCreatePower("kingdom");
    flow_.Init(&manager_, &manager_.window, data_.get());
    flow_.windowScreen.AttachWindows(&manager_.window, &player_);
    ctrl_.Reset(&flow_);
    ctrl_.SetScreens(&screens_);
    backdrop_ =
        std::make_unique<DungeonSheetSkin>(0x305070, 255, 255, &manager_.window, 1, 0x102030, 100);
    manager_.window.view->AddFrontView(backdrop_.get());
  }
  void TearDown() override {
    manager_.window.view->RemoveFrontView(backdrop_.get());
    TalkTest::TearDown();
  }
  // Frames until the dialog window shows a request fully.
  bool StepUntilDialogShown() {
    DialogWnd& dialog = TheDialogWnd();
    for (int i = 0; i < 100; ++i) {
      Step();
      if (dialog.IsOpen() && dialog.counter >= 12) return true;
    }
    return false;
  }

  GameEvent flow_;
  GameCtrl ctrl_;
  FlowTurnScreens screens_{flow_};
  std::unique_ptr<DungeonSheetSkin> backdrop_;
};

TEST_F(EndingScreenshotTest, AWatcherIsToldTheWarsAreOver) {
  ctrl_.ShowEnding();
  ASSERT_TRUE(StepUntilDialogShown());
  DialogWnd& dialog = TheDialogWnd();
  EXPECT_EQ(dialog.currentKey, "gameclear");
  const auto frame = Render();
  SaveShot("ending_watcher");
  EXPECT_GT(WhitePixels(frame, dialog.rect), 100);
  dialog.PressConfirm();
  Step(5);
  EXPECT_TRUE(dialog.TakeAnswer("gameclear"));
  EXPECT_TRUE(ctrl_.IsGameClear());
}

TEST_F(EndingScreenshotTest, AVictoryShowsItsNoticesThenTheTitleCard) {
  data_->SetPlayerPower(data_->FindPower("kingdom"));
  data_->SetHero(data_->FindUnit("queen"));
  ctrl_.ShowEnding();
  EXPECT_TRUE(ctrl_.IsGameClear());
  DialogWnd& dialog = TheDialogWnd();
  for (int notice = 1; notice <= 2; ++notice) {
    ASSERT_TRUE(StepUntilDialogShown()) << notice;
    if (notice == 1) {
      Render();
      SaveShot("ending_victory_notice");
    }
    dialog.PressConfirm();
    Step(3);
  }
  // The card fades in over 50 frames once the notices are answered, then
  // leaves with its chain.
  Step(44);
  EXPECT_FALSE(dialog.IsOpen());
  const auto frame = Render();
  SaveShot("ending_victory");
  // The band's top lies at 0.4 of the screen's height (240), as the game
  // over card's: white letters in it, nothing white elsewhere.
  EXPECT_GT(WhitePixels(frame, {0, 240, kW, 320}), 300);
  EXPECT_EQ(WhitePixels(frame, {0, 0, kW, 240}), 0);
  EXPECT_EQ(WhitePixels(frame, {0, 320, kW, kH}), 0);
  Step(12);
  EXPECT_EQ(manager_.task.QueuedReleases().count("sheet"), 1u);
}

}  // namespace
