// The voice cut-ins: how a line lays out on its surface (cut to the
// surface and to the line table), how lines queue by speaker, and one line
// played through: the picture stands, the text beside it is revealed,
// held, faded and the picture sent away; a speaker without a picture is
// dropped, and a pause takes the text away.

#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "battle/ui/screen/Cutin.h"
#include "battle/ui/screen/CutinVoice.h"
#include "battle/ui/screen/SpeechBoards.h"
#include "core/image/DibSurface.h"
#include "core/loop/Options.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "support/ImageFiles.h"
#include "ui/text/TextLayout.h"
#include "world/unit/UnitData.h"

namespace {

class CutinVoiceTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ReadContext("",
                "unit seer {\n name = Seer\n picture = seer\n}\n"
                "unit mute {\n name = Mute\n}\n");
    // An opaque picture of 400 x 300.
    testsupport::WriteImage(temp_.Path() / "scen" / "picture" / "seer.png",
                            testsupport::ImageKind::Png, 400, 300,
                            std::vector<std::uint32_t>(400 * 300, 0xFF8080C0u));
    voice_.Attach(&manager_.window, &manager_.task, data_.get());
    for (UnitData* record : {&seer_, &mute_}) record->gameData = data_.get();
    seer_.id = seer_.definition = "seer";
    mute_.id = mute_.definition = "mute";
  }
  void TearDown() override {
    voice_.Clear();
    voice_.ReleaseImage();
    Cutin::ForgetAll();
    UiTest::TearDown();
  }
  // Acts the voice (and the cut-ins) until the condition holds; the frames
  // it took, or -1 after 400.
  template <typename Condition>
  int StepUntil(Condition done) {
    for (int frame = 0; frame < 400; ++frame) {
      if (done()) return frame;
      Step();
    }
    return -1;
  }

  UnitData seer_;
  UnitData mute_;
  BattleCutinVoice voice_;
};

// A surface with the voice's 32-pixel heavy font selected.
struct VoiceSurface {
  VoiceSurface() {
    CreateDibDC(surface, kVoiceSurfaceSide, kVoiceSurfaceSide);
    platform::FontSpec spec;
    spec.face = "Arial";
    spec.height = 32;
    spec.weight = 800;
    surface.dc->SelectFont(platform::Font::Create(spec));
  }
  DibSurface surface;
};

TEST_F(CutinVoiceTest, LinesBreakAndStayWithinTheSurfaceAndTheTable) {
  VoiceSurface s;
  const platform::DrawContext& dc = *s.surface.dc;
  const VoiceLayout two = LayOutVoiceLine(dc, uitest::Cp("行くぞ！$続け\nもう一度"));
  ASSERT_EQ(two.lines.size(), 3u);
  EXPECT_EQ(two.box.bottom, 3 * 48 + 96);
  for (std::size_t i = 0; i < two.lines.size(); ++i) {
    EXPECT_EQ(two.lineRects[i].top, static_cast<std::int32_t>(48 * i));
    EXPECT_EQ(two.lineRects[i].right, dc.MeasureText(two.lines[i]).width + 40);
  }
  // A long line breaks before it is wider than 471 pixels.
  const VoiceLayout longLine = LayOutVoiceLine(dc, std::string(120, 'W'));
  ASSERT_GT(longLine.lines.size(), 1u);
  for (const std::string& line : longLine.lines) {
    const std::int32_t width = dc.MeasureText(line).width;
    const std::int32_t less = dc.MeasureText(line.substr(0, line.size() - 1)).width;
    EXPECT_LE(less, 471);
    EXPECT_LE(width, kVoiceSurfaceSide);
  }
  // Thirty lines: twenty in the table, the box cut to the surface.
  std::string many;
  for (int i = 0; i < 30; ++i) many += "a$";
  const VoiceLayout cut = LayOutVoiceLine(dc, many);
  EXPECT_EQ(cut.lines.size(), static_cast<std::size_t>(kVoiceMaxLines));
  EXPECT_EQ(cut.lineRects.size(), static_cast<std::size_t>(kVoiceMaxLines));
  EXPECT_EQ(cut.box.bottom, kVoiceSurfaceSide);
  EXPECT_LE(cut.box.right, kVoiceSurfaceSide);
  // Whatever the width allows, a line wraps at its most bytes: the wrap
  // measures the line at every character, and a font whose glyphs do not
  // advance never reached any width.
  const std::vector<std::string> wide =
      BreakSpeechLines(dc, std::string(3 * kMostWrappedLineBytes + 10, 'i'), 1 << 30);
  ASSERT_EQ(wide.size(), 4u);
  for (const std::string& line : wide) EXPECT_LE(line.size(), kMostWrappedLineBytes);
}

