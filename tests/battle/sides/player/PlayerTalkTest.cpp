// Dialog requests, talk messages with the "message" lock and the hidden
// windows, and the picture slots.

#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "core/loop/Options.h"
#include "ui/MsgMark.h"
#include "ui/talk/MessageWnd.h"

namespace {

using playertest::Log;
using playertest::PlayerTest;

class PlayerTalkTest : public PlayerTest {
 protected:
  // An open window of the strategy map.
  void OpenPlain(FrameWnd& w) {
    w.Attach(&manager_.window, &P());
    w.Open(nullptr);
  }
};

TEST_F(PlayerTalkTest, DialogOperationsQueueTheirRequests) {
  P().OpenDialog("t", "f", "k", 2, 120, "s");
  P().OpenDialogEx("t2", "", "k2", 1, 50, "", "cut");
  P().ShowError("bad");
  P().OpenSelectDialog("choose", "which");
  ASSERT_EQ(dialog.requests.size(), 4u);
  const auto& r = dialog.requests;
  EXPECT_EQ(r[0].face, "f");
  EXPECT_EQ(r[0].replyKey, "k");
  EXPECT_EQ(r[0].value, 120);
  EXPECT_EQ(r[0].sound, "s");
  EXPECT_EQ(r[1].cutins, "cut");
  EXPECT_EQ(r[2].text, "bad");
  EXPECT_EQ(r[2].replyKey, "");
  EXPECT_EQ(r[2].kind, 1);
  EXPECT_EQ(r[2].value, 50);
  EXPECT_EQ(r[2].sound, "error1");
  EXPECT_EQ(r[3].face, "choose");
  EXPECT_EQ(r[3].replyKey, "choose");
  EXPECT_EQ(r[3].kind, 2);
  EXPECT_EQ(r[3].sound, "");
}

TEST_F(PlayerTalkTest, TalkHidesOtherWindowsAndEndRestoresThem) {
  FrameWnd menu;
  OpenPlain(menu);
  const std::string speaker = "ann";
  flow.picture.picture = "ann_pic";
  P().ShowTalk(&speaker, nullptr, "hello");
  EXPECT_TRUE(P().messageMode);
  EXPECT_TRUE(flow.messageWaiting);
  EXPECT_TRUE(menu.hidden);
  EXPECT_FALSE(menu.open);
  EXPECT_EQ(log[0], "SetMessage hello / ann");
  EXPECT_EQ(log[1], "ShowName ann");
  // Placed with its right edge at the message window's right edge, its
  // bottom at the resting top ("msg").
  EXPECT_EQ(log.back(), "ShowPicture 0 ann_pic 2 700,400");
  log.clear();
  P().EndMessage(false);
  EXPECT_FALSE(P().messageMode);
  EXPECT_FALSE(menu.hidden);
  EXPECT_TRUE(menu.open);
  EXPECT_EQ(log, (Log{"CloseMessage", "CloseName", "ClosePicture 0"}));
  menu.Close(false);
}

TEST_F(PlayerTalkTest, TalkWithoutSpeakerClosesNameAndPictures) {
  talk.flags[1] = 0;
  talk.flags[2] = 8;  // a window of its own stays
  const std::string shown = "Voice";
  P().ShowTalk(nullptr, &shown, "text");
  EXPECT_EQ(log, (Log{"SetMessage text / Voice", "CloseName", "ClosePicture 1"}));
}

TEST_F(PlayerTalkTest, PictureAlreadyShownIsLeftAlone) {
  talk.flags[1] = 2;
  talk.names[1] = "ann_pic";
  flow.picture.picture = "ann_pic";
  const std::string speaker = "ann";
  P().ShowTalk(&speaker, nullptr, "again");
  EXPECT_EQ(log, (Log{"SetMessage again / ann", "ShowName ann"}));
}

TEST_F(PlayerTalkTest, TalkPictureHeights) {
  struct Case {
    const char* name;
    std::int32_t centre;  // context picture_center; -10000 absent
    std::int32_t floorNumber;
    const char* floorText;
    const char* fullBody;
    const char* expected;
  } cases[] = {
      {"msg", -10000, 0, "msg", "off", "ShowPicture 0 p 2 700,400"},
      {"msg full body", -10000, 0, "msg", "on", "ShowPicture 0 p 2 700,560"},
      {"top", -10000, 0, "top", "off", "ShowPicture 0 p 2 700,400"},
      {"bottom", -10000, 0, "bottom", "off", "ShowPicture 0 p 2 700,560"},
      {"base", -10000, 0, "base", "off", "ShowPicture 0 p 2 700,600"},
      {"other word", -10000, 0, "middle", "off", "ShowPicture 0 p 2 700,400"},
      // 400 + 160 × 33 / 100 = 452.8 → 453.
      {"number", -10000, 33, "msg", "off", "ShowPicture 0 p 2 700,453"},
      // 600 × 45 / 100 = 270, anchored at the speaker's own centre.
      {"centre", 45, 0, "msg", "off", "ShowPicture 0 p 2 700,270"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    talk.flags[0] = Unset;
    flow.ints["picture_center"] = c.centre;
    flow.strings["fullbody_detail"] = c.fullBody;
    flow.picture = {"p", 70, c.floorNumber, c.floorText};
    const std::string speaker = "s";
    P().ShowTalk(&speaker, nullptr, "x");
    EXPECT_EQ(log.back(), c.expected);
    const bool anchored = std::find(log.begin(), log.end(), "Anchor 70") != log.end();
    EXPECT_EQ(anchored, c.centre != -10000);
    P().EndMessage(true);
  }
}

TEST_F(PlayerTalkTest, MessageLockIsReleasedEvenWhenTheBattleEndedDuringTheTalk) {
  // A talk outside a battle neither takes nor releases it.
  P().ShowTalk(nullptr, nullptr, "on the map");
  EXPECT_FALSE(manager_.task.IsLocked());
  P().EndMessage(false);
  EXPECT_TRUE(manager_.task.QueuedReleases().empty());

  flow.battleRunning = true;
  P().ShowTalk(nullptr, nullptr, "in battle");
  EXPECT_TRUE(manager_.task.IsLocked("message"));
  EXPECT_EQ(manager_.locked, 1);
  flow.battleRunning = false;  // the battle ends while the talk shows
  P().EndMessage(false);
  EXPECT_EQ(manager_.task.QueuedReleases().count("message"), 1u);
  EXPECT_FALSE(P().messageLockHeld);
}

TEST_F(PlayerTalkTest, InBattleAnotherLockKeepsWindowsHidden) {
  flow.mode = 2;
  flow.battleRunning = true;
  FrameWnd bar;
  OpenPlain(bar);
  P().ShowTalk(nullptr, nullptr, "hold");
  manager_.task.TakeLock("dialog");
  P().EndMessage(false);
  EXPECT_TRUE(bar.hidden);
  EXPECT_TRUE(P().messageMode);
  // A later end with everything un-hides it.
  P().EndMessage(true);
  EXPECT_FALSE(bar.hidden);
  EXPECT_FALSE(P().messageMode);
  bar.Close(false);
}

TEST_F(PlayerTalkTest, OnTheMapABusyScriptKeepsWindowsHidden) {
  FrameWnd menu;
  OpenPlain(menu);
  P().ShowTalk(nullptr, nullptr, "the script goes on");
  flow.eventBusy = true;
  P().EndMessage(false);
  EXPECT_TRUE(menu.hidden);
  EXPECT_TRUE(P().messageMode);
  flow.eventBusy = false;
  P().EndMessage(false);
  EXPECT_FALSE(menu.hidden);
  EXPECT_FALSE(P().messageMode);
  menu.Close(false);
}

// A message wait that no talk holds (a title card's) ends by itself only in
// a game nobody can answer (the driver's watched games), in the frame after
// an unattended talk's last page would have gone on. A person ends it with a
// click, also a person who only watches (no power, no hero); while the talk
// box shows a talk not read to its end the box ends the wait itself.
TEST_F(PlayerTalkTest, AMessageWaitEndsByItselfOnlyWhereNobodyCanClick) {
  constexpr std::int32_t kWait = MessageWnd::kAutoAdvanceFrames;
  struct Case {
    const char* what;
    bool unattended, power, hero, unreadTalk, ends;
  } cases[] = {
      {"nobody can answer", true, false, false, false, true},
      {"a person watching", false, false, false, false, false},
      {"a person's power", false, true, false, false, false},
      {"a person's lone hero", false, false, true, false, false},
      {"a talk on the screen", true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnattendedGame = c.unattended;
    flow.hasPower = c.power;
    flow.hasHero = c.hero;
    talk.unreadTalk = c.unreadTalk;
    flow.messageWaiting = true;
    for (std::int32_t frame = 0; frame < kWait; ++frame) P().Act();
    EXPECT_TRUE(flow.messageWaiting);
    P().Act();
    EXPECT_EQ(flow.messageWaiting, !c.ends);
    for (std::int32_t frame = 0; frame < 3 * kWait; ++frame) P().Act();
    EXPECT_EQ(flow.messageWaiting, !c.ends);
    flow.messageWaiting = false;
    P().Act();
  }
}

// A question (a yes-or-no dialog) is answered with its first button after
// the time a message waits only in a game nobody can answer; a person's
// question waits for the person, also on the selection screens and in the
// person's watching mode, where the world has neither a power nor a hero of
// the player.
TEST_F(PlayerTalkTest, OnlyAQuestionNobodyCanAnswerIsAnsweredWithItsFirstButton) {
  constexpr std::int32_t kWait = MessageWnd::kAutoAdvanceFrames;
  for (const bool unattended : {true, false}) {
    SCOPED_TRACE(unattended);
    UnattendedGame = unattended;
    dialog.asking = true;
    dialog.firstAnswers = 0;
    for (std::int32_t frame = 0; frame < kWait; ++frame) P().Act();
    EXPECT_EQ(dialog.firstAnswers, 0);
    for (std::int32_t frame = 0; frame < 3 * kWait; ++frame) P().Act();
    EXPECT_EQ(dialog.firstAnswers, unattended ? 1 : 0);
    dialog.asking = false;
    P().Act();
  }
}

// The frames are those of one wait with nothing else to end it: a talk
// shown in between, or a wait ended and begun again, starts the count anew.
TEST_F(PlayerTalkTest, TheUnattendedWaitCountsOnlyItsOwnFrames) {
  constexpr std::int32_t kWait = MessageWnd::kAutoAdvanceFrames;
  const auto frames = [this](std::int32_t count) {
    for (std::int32_t frame = 0; frame < count; ++frame) P().Act();
  };
  UnattendedGame = true;  // nobody can answer
  flow.messageWaiting = true;
  frames(kWait - 10);
  talk.unreadTalk = true;  // a talk comes up while the card holds
  frames(20);
  talk.unreadTalk = false;  // and has been read: the card's wait goes on
  frames(kWait);
  EXPECT_TRUE(flow.messageWaiting);
  frames(1);
  EXPECT_FALSE(flow.messageWaiting);

  flow.messageWaiting = true;
  frames(kWait - 10);
  flow.messageWaiting = false;  // a click
  frames(1);
  flow.messageWaiting = true;  // the next card
  frames(kWait);
  EXPECT_TRUE(flow.messageWaiting);
  frames(1);
  EXPECT_FALSE(flow.messageWaiting);
}

TEST_F(PlayerTalkTest, PictureSlots) {
  EXPECT_EQ(P().ShowPicture("a", 1, 0, 0), 0);
  EXPECT_EQ(P().ShowPicture("b", 1, 0, 0), 0);  // same flags: the same window
  EXPECT_EQ(P().ShowPicture("c", 0, 0, 0), 1);
  // Bit 3 asks for a window of its own: the last free one, then none.
  EXPECT_EQ(P().ShowPicture("d", 9, 0, 0), 2);
  EXPECT_EQ(P().ShowPicture("e", 9, 0, 0), -1);
  log.clear();
  P().HidePicture(nullptr);  // only flags 0
  EXPECT_EQ(log, (Log{"ClosePicture 1"}));
  log.clear();
  const std::string b = "b";
  P().HidePicture(&b);
  EXPECT_EQ(log, (Log{"ClosePicture 0"}));
  log.clear();
  P().CloseAllPictures();  // the own window (bit 3) stays
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(talk.flags[2], 9);
}

}  // namespace
