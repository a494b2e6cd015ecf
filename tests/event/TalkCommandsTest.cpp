// The talk, dialog, title and music commands, and the picture and effect
// commands that go to the screen and the stage services: what each passes
// on with the argument forms the scenario guide gives.

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "core/Unset.h"
#include "core/loop/Options.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/services/StageServices.h"
#include "platform/gdi/Font.h"
#include "platform/sys/TextCodec.h"
#include "support/RecordingMusic.h"
#include "ui/picture/PictureWnd.h"
#include "ui/talk/ChoiceWnd.h"
#include "ui/talk/MessageWnd.h"

namespace {

using eventtest::EventTest;

using FakeMusic = testsupport::RecordingMusic;

class FakeStage : public StageServices {
 public:
  void ShowChara(const std::string& key, std::int32_t x, std::int32_t y, std::int32_t w,
                 std::int32_t h) override {
    calls.push_back("chara " + key + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(w) + " " + std::to_string(h));
  }
  // One fixed key counts as already on the stage, so a test can reach both the case of a new
  // sprite and that of an existing one.
  bool HasChara(const std::string& key) const override { return key == "shown"; }
  void FireSkill(const std::string& skill, std::int32_t x, std::int32_t y, double angle) override {
    // The angle arrives in radians and is written in thousandths, cut off and not rounded: 90
    // degrees is 1.5707..., recorded as 1570.
    calls.push_back("skill " + skill + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(static_cast<int>(angle * 1000)));
  }
  // The two origins differ from each other and from 0, so a swapped or forgotten origin shows in
  // the recorded points.
  std::int32_t ViewOriginX() const override { return 1000; }
  std::int32_t ViewOriginY() const override { return 2000; }
  void ShowCutin(const std::string& name, std::int32_t a, std::int32_t b, std::int32_t c) override {
    calls.push_back("cutin " + name + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                    std::to_string(c));
  }
  void SetBlindMode(std::int32_t mode) override {
    calls.push_back("blind " + std::to_string(mode));
  }
  std::vector<std::string> calls;
};

class TalkCommandsTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    runner.SetMusicOutput(&music);
    runner.SetStageServices(&stage);
  }
  void TearDown() override {
    // The message window and the picture settings are shared by the whole program, not owned by
    // the fixture, so they are put back here or the next test would start with this one's changes.
    TheMessageWnd().atTop = false;
    TheMessageWnd().ResetColour();
    PictureWnd::ResetSharedSettings();
    EventTest::TearDown();
  }
  // Runs a one-event script made of the statements; the closing of the
  // message mode at the end of every event is left out of the calls.
  void Run(const std::string& statements) {
    // A test may call this several times; a new name each time keeps the event apart from those
    // loaded before.
    const std::string name = "e" + std::to_string(++events_);
    Load("event " + name + " {\n" + statements + "\n}\n");
    RunEvent(name);
    std::erase(screen.calls, "end-all");
  }
  int events_ = 0;
  FakeMusic music;
  FakeStage stage;
};

TEST_F(TalkCommandsTest, TalksWithOneTwoThreeAndMoreArguments) {
  Run("msg(hello)\ntalk(bob, hi)\ntalk(bob, pic, there)\nmsg(a, b, c, d)");
  // The record is text, picture, speaker. One argument is the text; two are speaker and text;
  // three are speaker, picture and text; with four, just the first is used, as the text.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"talk hello||", "talk hi||bob",
                                                    "talk there|pic|bob", "talk a||"}));
}

TEST_F(TalkCommandsTest, EachTalkStopsTheStepperForTheFrame) {
  Load("event e {\nmsg(one)\nset(x, 1)\n}\n");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  // The set behind the msg has not run after the first call, so the talk itself ended the run.
  EXPECT_EQ(Var("x"), 0);
  RunToEnd();
  EXPECT_EQ(Var("x"), 1);
}

TEST_F(TalkCommandsTest, TheSecondFormsPutTheNextMessageAtTheTop) {
  Run("msg(low)");
  EXPECT_FALSE(TheMessageWnd().atTop);
  Run("talk2(bob, high)");
  EXPECT_TRUE(TheMessageWnd().atTop);
}

