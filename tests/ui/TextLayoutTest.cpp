// Measuring and wrapping code page 932 text in a surface: line breaks at the
// width limit (never inside a two-byte character), "$" and newline breaks,
// "#" highlight lines, the hanging full stop, clipping, and the choice of the
// largest font that fits.

#include "ui/text/TextLayout.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/Unset.h"
#include "core/WorkMeter.h"
#include "core/image/DibSurface.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/TextChars.h"
#include "platform/sys/TextCodec.h"
#include "ui/font/UiFonts.h"

namespace {

using uitest::Cp;
using uitest::UiTest;

class TextLayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    CreateUiFonts();
    CreateDibDC(surface_, 400, 300);
    surface_.dc->SelectFont(GetUiFont(UiFont::Normal16));
    surface_.dc->SetBackgroundMode(platform::BackgroundMode::Transparent);
    surface_.dc->SetTextColour(0xFFFFFF);
  }
  void TearDown() override {
    surface_.Release();
    UiTest::TearDown();
  }
  std::int32_t Width(std::string_view text) const { return surface_.dc->MeasureText(text).width; }
  std::vector<std::string> Lines(std::string_view text, std::int32_t limit) const {
    std::vector<std::string> out;
    for (const TextLine& line : BreakLines(*surface_.dc, text, limit))
      out.emplace_back(text.substr(line.begin, line.end - line.begin));
    return out;
  }
  // Whether any pixel of the row band differs from black.
  bool Inked(std::int32_t top, std::int32_t bottom, std::uint32_t rgb = 0) const {
    for (std::int32_t y = top; y < bottom; ++y)
      for (std::int32_t x = 0; x < surface_.bitmap.width; ++x) {
        const std::uint32_t p = surface_.bitmap.bits[y * surface_.bitmap.width + x] & 0xFFFFFF;
        if (rgb == 0 ? p != 0 : p == rgb) return true;
      }
    return false;
  }
  DibSurface surface_;
};

TEST_F(TextLayoutTest, NeverSplitsATwoByteCharacter) {
  // "ソ" is 0x83 0x5C: its trail byte is a backslash; "表" ends in 0x5C too.
  const std::string text = Cp("ソ表ソ表ソ表ソ表ソ表ソ表ソ表ソ表");
  const std::int32_t glyph = Width(Cp("ソ"));
  ASSERT_GT(glyph, 0);
  for (std::int32_t limit = 1; limit < glyph * 9; limit += 3) {
    for (const std::string& line : Lines(text, limit)) {
      ASSERT_EQ(line.size() % 2, 0u) << limit;
      ASSERT_FALSE(line.empty());
      ASSERT_EQ(platform::Cp932ToUtf8(line).find('?'), std::string::npos);
    }
  }
}

TEST_F(TextLayoutTest, TheCharacterThatReachesTheLimitStaysOnItsLine) {
  const std::string text = "aaaaaaaaaa";
  const std::int32_t three = Width("aaa");
  // The line so far is measured before each character: at "aaa" it has
  // reached the limit, so the fourth starts the next line.
  EXPECT_EQ(Lines(text, three), (std::vector<std::string>{"aaa", "aaa", "aaa", "a"}));
  EXPECT_EQ(Lines(text, three + 1), (std::vector<std::string>{"aaaa", "aaaa", "aa"}));
}

// The lines as measuring every prefix in turn finds them: a line ends
// before a break, or at the first character end short of the text's end
// whose text from the line's start reaches the limit.
std::vector<std::string> LinesByEveryPrefix(const platform::DrawContext& dc, std::string_view text,
                                            std::int32_t limit) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t begin = pos;
    bool wrapped = false;
    while (pos < text.size()) {
      if (pos > begin && dc.MeasureText(text.substr(begin, pos - begin)).width >= limit) {
        wrapped = true;
        break;
      }
      if (text[pos] == '\n' || text[pos] == '$') break;
      pos += platform::CharLength(text, pos);
    }
    lines.emplace_back(text.substr(begin, pos - begin));
    if (!wrapped && pos < text.size()) ++pos;
  }
  return lines;
}

TEST_F(TextLayoutTest, LinesBreakWhereMeasuringEveryPrefixBreaksThem) {
  const std::string texts[] = {
      "aaaaaaaaaa",
      "The quick brown fox jumps over the lazy dog, again and again.",
      Cp("蒼き辺境の戦記、そして「ソ表」の物語。$次の行\n最後"),
      Cp("ab$$cdソ\nW") + "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiWWWW",
      "\r\r\r\ra\r\r\r\r\r\r\r\r\r\rbb",
      "x",
  };
  for (const std::string& text : texts) {
    for (std::int32_t limit : {-5, 0, 1, 7, 13, 30, 57, 100, 250, 1000}) {
      EXPECT_EQ(Lines(text, limit), LinesByEveryPrefix(*surface_.dc, text, limit))
          << platform::Cp932ToUtf8(text) << " at " << limit;
    }
  }
}

