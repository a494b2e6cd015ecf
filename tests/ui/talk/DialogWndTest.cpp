// The dialog queue: notices that close by themselves, questions that wait,
// the click block of long notices, the answers and the lock, one request
// after another, the sizes of the box and texts too long for the screen.

#include <gtest/gtest.h>

#include "TalkTestSupport.h"
#include "core/image/PictureCache.h"
#include "core/loop/Options.h"
#include "ui/talk/DialogWnd.h"
#include "ui/talk/TalkHooks.h"
#include "world/ContextSettings.h"

namespace {

using talktest::TalkTest;
using uitest::Cp;

// Drives the dialog frame by frame: a test pushes requests, calls Step, then reads the window's
// fields, the last effect played and the state of the "dialog" lock. The helpers below hide two
// details: a release is queued before it takes effect, and button rectangles are in content
// coordinates.
class DialogWndTest : public TalkTest {
 protected:
  void SetUp() override {
    TalkTest::SetUp();
    Step(1);  // the dialog joins the task list
  }

  DialogWnd& dialog = TheDialogWnd();

  // IsLocked alone is not enough: a queued release means the lock is already being given up, so
  // the lock counts as held only when no release for it waits.
  bool Locked() const {
    return manager_.task.IsLocked("dialog") && manager_.task.QueuedReleases().count("dialog") == 0;
  }
  bool Released() const { return manager_.task.QueuedReleases().count("dialog") == 1; }
  // The rectangle is converted at the moment of the call, so the dialog must already be open and
  // laid out, and the point fits the scroll position of that moment.
  void Press(std::int32_t button) {
    const IntPoint p = ContentToScreen(dialog, dialog.buttons[button]);
    Click(dialog, p.x, p.y);
  }
  // Steps until the dialog is open; the number of frames.
  int StepUntilOpen(int limit = 10) {
    // Steps before it looks, so a dialog that opens in the first frame gives 1, never 0.
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (dialog.IsOpen()) return i;
    }
    return -1;
  }
};

// The parameter is the request's key and the answer expected once the notice has timed out.
class NoticeTimeoutTest : public DialogWndTest,
                          public testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(NoticeTimeoutTest, ClosesByItselfAfterItsValueAndLeavesAnAnswerOnlyWithAKey) {
  const std::string key = GetParam().first;
  const std::int32_t answer = GetParam().second;
  {
    // The arguments are the result variable, the text, the key, the number of buttons (1 for a
    // notice, 2 for a question), the value in frames, the opening sound and the face.
    dialog.PushMessage("", "hello", key, 1, 50, "", "");
    // The lock is taken by the push itself, a frame before the window shows.
    EXPECT_TRUE(Locked());
    EXPECT_EQ(StepUntilOpen(), 1);
    EXPECT_EQ(effects_.back(), "decide11");
    // The frame that opens the notice does not count: with a value of 50 it is still open 49 steps
    // later and closes in the 50th.
    Step(49);
    EXPECT_TRUE(dialog.IsOpen());
    Step(1);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.answer, answer);
    EXPECT_TRUE(Released());
    // With a key the request stays pending after the window has closed, until TakeAnswer collects
    // it. Without one nothing is left to collect and TakeAnswer returns false.
    EXPECT_EQ(dialog.IsPending(), !key.empty());
    EXPECT_EQ(dialog.TakeAnswer(key), !key.empty());
    EXPECT_FALSE(dialog.IsPending());
  }
}

// make_pair turns both literals into const char*, so the two pairs have the same type although the
// strings differ in length.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutKey, NoticeTimeoutTest,
                         testing::Values(std::make_pair("", 0), std::make_pair("k", 1)));

TEST_F(DialogWndTest, ALongNoticeIgnoresClicksInItsFirstFrames) {
  dialog.PushMessage("", "wait", "", 1, 500, "", "");
  StepUntilOpen();
  Step(24);  // the counter is at 24
  Press(0);
  EXPECT_TRUE(dialog.IsOpen());
  // The press itself is refused, not just the release, so no button stays marked as pressed.
  EXPECT_EQ(dialog.pressed, Unset);
  // At counter 25 the same click is accepted.
  Step(1);
  Press(0);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_TRUE(Released());
}

