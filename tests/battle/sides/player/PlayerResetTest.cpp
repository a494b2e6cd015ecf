// A scene entry puts the player's input and view state back, empties the
// open-window list without closing anything, and attaches the dialog on
// every screen; the event runtime's screen services reach the player.

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "battle/sides/links/PlayerScreenServices.h"
#include "battle/sides/player/WindowTable.h"
#include "event/EventRunner.h"

namespace {

using playertest::Log;
using playertest::PlayerTest;

class PlayerResetTest : public PlayerTest {};

TEST_F(PlayerResetTest, ResetPutsTheStateBack) {
  FrameWnd box;
  dialog.window = &box;
  FrameWnd open;
  open.Attach(&manager_.window, &P());
  open.Open(nullptr);
  P().dragStartX = 5;
  P().orderDragging = P().messageMode = P().selectPending = true;
  P().zoom = P().zoomTarget = 50;
  P().edgeScrollArmed = false;
  P().edgeScrollFrames = 30;
  P().supportRequest = 3;
  P().lastMark = 7;
  P().scrollEasing = 5;
  P().heroBgmPlaying = true;
  P().formationMode = 4;
  P().Reset();
  EXPECT_TRUE(P().Windows().empty());
  EXPECT_TRUE(open.open);  // emptied, not closed
  EXPECT_EQ(P().dragStartX, Unset);
  EXPECT_FALSE(P().orderDragging || P().messageMode || P().selectPending);
  EXPECT_EQ(P().zoom, 0);
  EXPECT_EQ(P().zoomTarget, 0);
  EXPECT_TRUE(P().edgeScrollArmed);
  EXPECT_EQ(P().edgeScrollFrames, 0);
  EXPECT_EQ(P().supportRequest, 0);
  EXPECT_EQ(P().lastMark, Unset);
  EXPECT_EQ(P().scrollEasing, Player::kScrollEasing);
  EXPECT_EQ(P().formationMode, 1);
  EXPECT_EQ(P().formationAngle, 3.1415927410125732);
  EXPECT_TRUE(P().heroBgmPlaying);  // kept
  // The dialog is attached and acts on every screen.
  EXPECT_TRUE(box.attached);
  EXPECT_EQ(box.player, &P());
  EXPECT_TRUE(OnTaskList(&box));
  // The strategy map attaches the menus.
  EXPECT_EQ(TheWindowTable().commandMenu.player, &P());
  EXPECT_EQ(TheWindowTable().powerPanel.player, &P());
  // And the status windows and the lists.
  for (FrameWnd* window : {static_cast<FrameWnd*>(&TheWindowTable().status),
                           static_cast<FrameWnd*>(&TheWindowTable().tempStatus),
                           static_cast<FrameWnd*>(&TheWindowTable().personsList),
                           static_cast<FrameWnd*>(&TheWindowTable().powersList)}) {
    EXPECT_EQ(window->player, &P());
  }
  open.Close(false);
  // The dialog window lives on this test's stack.
  manager_.task.RemoveTask(&box, false);
}

TEST_F(PlayerResetTest, ResetInputStateReleasesCaptureAndHover) {
  struct Probe : FrameWnd {
    std::int32_t OnMouseUp(std::int32_t x, std::int32_t y) override {
      up = {x, y};
      return 0;
    }
    void OnMouseLeave() override { ++leaves; }
    IntPoint up{0, 0};
    int leaves = 0;
  } captured, hovered;
  P().capturedWindow = &captured;
  P().hoveredWindow = &hovered;
  P().dragStartX = P().dragStartY = 1;
  P().orderDragging = true;
  P().ResetInputState();
  EXPECT_EQ(captured.up, (IntPoint{-10000, -10000}));
  EXPECT_EQ(hovered.leaves, 1);
  EXPECT_EQ(P().capturedWindow, nullptr);
  EXPECT_EQ(P().hoveredWindow, nullptr);
  EXPECT_EQ(P().dragStartY, Unset);
  EXPECT_FALSE(P().orderDragging);
}

TEST_F(PlayerResetTest, ScreenServicesReachThePlayer) {
  EventRunner runner;
  runner.root = &manager_;
  PlayerScreenServices screens(runner, P());
  screens.OpenDialog("q", "key", 2, 50);
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0].replyKey, "key");
  dialog.pending = true;
  EXPECT_TRUE(screens.IsDialogPending());
  screens.ShowTalk("hi", "", "ann");
  EXPECT_TRUE(P().messageMode);
  EXPECT_EQ(log[1], "ShowName ann");
  screens.EndMessage(true);
  EXPECT_FALSE(P().messageMode);
  P().ScrollTo(100, 0);
  EXPECT_TRUE(screens.IsScrolling());
  screens.StartFadeOut(0, 10);
  EXPECT_TRUE(manager_.task.IsLocked("sheet"));
}

}  // namespace
