// The talk box: wait marks, line breaks, the hanging full stop, the
// typewriter reveal, the next-page mark, auto-advance, the top placement
// and the bounds of the part and line tables.

#include <gtest/gtest.h>

#include "TalkTestSupport.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/fontfile/FontFileBounds.h"
#include "support/MeteredWork.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

#include <set>
#include "ui/talk/MessageWnd.h"

namespace {

using talktest::TalkTest;
using uitest::Cp;

class MessageWndTest : public TalkTest {
 protected:
  MessageWnd& message = TheMessageWnd();

  void Show(const std::string& text, std::optional<std::string> face = std::nullopt) {
    flow_.messageWaiting = true;
    message.SetMessage(text, face);
  }
  // Steps until every line is revealed and the next mark shows; the frames.
  int StepUntilComplete(int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (message.IsMarkShown()) return i;
    }
    return -1;
  }
  void ClickInside() {
    const IntPoint p{message.rect.left + 100, message.rect.top + 100};
    Click(message, p.x, p.y);
  }
};

TEST_F(MessageWndTest, AnAtMarkWaitsAndTheNextPartStartsANewLine) {
  Show("first@second");
  EXPECT_EQ(message.lastPart, 1);
  EXPECT_EQ(message.lineCount, 1);
  EXPECT_GT(StepUntilComplete(), 0);
  ClickInside();
  EXPECT_EQ(message.currentPart, 1);
  EXPECT_EQ(message.lineCount, 2);
  EXPECT_EQ(effects_.back(), "change");
  EXPECT_TRUE(flow_.messageWaiting);
  StepUntilComplete();
  ClickInside();
  EXPECT_FALSE(flow_.messageWaiting);
  EXPECT_FALSE(message.showing);
  // The window stays open until the talk ends.
  EXPECT_TRUE(message.IsOpen());
}

TEST_F(MessageWndTest, AHashMarkWaitsAndTheTextRunsOnTheSameLine) {
  Show("first#second");
  EXPECT_EQ(message.text, "firstsecond");
  EXPECT_EQ(message.PartEnd(0), 5);
  StepUntilComplete();
  const std::int32_t firstWidth = message.lineRects[0].right;
  ClickInside();
  EXPECT_EQ(message.lineCount, 1);
  EXPECT_GT(message.lineRects[0].right, firstWidth);
}

TEST_F(MessageWndTest, BreaksMakeNoBlankLines) {
  struct Case {
    const char* text;
    std::int32_t lines;
  };
  for (const Case& c : {Case{"a\n\nb", 2}, Case{"a$$b", 2}, Case{"a\nb\nc", 3}, Case{"\n\n", 0}}) {
    Show(c.text);
    EXPECT_EQ(message.lineCount, c.lines) << c.text;
    EXPECT_EQ(message.lineRects[1].top - message.lineRects[0].top,
              c.lines > 1 ? MessageWnd::kLineStep : 0);
  }
}

TEST_F(MessageWndTest, AFullStopAfterAWrappedLineHangsAtItsEnd) {
  // The shortest run of wide characters that reaches the wrap width.
  const std::string wide = Cp("あ"), stop = Cp("。"), next = Cp("い");
  platform::DrawContext& dc = *message.ContentSurface().dc;
  dc.SelectFont(message.font);
  const std::int32_t wrap = 800 - 48 - 24;
  std::string run;
  while (dc.MeasureText(run).width < wrap) run += wide;
  Show(run + stop);
  EXPECT_EQ(message.lineCount, 1);
  Show(run + stop + next);
  EXPECT_EQ(message.lineCount, 2);
  Show(run + next);
  EXPECT_EQ(message.lineCount, 2);
}