TEST_F(DialogWndTest, AQuestionWaitsForAClickAndPlaysTheSoundOfItsButton) {
  struct Case {
    std::int32_t button;
    std::int32_t answer;
    std::int32_t variable;
    const char* sound;
  };
  for (const Case& c : {Case{0, 1, 1, "decide12"}, Case{1, 2, 0, "decide4"}}) {
    dialog.PushMessage("reply", "sure?", "q", 2, 50, "", "");
    // Looks at IsLocked only: in the second pass no frame has run since the first pass queued its
    // release.
    EXPECT_TRUE(manager_.task.IsLocked("dialog"));
    StepUntilOpen();
    // The value of 50 does not close a question; 1000 frames later it still waits.
    Step(1000);
    EXPECT_TRUE(dialog.IsOpen());
    Press(c.button);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.answer, c.answer);
    EXPECT_EQ(data_->GetVar("reply").number, c.variable);
    EXPECT_EQ(effects_.back(), c.sound);
    EXPECT_TRUE(Released());
    // Taking the answer is also what lets the second pass open its question, because an answer
    // left untaken holds back the queue.
    EXPECT_TRUE(dialog.TakeAnswer("q"));
  }
}

TEST_F(DialogWndTest, ReleasingOutsideThePressedButtonGivesNoAnswer) {
  dialog.PushMessage("", "sure?", "q", 2, 50, "", "");
  StepUntilOpen();
  const IntPoint p = ContentToScreen(dialog, dialog.buttons[0]);
  EXPECT_EQ(dialog.OnPress(true, p.x, p.y), MouseResult::Capture);
  // Press and release are sent separately so that they can differ in place. The release is
  // handled, yet gives no answer, and the question keeps its lock.
  EXPECT_EQ(dialog.OnClick(p.x + 200, p.y), MouseResult::Handled);
  EXPECT_TRUE(dialog.IsOpen());
  EXPECT_EQ(dialog.answer, 0);
  EXPECT_TRUE(Locked());
}

TEST_F(DialogWndTest, QueuedRequestsShowOneAfterAnotherUnderOneLock) {
  dialog.PushMessage("", "first", "", 1, 10, "", "");
  dialog.PushMessage("", "second", "", 1, 10, "decide3", "");
  // The second request joins the lock of the first instead of adding another.
  EXPECT_EQ(manager_.locked, 1);
  StepUntilOpen();
  Step(10);
  EXPECT_FALSE(dialog.IsOpen());
  // The first notice has closed, but the lock stays because a request is still queued.
  EXPECT_TRUE(Locked());
  // After a close the next request takes two steps to open, where an idle queue needs one.
  EXPECT_EQ(StepUntilOpen(), 2);
  EXPECT_EQ(effects_.back(), "decide3");
  Step(10);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_TRUE(Released());
  EXPECT_FALSE(dialog.IsPending());
}

TEST_F(DialogWndTest, AnAnsweredKeyMustBeTakenBeforeTheNextRequestOpens) {
  dialog.PushMessage("", "one", "k", 1, 5, "", "");
  dialog.PushMessage("", "two", "", 1, 5, "", "");
  StepUntilOpen();
  Step(5);
  // These five frames would be enough to open the second notice; the untaken "k" is what stops it.
  Step(5);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_TRUE(dialog.TakeAnswer("k"));
  EXPECT_GT(StepUntilOpen(), 0);
}

TEST_F(DialogWndTest, BoxSizesFollowTheTextAndTheFaces) {
  // One short line without faces: 300 px of content plus 24, plus the frame.
  dialog.PushMessage("", "ok", "", 1, 50, "", "");
  StepUntilOpen();
  EXPECT_EQ(dialog.contentSizeRect.right, 324);
  EXPECT_EQ(dialog.windowRect.right, 324 + 32);
  EXPECT_EQ(dialog.buttons[0].right - dialog.buttons[0].left, 80);
  EXPECT_EQ(dialog.rect.left, (kW - dialog.windowRect.right) / 2);
  // Lets the notice run out, since the next request cannot open before this one has closed.
  Step(50);
  // A face at the left makes the content 304 + 24 wide and at least 96 tall.
  dialog.PushMessage("", "ok", "", 1, 50, "", "lisette");
  StepUntilOpen();
  EXPECT_EQ(dialog.contentSizeRect.right, 328);
  EXPECT_EQ(dialog.ContentHeight(), 96 + 58);
  Step(50);
  // A question is at least 300 + 32 wide with two buttons 20 px apart.
  dialog.PushMessage("", "q", "k", 2, 50, "", "");
  StepUntilOpen();
  EXPECT_EQ(dialog.contentSizeRect.right, 332);
  EXPECT_EQ(dialog.buttons[1].left - dialog.buttons[0].right, 20);
}

