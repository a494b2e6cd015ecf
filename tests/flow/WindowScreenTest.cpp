// The runtime's screen on the real windows: a talk hides the other windows
// and sets the message-wait flag, the end of the talk shows them again and
// closes the talk windows; notices and questions go to the dialog queue,
// pictures to a free picture window.

#include <gtest/gtest.h>

#include "TalkTestSupport.h"
#include "flow/GameEvent.h"
#include "ui/picture/PictureWnd.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/MessageWnd.h"
#include "ui/talk/NameLabelWnd.h"

namespace {

class WindowScreenTest : public talktest::TalkTest {
 protected:
  void SetUp() override {
    TalkTest::SetUp();
    CopyAsset("picture/orlen.png");
    flow.root = &manager_;
    flow.data = data_.get();
    screen.AttachWindows(&manager_.window, &player_);
    other.Setup(2, 4, 0, 100, 200, 100, 0, 255, false, false);
    other.Attach(&manager_.window, &player_);
    other.Open(nullptr);
  }
  GameEvent flow;
  WindowScreen& screen = flow.windowScreen;
  FrameWnd other;
};

TEST_F(WindowScreenTest, ATalkHidesTheOtherWindowsUntilItEnds) {
  screen.ShowTalk("hello", "lisette", "lisette");
  EXPECT_TRUE(flow.messageWait);
  EXPECT_TRUE(other.hidden);
  EXPECT_TRUE(TheMessageWnd().IsOpen());
  EXPECT_TRUE(TheNameLabelWnd().IsOpen());
  EXPECT_EQ(ThePictureWnds()[0].GetPictureName(), "lisette");
  EXPECT_FALSE(manager_.task.IsLocked("message"));  // only in battle
  screen.EndMessage(false);
  EXPECT_FALSE(other.hidden);
  EXPECT_TRUE(other.IsOpen());
  EXPECT_FALSE(TheMessageWnd().IsOpen(true));
  EXPECT_FALSE(TheNameLabelWnd().IsOpen(true));
  EXPECT_FALSE(ThePictureWnds()[0].IsOpen(true));
}

// A talk is finished once its last part has been clicked away, while the
// box still stands open; it is not before, nor once the talk has ended.
TEST_F(WindowScreenTest, ATalkIsFinishedWhenItsLastPartIsClickedAway) {
  EXPECT_FALSE(screen.IsMessageFinished());
  screen.ShowTalk("hello", "", "");
  MessageWnd& message = TheMessageWnd();
  EXPECT_FALSE(screen.IsMessageFinished());
  Click(message, message.rect.left + 100, message.rect.top + 100);
  ASSERT_FALSE(message.showing);
  EXPECT_TRUE(screen.IsMessageFinished());
  screen.EndMessage(true);
  EXPECT_FALSE(screen.IsMessageFinished());
}

TEST_F(WindowScreenTest, InBattleATalkTakesTheMessageLock) {
  flow.playMode = 2;
  screen.ShowTalk("hello", "", "");
  EXPECT_TRUE(manager_.task.IsLocked("message"));
  EXPECT_FALSE(TheNameLabelWnd().IsOpen(true));
  screen.EndMessage(false);
  EXPECT_EQ(manager_.task.QueuedReleases().count("message"), 1u);
}

TEST_F(WindowScreenTest, NoticesAndQuestionsGoToTheQueue) {
  screen.OpenDialogEx("n", "", 1, "lisette", 250, "", "seen");
  screen.OpenSelectDialog("key", "q");
  const auto& queue = TheDialogWnd().Queue();
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue[0].leftFace, "lisette");
  EXPECT_EQ(queue[0].value, 250);
  EXPECT_EQ(queue[0].answerVariable, "seen");
  EXPECT_EQ(queue[1].kind, 2);
  EXPECT_EQ(queue[1].value, 50);
  EXPECT_EQ(queue[1].replyKey, "key");
  EXPECT_TRUE(screen.IsDialogPending());
}

TEST_F(WindowScreenTest, PicturesTakeAFreeWindowOrTheOneShowingThem) {
  screen.ShowPicture(500, "lisette", 9, 200);
  screen.ShowPicture(500, "orlen", 8, 400);
  screen.ShowPicture(500, "lisette", 10, 600);
  EXPECT_EQ(ThePictureWnds()[0].GetPictureName(), "lisette");
  EXPECT_EQ(ThePictureWnds()[0].GetHomeRect().right, 600);
  EXPECT_EQ(ThePictureWnds()[1].GetPictureName(), "orlen");
  screen.HidePicture("orlen");
  EXPECT_FALSE(ThePictureWnds()[1].IsOpen(true));
  EXPECT_TRUE(ThePictureWnds()[0].IsOpen(true));
}

}  // namespace