TEST_F(TalkCommandsTest, DialogsAndQuestions) {
  Run("dialog(notice)\ndialog(@who, withface)\nselect(key1, sure)");
  // With two arguments the first is the face and the text comes second, and @who arrives as
  // written.
  EXPECT_EQ(screen.calls,
            (std::vector<std::string>{"dialogex notice||1||250||",
                                      "dialogex withface||1|@who|250||", "select key1 sure"}));
}

TEST_F(TalkCommandsTest, FontColourTakesBytesAndRestoresTheDefault) {
  MessageWnd& message = TheMessageWnd();
  message.defaultColour = 0x123456;
  Run("fontc(255)");
  // A colour value keeps red in its lowest byte, so a single argument of 255 gives 0x0000FF.
  EXPECT_EQ(message.textColour, 0x0000FFu);  // red in a colour value
  Run("fontc(0, 256, 511)");
  // Each argument is cut to its low byte: 256 becomes 0 and 511 becomes 255. That leaves blue
  // alone, which sits in the highest of the three bytes.
  EXPECT_EQ(message.textColour, 0xFF0000u);
  Run("fontc()");
  EXPECT_EQ(message.textColour, 0x123456u);
}

TEST_F(TalkCommandsTest, FontNamesAHashAsASpaceAndStylesAreBits) {
  Run("font(Gothic#Sans#X, 20, 3)");
  const auto& spec = TheMessageWnd().font->Spec();
  // Just the first hash turns into a space; the second stays in the name.
  EXPECT_EQ(spec.face, "Gothic Sans#X");
  EXPECT_EQ(spec.height, 20);
  // The style 3 has both of its low bits set, so italic and bold are expected together.
  EXPECT_TRUE(spec.italic);
  EXPECT_GE(spec.weight, 600);
  Run("font()");
  EXPECT_EQ(TheMessageWnd().font, TheMessageWnd().attachFont);
}

TEST_F(TalkCommandsTest, TitleStopsTheStepperAndTitle2DoesNot) {
  for (const char* name : {"title", "title2"}) {
    // The first round leaves title's event unfinished on the stack, so the variable and the stack
    // are reset before each name.
    data.SetVar("x", 0, true);
    runner.stack.Clear();
    Load(std::string("event ") + name + " {\n" + name + "(card, 180)\nset(x, 1)\n}\n");
    runner.StartEvent(name, nullptr, nullptr, false);
    runner.RunEventScript(false, false);
    EXPECT_EQ(Var("x"), std::string(name) == "title2" ? 1 : 0) << name;
  }
}

TEST_F(TalkCommandsTest, AChoiceWithoutOptionsIsPassedOverOrInDebugModeAnError) {
  // Nobody could answer a menu without options: it would hold the script
  // for good. It is passed over, the variable left as it was.
  data.SetVar("pick", 7, true);
  // The choice window is shared as well. Its variable is emptied first, so that finding it empty
  // later shows that the command never opened a menu.
  TheChoiceWnd().resultVariable.clear();
  Load("event e {\n  choice(pick)\n  set(after, 1)\n}\n");
  runner.StartEvent("e", nullptr, nullptr, false);
  runner.RunEventScript(false, false);
  EXPECT_EQ(Var("after"), 1);
  EXPECT_EQ(Var("pick"), 7);
  EXPECT_TRUE(runner.stack.Empty());
  EXPECT_EQ(TheChoiceWnd().resultVariable, "");
  // In debug mode it is a script error at its line.
  DebugMode = true;
  data.SetVar("after", 0, true);
  runner.StartEvent("e", nullptr, nullptr, false);
  std::string message;
  try {
    runner.RunEventScript(false, false);
  } catch (const GameException& e) {
    message = e.what();
  }
  EXPECT_EQ(platform::Cp932ToUtf8(message),
            platform::Cp932ToUtf8(ScriptErrorText::NoOptions("choice", "test.dat", 2)));
  EXPECT_EQ(Var("after"), 0);
  EXPECT_EQ(TheChoiceWnd().resultVariable, "");
  // The exception stopped the event in the middle, so its frame is still on the stack.
  runner.ResetEventStack();
}