TEST_F(DialogWndTest, ATextTallerThanTheScreenScrollsInsideIt) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += Cp("長い知らせの行です。") + "\n";
  dialog.PushMessage("", text, "", 1, 50, "", "");
  StepUntilOpen();
  EXPECT_TRUE(dialog.scrollable);
  EXPECT_LE(dialog.windowRect.bottom, kH);
  EXPECT_GE(dialog.rect.top, 0);
  // Only the text's height is limited; the 58 px added to it are the same as in the face case
  // above, 96 + 58.
  EXPECT_LE(dialog.ContentHeight(), DialogWnd::kMaxTextHeight + 58);
  // The surface has to hold the whole scrolled content, not just the part in view.
  EXPECT_GE(dialog.ContentSurface().bitmap.height, dialog.ContentHeight());
  // The button lies inside the content and is reached by scrolling.
  EXPECT_LE(dialog.buttons[0].bottom, dialog.ContentHeight());
}

TEST_F(DialogWndTest, NothingOpensWhileATalkWaits) {
  // A waiting talk delays the request without dropping it: it opens in the first step after the
  // flag is cleared.
  flow_.messageWaiting = true;
  dialog.PushMessage("", "later", "", 1, 50, "", "");
  Step(5);
  EXPECT_FALSE(dialog.IsOpen());
  flow_.messageWaiting = false;
  EXPECT_EQ(StepUntilOpen(), 1);
}

TEST_F(DialogWndTest, ConfirmByKeyboardAnswersANotice) {
  dialog.PushMessage("seen", "ok", "", 1, 500, "", "");
  StepUntilOpen();
  // Pressed right after opening, with the counter at 0. The block on early clicks of a long notice
  // does not apply to the key.
  dialog.PressConfirm();
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(data_->GetVar("seen").number, 1);
}

// The key confirms a notice taller than the screen wherever its scroll bar
// stands, the button scrolled out of view or not; the next queued notice
// opens after the usual two steps of the queue (the player reads the key
// before the queue steps in the same frame, so it shows in the next one).
TEST_F(DialogWndTest, ConfirmByKeyboardAnswersANoticeTallerThanTheScreenAtAnyScroll) {
  std::string text;  // 100,000 characters
  for (int i = 0; i < 10000; ++i) text += Cp("長い知らせの行です。");
  for (const double at : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(at);
    // Reset in each pass, so that the 1 read later comes from this pass's key press.
    data_->SetVar("seen", 0, true);
    dialog.PushMessage("seen", text, "", 1, 250, "", "");
    dialog.PushMessage("", "next", "", 1, 250, "", "");
    StepUntilOpen();
    ASSERT_TRUE(dialog.scrollable);
    // The height out of view is the scroll range, so the factors 0, 0.5 and 1 mean top, middle and
    // bottom.
    const std::int32_t hidden = dialog.ContentHeight() - dialog.ContentVisibleHeight();
    dialog.ScrollContentTo(static_cast<std::int32_t>(at * hidden));
    // The button is shown only with the scroll bar at the bottom.
    const bool buttonShown =
        dialog.buttons[0].bottom <= dialog.ScrollOffset() + dialog.ContentVisibleHeight();
    EXPECT_EQ(buttonShown, at == 1.0);
    Step(199);
    ASSERT_TRUE(dialog.IsOpen());
    ASSERT_EQ(dialog.counter, 199);
    // Frame 200 of the notice: the key, then the queue's step.
    dialog.PressConfirm();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(data_->GetVar("seen").number, 1);
    Step(1);
    EXPECT_FALSE(dialog.IsOpen());
    Step(1);
    ASSERT_TRUE(dialog.IsOpen());
    // A request stays at the front of the queue while it shows, so the open notice is the one
    // entry left.
    ASSERT_EQ(dialog.Queue().size(), 1u);
    EXPECT_EQ(dialog.Queue().front().text, "next");
    dialog.PressConfirm();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_TRUE(Released());
    Step(2);
  }
}

}  // namespace