// A scenario's font whose glyphs do not advance never reaches the wrap
// width: a line wraps at its most bytes instead, so that a talk of 20 lines
// of 8,000 letters is not measured at each of its 160,000 starts.
TEST_F(MessageWndTest, ALineOfGlyphsThatDoNotAdvanceWrapsAtItsMostBytes) {
  testsupport::TempDir dir;
  testsupport::TrueTypeFace still = testsupport::PlainFace("Probe Still");
  for (testsupport::TrueTypeGlyph& glyph : still.glyphs) glyph.advance = 0;
  ASSERT_EQ(platform::RegisterPrivateFontFile(
                dir.Write("still.ttf", testsupport::TrueTypeFont(still)).string()),
            platform::FontFileOutcome::Registered);
  const std::shared_ptr<platform::Font> before = message.font;
  message.font = platform::Font::Create({"Probe Still", 20});
  ASSERT_NE(message.font, nullptr);
  Show(std::string(3 * MessageWnd::kMostLineBytes + 10, 'a'));
  EXPECT_EQ(message.lineCount, 4);
  message.font = before;
  platform::ClearPrivateFontFiles();
}

TEST_F(MessageWndTest, LinesAreRevealedEightyPixelsAFrameOneAfterAnother) {
  Show("one\ntwo");
  ASSERT_EQ(message.lineCount, 2);
  Step(1);  // taken on
  Step(8);  // the fly-in; the reveal starts in the frame it ends
  EXPECT_TRUE(message.IsFading());
  EXPECT_EQ(message.revealedEdges[0], MessageWnd::kHiddenEdge);
  std::vector<std::int32_t> edges;
  for (int i = 0; i < 3; ++i) {
    Step(1);
    edges.push_back(message.revealedEdges[0]);
  }
  EXPECT_EQ(edges, (std::vector<std::int32_t>{-220, -140, -60}));
  EXPECT_EQ(message.revealedEdges[1], MessageWnd::kHiddenEdge);
  EXPECT_FALSE(message.IsMarkShown());
  StepUntilComplete();
  EXPECT_GT(message.revealedEdges[1], message.lineRects[1].right);
}

TEST_F(MessageWndTest, AClickDuringTheRevealMovesOnAndTheRevealGoesOn) {
  Show("first@second");
  Step(12);
  const std::int32_t edge = message.revealedEdges[0];
  ClickInside();
  EXPECT_EQ(message.currentPart, 1);
  EXPECT_EQ(message.revealedEdges[0], edge);
  EXPECT_EQ(message.revealedEdges[1], MessageWnd::kHiddenEdge);
  EXPECT_GT(StepUntilComplete(), 0);
}

TEST_F(MessageWndTest, WithoutHeroAndPowerACompleteTextAdvancesAfter150Frames) {
  Show("read me");
  EXPECT_EQ(message.autoAdvanceLimit, 150);
  StepUntilComplete();
  Step(149);
  EXPECT_TRUE(flow_.messageWaiting);
  Step(1);
  EXPECT_FALSE(flow_.messageWaiting);
}

// The talk before was ended a few frames ago (a battle's end, «erase»)
// and its box still flies out: the next talk's box flies in again and
// stays with its text, instead of closing under it.
TEST_F(MessageWndTest, ATalkShownWhileTheBoxFliesOutOpensItAgain) {
  Show("first");
  StepUntilComplete();
  message.Close(true);
  Step(3);
  ASSERT_TRUE(message.IsClosing());
  Show("second");
  EXPECT_TRUE(message.IsOpen(true));
  EXPECT_GT(StepUntilComplete(), 0);
  Step(30);
  EXPECT_TRUE(message.IsOpen(true));
  EXPECT_FALSE(message.IsFading());
  EXPECT_EQ(message.rect, message.GetHomeRect());
  EXPECT_EQ(message.text, "second");
  EXPECT_EQ(message.lineCount, 1);
  EXPECT_TRUE(message.IsMarkShown());
  EXPECT_TRUE(flow_.messageWaiting);
}

TEST_F(MessageWndTest, TheNextMarkBobsBelowTheWindow) {
  Show("x");
  StepUntilComplete();
  const std::int32_t h = message.nextMark.rect.bottom - message.nextMark.rect.top;
  EXPECT_EQ(h, 16);
  std::set<std::int32_t> tops;
  for (int i = 0; i < 30; ++i) {
    Step(1);
    tops.insert(message.nextMark.rect.top);
    EXPECT_LE(message.nextMark.rect.bottom, message.rect.bottom);
    EXPECT_GE(message.nextMark.rect.top, message.rect.bottom - 2 * h);
  }
  EXPECT_GT(tops.size(), 10u);
  EXPECT_TRUE(InView(&message.nextMark));
  message.Close(false);
  EXPECT_FALSE(InView(&message.nextMark));
}