// The first stretch of a text that reaches the limit, by measuring every
// prefix: a line of its own for the breaks too.
TEST_F(TextLayoutTest, CutToWidthEndsWhereMeasuringEveryPrefixReachesTheLimit) {
  const std::string texts[] = {
      "aaaaaaaaaa",
      Cp("蒼き辺境の戦記、そして「ソ表」の物語。$次の行\n最後"),
      "ab$$cd\nW" + std::string(300, 'i'),
      "x",
  };
  for (const std::string& text : texts) {
    for (std::int32_t limit : {-5, 0, 1, 7, 30, 100, 1000}) {
      std::size_t expected = 0;
      do expected += platform::CharLength(text, expected);
      while (expected < text.size() && Width(text.substr(0, expected)) < limit);
      EXPECT_EQ(CutToWidth(*surface_.dc, text, limit), text.substr(0, expected))
          << platform::Cp932ToUtf8(text) << " at " << limit;
    }
  }
}

// A line of characters without width runs on to the end of the text; its
// break is found in work that follows its length (measuring every prefix
// in turn shaped some 30 million bytes here).
TEST_F(TextLayoutTest, ALineWithoutWidthIsLaidOutInWorkLinearInItsLength) {
  const std::string text(8000, '\r');
  static char name[] = "layout";
  WorkMeter::Open(
      std::int64_t{1} << 40, [](void*) { FAIL() << "overrun"; }, name);
  const std::int64_t before = WorkMeter::Left();
  const std::vector<std::string> lines = Lines(text, 100);
  const std::int64_t units = before - WorkMeter::Left();
  WorkMeter::Close();
  EXPECT_EQ(lines, std::vector<std::string>{text});
  EXPECT_GT(units, static_cast<std::int64_t>(text.size()));
  EXPECT_LT(units, std::int64_t{40} * static_cast<std::int64_t>(text.size()));
}

// A text longer than any screen shows is laid out to what a screen could
// show: wrapping a megabyte costs what wrapping twice as much does, and a
// megabyte's line measures as its first bytes.
TEST_F(TextLayoutTest, TextsPastAScreenAreLaidOutToWhatAScreenShows) {
  static char name[] = "layout";
  const auto unitsToWrap = [&](std::size_t bytes) {
    const std::string text(bytes, 'a');
    WorkMeter::Open(
        std::int64_t{1} << 40, [](void*) { FAIL() << "overrun"; }, name);
    const std::int64_t before = WorkMeter::Left();
    const IntRect box = MeasureWrappedText(*surface_.dc, text, 300, 16);
    const std::int64_t units = before - WorkMeter::Left();
    WorkMeter::Close();
    EXPECT_LT(box.bottom,
              16 * static_cast<std::int32_t>(platform::DrawContext::kMostShownTextBytes));
    return units;
  };
  EXPECT_EQ(unitsToWrap(std::size_t{1} << 20), unitsToWrap(std::size_t{2} << 20));
  const std::string line(std::size_t{1} << 20, 'a');
  EXPECT_EQ(Width(line), Width(std::string_view(line).substr(0, platform::Font::kMostLineBytes)));
  EXPECT_GT(Width(line), 4000);
}

TEST_F(TextLayoutTest, DollarAndNewlineEndLines) {
  EXPECT_EQ(Lines("ab$cd\nef", 1000), (std::vector<std::string>{"ab", "cd", "ef"}));
  EXPECT_EQ(Lines("ab$$cd", 1000), (std::vector<std::string>{"ab", "", "cd"}));
  EXPECT_EQ(Lines("ab\n", 1000), (std::vector<std::string>{"ab"}));
}

TEST_F(TextLayoutTest, MeasureCountsANewlineAfterAWrapAsAnEmptyLine) {
  const std::int32_t limit = Width("aaa");
  const std::string text = "aaa\nbb";
  const std::int32_t maxWidth = limit + kWrapMargin;
  const IntRect extent = MeasureWrappedText(*surface_.dc, text, maxWidth, 20);
  // "aaa" wraps at the limit, the newline then makes an empty line.
  EXPECT_EQ(extent.bottom, 3 * 20 + 4);
  EXPECT_EQ(extent.right, Width("aaa") + 4);
  EXPECT_EQ(MeasureWrappedText(*surface_.dc, "", 100, 20), IntRect{});
  // The widest line is cut to the maximum width.
  const IntRect narrow = MeasureWrappedText(*surface_.dc, "WWWW", 6, 20);
  EXPECT_EQ(narrow.right, 10);
  EXPECT_EQ(narrow.bottom, 4 * 20 + 4);  // a character a line, however narrow
}