namespace {

class PowerNoticeTest : public DialogWndTest {
 protected:
  // The pointers are addresses inside a char array and serve only to tell powers apart. No
  // PowerData lives there, so neither hooks nor tests may read through them.
  const PowerData* Power(int i) const { return reinterpret_cast<const PowerData*>(&powers_[i]); }
  int Index(const PowerData* p) const {
    return static_cast<int>(reinterpret_cast<const char*>(p) - powers_);
  }
  void SetUp() override {
    DialogWndTest::SetUp();
    TalkHooks& hooks = TheTalkHooks();
    // The hooks write their calls into one list, which lets a test check their order as well as
    // their arguments. They capture this and are valid only while the fixture lives.
    hooks.resetPlayerInput = [this] { calls.push_back("reset"); };
    hooks.masterName = [this](const PowerData* p) {
      // Only power 0 has a master; the others give an empty name, which leads to the default face.
      return p == Power(0) ? std::string("lisette") : std::string();
    };
    hooks.clearSpotMarks = [this] { calls.push_back("clear"); };
    hooks.markPowerSpots = [this](const PowerData* p, std::int32_t mark) {
      calls.push_back("mark " + std::to_string(Index(p)) + " " + std::to_string(mark));
    };
    hooks.showStatus = [this](const std::string&) { calls.push_back("status"); };
    hooks.centreOnPower = [this](const PowerData* p) {
      calls.push_back("centre " + std::to_string(Index(p)));
    };
  }
  char powers_[3] = {};
  std::vector<std::string> calls;
};

TEST_F(PowerNoticeTest, MarksTheSpotsOfThePowersWhileItShows) {
  struct Case {
    std::int32_t value;
    std::vector<std::string> marks;
  };
  for (const Case& c :
       {Case{62, {"mark 1 0", "mark 0 6"}}, Case{63, {"mark 2 1", "mark 1 0", "mark 0 6"}},
        Case{41, {"mark 1 2", "mark 0 6"}}, Case{61, {"mark 1 0", "mark 0 6"}}, Case{50, {}}}) {
    calls.clear();
    // The value does two jobs: it picks which powers are marked and with what number, and it is
    // the notice's time in frames. The left face belongs to the third argument's power, the right
    // face to the first's.
    dialog.PushPowerNotice(Power(1), "deal", Power(0), Power(2), c.value);
    // Pushing only resets the player's input; the marks wait until the notice opens.
    EXPECT_EQ(calls, std::vector<std::string>{"reset"});
    EXPECT_EQ(dialog.Queue().back().leftFace, "lisette");
    EXPECT_EQ(dialog.Queue().back().rightFace, "________");
    EXPECT_EQ(dialog.Queue().back().sound, "decide12");
    for (int i = 0; i < 5 && !dialog.IsOpen(); ++i) Step();
    ASSERT_TRUE(dialog.IsOpen());
    std::vector<std::string> expected{"reset"};
    if (!c.marks.empty()) {
      expected.push_back("clear");
      expected.insert(expected.end(), c.marks.begin(), c.marks.end());
      // After the marks come the status and the centring on power 0, the third argument. For value
      // 50 none of these calls happen.
      expected.insert(expected.end(), {"status", "centre 0"});
    }
    EXPECT_EQ(calls, expected) << c.value;
    Step(c.value + 1);
    EXPECT_FALSE(dialog.IsOpen());
  }
}

TEST_F(PowerNoticeTest, APowerWithoutAMasterFallsBackToTheDefaultFace) {
  // Supplies the picture for power 0's master, who stands at the right here because power 0 is the
  // first argument.
  CopyAsset("face/lisette.png");
  dialog.PushPowerNotice(Power(0), "x", Power(1), nullptr, 62);
  Step(2);
  ASSERT_TRUE(dialog.IsOpen());
  // Only the right face exists: the notice is laid out with both faces.
  EXPECT_EQ(dialog.contentSizeRect.right, 200 + 208 + 24);
}

}  // namespace

namespace {

TEST_F(PowerNoticeTest, AnAnswerAboutAPowersOfferMarksThatPowersSpots) {
  TheTalkHooks().currentPower = [this] { return Power(2); };
  dialog.PushMessage("", "friends?", "diplo_friendly_test", 2, 50, "", "");
  Step(2);
  ASSERT_TRUE(dialog.IsOpen());
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  // Unlike a power notice, this one neither resets the input nor centres the view.
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "mark 2 " + std::to_string(Unset)}));
}

TEST_F(DialogWndTest, CutinsOfANoticeShowByThePortraitLevel) {
  std::vector<std::string> shown;
  TheTalkHooks().showNamedPicture = [&shown](const std::string& name, std::int32_t kind) {
    shown.push_back(name + " " + std::to_string(kind));
  };
  FullbodyDetail = true;
  PortraitEffectCut = 7;
  dialog.QueueCutin("talk@@@1", "a", 5);  // cut from level 7
  dialog.QueueCutin("talk@@@1", "b", 3);
  dialog.QueueCutin("talk@@@1", "c", 1000);
  dialog.QueueCutin("other", "d", 3);
  // The first argument ties the notice to the cutins queued under the same string; "d" was queued
  // under another.
  dialog.PushMessage("talk@@@1", "news", "", 1, 50, "", "");
  Step(2);
  FullbodyDetail = false;
  // With the level at 7, "a" is left out, "b" keeps its number 3 and "c" with 1000 comes out as 9,
  // after the picture "talk" named by the part before the @ signs.
  EXPECT_EQ(shown, (std::vector<std::string>{"b 3", "talk 9", "c 9"}));
  // "a" leaves the queue although it was not shown; only "d" remains.
  EXPECT_EQ(dialog.Cutins().size(), 1u);
}

}  // namespace