TEST_F(CutinVoiceTest, ASpeakerQueuedAgainKeepsItsPlaceWithTheNewText) {
  UnitData* seer = &seer_;
  UnitData* mute = &mute_;
  voice_.Enqueue(*seer, "first");
  voice_.Enqueue(*mute, "other");
  voice_.Enqueue(*seer, "second");
  ASSERT_EQ(voice_.queue.size(), 2u);
  EXPECT_EQ(voice_.queue[0].first, seer);
  EXPECT_EQ(voice_.queue[0].second, "second");
  EXPECT_EQ(voice_.queue[1].first, mute);
  EXPECT_TRUE(voice_.active);
  EXPECT_TRUE(OnTaskList(&voice_));
  voice_.Clear();
  EXPECT_TRUE(voice_.queue.empty());
  EXPECT_FALSE(voice_.active);
  EXPECT_FALSE(OnTaskList(&voice_));
}

TEST_F(CutinVoiceTest, ALineCutsInBesideTheStandingPictureAndLeavesWithIt) {
  UnitData* seer = &seer_;
  UnitData* mute = &mute_;
  // The speaker without a picture goes first and is dropped.
  voice_.Enqueue(*mute, "nothing");
  voice_.Enqueue(*seer, uitest::Cp("光よ！"));
  ASSERT_GE(StepUntil([&] { return voice_.state == 1; }), 0);
  EXPECT_TRUE(voice_.queue.empty());
  Cutin* picture = voice_.picture;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(Cutin::Standing(), picture);
  // Kind 10 at 20 % / 30 %: 240 of the 800 pixels show, the rest lies left
  // of the screen.
  EXPECT_EQ(picture->endRect.left, 240 - 400);
  EXPECT_EQ(picture->endRect.top, 300);
  EXPECT_FALSE(voice_.InView());
  for (std::int32_t reveal : voice_.reveal) EXPECT_EQ(reveal, -300);

  // The picture stands: the text comes beside it.
  ASSERT_GE(StepUntil([&] { return voice_.state >= 2; }), 0);
  EXPECT_EQ(picture->moveTimer, picture->moveLength);
  EXPECT_TRUE(voice_.InView());
  EXPECT_EQ(voice_.rect.left, -160 + 360);  // 0.9 of its width
  // A quarter of the room the picture leaves beside the box: 1 line, 144.
  EXPECT_EQ(voice_.layout.box.bottom, 144);
  EXPECT_EQ(voice_.rect.top, 300 + 39);
  EXPECT_EQ(voice_.rect.right - voice_.rect.left, voice_.layout.box.right);
  const std::int32_t lineWidth = voice_.layout.lineRects[0].right;
  // One line: revealed 50 pixels a frame from -300 through its width.
  const int revealFrames = StepUntil([&] { return voice_.reveal[0] >= lineWidth; });
  EXPECT_EQ(revealFrames, (lineWidth + 300 + 49) / 50);
  EXPECT_EQ(voice_.alpha, 255);
  // Held up to 30, when the picture is sent away; faded to 60.
  ASSERT_GE(StepUntil([&] { return voice_.state == 30; }), 0);
  EXPECT_EQ(picture->mode, 2);
  EXPECT_EQ(picture->leaveLength, 30);
  EXPECT_EQ(voice_.alpha, 247);  // (1 - 1/30) x 255
  Step();
  EXPECT_EQ(voice_.alpha, 238);
  ASSERT_GE(StepUntil([&] { return voice_.state == 0; }), 0);
  EXPECT_FALSE(voice_.InView());
  EXPECT_EQ(Cutin::Standing(), nullptr);
  // Nothing more to say: off the task list.
  Step();
  EXPECT_FALSE(voice_.active);
  EXPECT_FALSE(OnTaskList(&voice_));
}

TEST_F(CutinVoiceTest, APauseTakesTheTextAway) {
  voice_.Enqueue(seer_, "x");
  ASSERT_GE(StepUntil([&] { return voice_.state >= 2; }), 0);
  EXPECT_TRUE(voice_.InView());
  manager_.task.paused = true;
  Step();
  EXPECT_EQ(voice_.state, 0);
  EXPECT_FALSE(voice_.InView());
  manager_.task.paused = false;
}

}  // namespace