TEST_F(MessageWndTest, TheTopFlagPlacesOneMessageAtTheTop) {
  message.SetAtTop();
  Show("up");
  Step(10);
  EXPECT_EQ(message.rect.top, 60);
  Show("down");
  EXPECT_EQ(message.rect.top, kH - message.windowRect.bottom);
}

TEST_F(MessageWndTest, AFaceNarrowsTheTextAndSitsInItsBox) {
  Show("x", "lisette");
  EXPECT_TRUE(message.hasFace);
  EXPECT_EQ(message.FaceBox(), (IntRect{680, 52, 776, 148}));
  // Key colour where no face would be, the face's pixels inside its box.
  const auto& b = message.ContentSurface().bitmap;
  const auto pixel = [&b](int x, int y) { return b.bits[y * (b.widthBytes / 4) + x] & 0xFFFFFF; };
  EXPECT_NE(pixel(728, 100), kWindowKeyPixel);
  EXPECT_EQ(pixel(600, 100), kWindowKeyPixel);
}

TEST_F(MessageWndTest, MoreThan99WaitMarksAreBoundedToTheTable) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "w#";
  Show(text);
  EXPECT_EQ(message.lastPart, MessageWnd::kMaxMarks);
  EXPECT_EQ(message.PartEnd(MessageWnd::kMaxMarks), -1);
  EXPECT_EQ(message.text.size(), 150u);
  for (int i = 0; i < 120; ++i) ClickInside();
  EXPECT_FALSE(flow_.messageWaiting);
}

TEST_F(MessageWndTest, MoreThan20LinesAreBoundedToTheTable) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line\n";
  Show(text);
  EXPECT_EQ(message.lineCount, MessageWnd::kMaxLines);
  EXPECT_GT(StepUntilComplete(400), 0);
}

TEST_F(MessageWndTest, FontsAreCachedByFaceAndHeight) {
  message.SetFont("Arial", true, 20, true);
  const auto first = message.font;
  EXPECT_EQ(first->Spec().height, 20);
  EXPECT_TRUE(first->Spec().italic);
  EXPECT_GE(first->Spec().weight, 600);
  message.SetFont("Arial", false, 20, false);
  EXPECT_EQ(message.font, first);
  message.SetFont("", false, 0, false);
  EXPECT_EQ(message.font, message.attachFont);
}

TEST_F(MessageWndTest, AScriptsFontIsNoTallerThanTheBoxSoLaterMessagesCostNoMore) {
  // What a message costs to lay out and draw with the font a script left,
  // at the tallest the box shows and at heights far past it.
  const auto charged = [this](std::int32_t height) {
    message.SetFont("IPAPGothic", false, height, false);
    return testsupport::ChargedUnits([this] { Show(Cp("見張りの交代だ。橋を渡る者を通すな。")); });
  };
  // The first message also lays the window out and makes its surfaces.
  Show(Cp("はじめ"));
  const std::int64_t tallest = charged(MessageWnd::kBoxHeight);
  EXPECT_EQ(message.font->Spec().height, MessageWnd::kBoxHeight);
  EXPECT_EQ(charged(100000), tallest);
  EXPECT_EQ(message.font->Spec().height, MessageWnd::kBoxHeight);
  EXPECT_EQ(charged(2147483647), tallest);
  // A character height makes a cell half as tall again: no taller cell.
  EXPECT_LE(charged(-2147483647 - 1), tallest);
  EXPECT_EQ(message.font->Spec().height, -MessageWnd::kBoxHeight * 2 / 3);
  // Heights the box shows are kept.
  EXPECT_LT(charged(40), tallest);
  EXPECT_EQ(message.font->Spec().height, 40);
  message.SetFont("IPAPGothic", false, -40, false);
  EXPECT_EQ(message.font->Spec().height, -40);
  message.SetFont("", false, 0, false);
}

}  // namespace