TEST_F(TalkCommandsTest, MusicCommands) {
  // Both flags are set beforehand, so that playBGM can be seen clearing them.
  runner.worldMusicStarted = true;
  screen.heroMusic = true;
  Run("playBGM(event)");
  EXPECT_FALSE(runner.worldMusicStarted);
  EXPECT_FALSE(screen.heroMusic);
  Run("stopBGM()\nvolume(50)\nloopBGM(a, 3, b)\nplay(x, ignored)");
  // loopBGM drops the number between its names and passes the list a b; play hands on its first
  // argument and ignores the rest.
  EXPECT_EQ(music.calls,
            (std::vector<std::string>{"play event", "stop", "volume 50", "list a b", "play x"}));
  Run("setWorldMusic()");
  EXPECT_TRUE(runner.worldMusicStarted);
  Run("resetWorldMusic()");
  EXPECT_FALSE(runner.worldMusicStarted);
}

TEST_F(TalkCommandsTest, PicturesBesideTheTalkBox) {
  // The talk box rests at (0, 400)-(800, 600).
  Run("showPicture(lisette, 10)\nshowPicture(orlen, 25, right)\nshowPicture(x, 50, center)");
  // 400 is the top edge of the talk box, on which the pictures stand. The last number is the
  // percentage of the box's width of 800, measured from the left or, with right, from the right
  // edge: 10 gives 80, 25 from the right gives 800 - 200 = 600, and 50 gives 400.
  EXPECT_EQ(screen.calls,
            (std::vector<std::string>{"picture 400 lisette 8 80", "picture 400 orlen 10 600",
                                      "picture 400 x 9 400"}));
}

TEST_F(TalkCommandsTest, PictureFloorBottomStandsPicturesOnTheTalkBoxsBottom) {
  Load(
      "context {\n  picture_floor = bottom\n}\nevent f {\n  showPicture(a, 0)\n  "
      "hidePicture(a)\n}\n");
  RunEvent("f");
  std::erase(screen.calls, "end-all");
  // With the floor at the bottom, the height passed on is the box's lower edge, 600, instead of
  // its upper edge, 400.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"picture 600 a 8 0", "hide a"}));
}

TEST_F(TalkCommandsTest, PictureCentreSetsTheHeightAndTheShift) {
  Load("context {\n  picture_center = 30\n}\nevent f {\n  showPicture(a, 0, left, 70)\n}\n");
  RunEvent("f");
  std::erase(screen.calls, "end-all");
  // The height is now 30 percent of the screen's 600, which is 180, and the talk box plays no part
  // in it. The fourth argument does not appear in the call; it goes to the shared shift checked
  // next.
  EXPECT_EQ(screen.calls, (std::vector<std::string>{"picture 180 a 8 0"}));
  EXPECT_EQ(PictureWnd::verticalShift, 70);
}

TEST_F(TalkCommandsTest, SkillsSpritesAndTheFogGoToTheStage) {
  Run("doskill(fire, 50, 50, 90)\ndoskill(ice, 10, 20, 0, off)\n"
      "showChara(c, 1, 2)\nshowChara(c, 1, 2, 3)\nshowChara(c, 1, 2, 30, 40)\n"
      "showChara(shown, 5, 6, 30, 40)\nshowBlind()\nhideBlind()");
  // The skill's point is a percentage of the 800 x 600 screen added to the view's origin: 1000 +
  // 400 and 2000 + 300. With off, the point is passed as given. The two showChara forms without a
  // full size yield one call between them, with size 0 0. The sprite already shown loses its size
  // of 30 by 40 and is passed 0 0 as well.
  EXPECT_EQ(stage.calls, (std::vector<std::string>{"skill fire 1400 2300 1570", "skill ice 10 20 0",
                                                   "chara c 1 2 0 0", "chara c 1 2 30 40",
                                                   "chara shown 5 6 0 0", "blind 2", "blind 0"}));
}

}  // namespace