TEST_F(TextLayoutTest, DrawingAbsorbsABreakRightAfterAWrap) {
  const std::int32_t limit = Width("aaa");
  const IntRect rect{0, 0, limit + kWrapMargin, 300};
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, "aaa\nbb", rect, 20, false, false, 0x00FFFF), 40);
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, "aaa$bb", rect, 20, false, false, 0x00FFFF), 40);
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, "aa\nbb", rect, 20, false, false, 0x00FFFF), 40);
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, "", rect, 20, false, false, 0x00FFFF), 0);
}

TEST_F(TextLayoutTest, HashLineIsHighlightedAndTheColourReturns) {
  const IntRect rect{0, 0, 400, 300};
  const std::uint32_t yellow = 0x00FFFF;  // colour value: red and green
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, "#HEAD\nbody # here", rect, 20, false, false, yellow),
            40);
  EXPECT_TRUE(Inked(0, 20, 0xFFFF00));    // the pixel form of yellow
  EXPECT_FALSE(Inked(20, 40, 0xFFFF00));  // the next line is white again
  EXPECT_TRUE(Inked(20, 40, 0xFFFFFF));
  EXPECT_EQ(surface_.dc->TextColour(), 0xFFFFFFu);
}

TEST_F(TextLayoutTest, FullStopHangsAfterAWrapOrIsDroppedWhenCentred) {
  const std::string body = Cp("あいう");
  const std::int32_t limit = Width(body);
  const std::string text = body + Cp("。次");
  const IntRect rect{0, 0, limit + kWrapMargin, 300};
  // Left-aligned: "あいう。" then "次" - two lines.
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, text, rect, 20, false, false, 0), 40);
  const bool stopOnFirstLine = [&] {
    for (std::int32_t y = 0; y < 20; ++y)
      for (std::int32_t x = limit; x < limit + 16; ++x)
        if (surface_.bitmap.bits[y * 400 + x] & 0xFFFFFF) return true;
    return false;
  }();
  EXPECT_TRUE(stopOnFirstLine);
  // Centred: the full stop is dropped, not carried onto the next line.
  FillRectColor(0, *surface_.dc, {0, 0, 400, 300});
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, text, rect, 20, true, false, 0), 40);
  FillRectColor(0, *surface_.dc, {0, 0, 400, 300});
  DrawWrappedTextIn(*surface_.dc, Cp("次"), {0, 0, limit + kWrapMargin, 20}, 20, true, false, 0);
  std::vector<std::uint32_t> alone(surface_.bitmap.bits, surface_.bitmap.bits + 400 * 20);
  FillRectColor(0, *surface_.dc, {0, 0, 400, 300});
  DrawWrappedTextIn(*surface_.dc, text, rect, 20, true, false, 0);
  EXPECT_EQ(
      std::vector<std::uint32_t>(surface_.bitmap.bits + 400 * 20, surface_.bitmap.bits + 400 * 40),
      alone);
}

TEST_F(TextLayoutTest, ClippingStopsBeforeALineThatWouldEndBelowTheRect) {
  const IntRect rect{0, 0, 400, 50};
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, "a$b$c", rect, 20, false, true, 0), Unset);
  EXPECT_FALSE(Inked(40, 60));
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, "a$b", rect, 20, false, true, 0), 40);
  EXPECT_EQ(DrawWrappedTextIn(*surface_.dc, "a$b$c", rect, 20, false, false, 0), 60);
}

TEST_F(TextLayoutTest, PickFittingFontTakesTheFirstThatFits) {
  const auto& big = GetUiFont(UiFont::Normal16);
  const auto& mid = GetUiFont(UiFont::Normal14);
  const auto& small = GetUiFont(UiFont::Normal12);
  const std::string text = Cp("蒼き辺境の戦記");
  surface_.dc->SelectFont(mid);
  const std::int32_t midWidth = Width(text);
  EXPECT_TRUE(PickFittingFont(*surface_.dc, text, midWidth + 1, {big, mid, small}));
  EXPECT_EQ(surface_.dc->SelectedFont(), mid);
  EXPECT_TRUE(PickFittingFont(*surface_.dc, text, 1000, {big, mid, small}));
  EXPECT_EQ(surface_.dc->SelectedFont(), big);
  EXPECT_FALSE(PickFittingFont(*surface_.dc, text, 5, {big, mid, small}));
  EXPECT_EQ(surface_.dc->SelectedFont(), small);
}

}  // namespace
