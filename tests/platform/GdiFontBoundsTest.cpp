// What a font draws is bounded by the cell asked for and the text: a
// scenario's font whose glyphs, advances or em reach far past its cell
// makes no larger masks than a real font's text would, while real fonts
// draw their text whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/gdi/Font.h"
#include "platform/sys/TextCodec.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

using testsupport::PlainFace;
using testsupport::TowerFace;
using testsupport::TrueTypeFace;
using testsupport::TrueTypeFont;
using testsupport::TrueTypeGlyph;

const std::string kFamily = "Probe Sans";

std::size_t Inked(const TextMask& mask) {
  return static_cast<std::size_t>(
      std::count_if(mask.coverage.begin(), mask.coverage.end(), [](auto c) { return c > 0; }));
}

class GdiFontBoundsTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearPrivateFontFiles(); }

  // Registers the face under kFamily; the file's path.
  std::string Register(const TrueTypeFace& face) {
    const std::filesystem::path file = dir_.Write("own.ttf", TrueTypeFont(face));
    EXPECT_EQ(RegisterPrivateFontFile(file.string()), FontFileOutcome::Registered);
    return file.string();
  }

  testsupport::TempDir dir_;
};

TEST_F(GdiFontBoundsTest, AValidScenarioFontDrawsTheText) {
  const std::string file = Register(PlainFace(kFamily));
  const auto font = Font::Create(FontSpec{kFamily, 20});
  EXPECT_EQ(font->FilePath(), file);
  EXPECT_NEAR(font->Height(), 20, 1);
  const TextMask mask = font->Render("AB");
  EXPECT_EQ(mask.width, font->Measure("AB").width);
  // Each glyph is a filled rectangle 0.4 em wide and 0.7 em high.
  EXPECT_GT(std::count(mask.coverage.begin(), mask.coverage.end(), 255), 2 * 6 * 12);
  EXPECT_EQ(Inked(font->Render(Utf8ToCp932("あいう"))), 3 * Inked(font->Render("A")));
}

// Fonts whose header passes but whose glyphs, advances or line metrics reach
// far past the cell: registered, then opened, in every case held to the
// bounds of a line.
TEST_F(GdiFontBoundsTest, AFontFarLargerThanItsCellDrawsWithinTheLineBounds) {
  struct Case {
    const char* what;
    TrueTypeFace face;
    std::int32_t height;
    bool opened;  // the scenario's file is the one opened, not a font in its place
  };
  const TrueTypeFace::Box smallBox{0, -3, 8, 13};
  std::vector<Case> cases;
  {
    TrueTypeFace face = PlainFace(kFamily);
    face.unitsPerEm = 16;
    face.ascender = 13;
    face.descender = -3;
    // Nearly as high as the drawing bound lets a rectangle 8 units wide be
    // (its length 2 * (8 + height) units, 16 to the em).
    const auto half = static_cast<std::int16_t>(4 * (kMostGlyphOutlineEms - 2) - 4);
    face.glyphs.front() = {0,  static_cast<std::int16_t>(-half), 8, half,
                           16, face.glyphs.front().characters};
    face.headBox = smallBox;
    cases.push_back({"glyphs over 40 em high behind a small box", face, 12, true});
    face.glyphs.front() = {0, 0, 8, 12, 65535, face.glyphs.front().characters};
    cases.push_back({"advances of 4,000 em", face, 12, true});
    face.glyphs.front() = {16000, 0, 16008, 12, 16, face.glyphs.front().characters};
    cases.push_back({"glyphs drawn 1,000 em right of their place", face, 12, true});
    face.glyphs.front() = {-16000, 0, -15992, 12, 16, face.glyphs.front().characters};
    cases.push_back({"glyphs drawn 1,000 em left of their place", face, 12, true});
  }
  {
    TrueTypeFace face = PlainFace(kFamily);
    face.ascender = 16000;
    face.descender = 0;
    cases.push_back({"a line of sixteen em, for a character height", face, -12, false});
  }
  const std::string text = "AAAAAAAAAA";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = Register(c.face);
    const auto font = Font::Create(FontSpec{kFamily, c.height});
    EXPECT_EQ(font->FilePath() == file, c.opened) << font->FilePath();
    const std::int32_t asked = c.height > 0 ? c.height : -c.height * 3 / 2;
    EXPECT_LE(font->Height(), Font::kMostLineCells * asked);
    const Size most = Font::MostLineSize(asked, text.size());
    EXPECT_LE(font->Measure(text).width, most.width);
    const TextMask mask = font->Render(text);
    EXPECT_LE(mask.width, most.width);
    EXPECT_LE(mask.height, most.height);
    EXPECT_EQ(mask.coverage.size(), static_cast<std::size_t>(mask.width) * mask.height);
    ClearPrivateFontFiles();
  }
}

// A font's height is its cell's, and its glyphs are drawn at the em that
// cell makes: a face whose em is far past its cell would draw every glyph
// many times as large as a real font's of that height. Such a face is
// refused, and its family falls to the system's font; a face within the
// bound draws at its cell.
TEST_F(GdiFontBoundsTest, AFaceWhoseEmIsFarPastItsCellIsRefused) {
  struct Case {
    const char* what;
    std::int16_t ascender, descender;  // of an em of 1000
    bool registered;
  };
  const Case cases[] = {
      {"a cell of a quarter em", 200, -50, false},
      {"a cell of a thousandth of an em", 1, 0, false},
      {"a cell of no height", 0, 0, false},
      {"a cell upside down", -200, 200, false},
      {"a cell just under half an em", 400, -99, false},
      {"a cell of half an em", 400, -100, true},
      {"a cell of an em", 800, -200, true},
      {"a cell of 1.45 ems", 1160, -288, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrueTypeFace face = PlainFace(kFamily);
    face.ascender = c.ascender;
    face.descender = c.descender;
    const std::filesystem::path file = dir_.Write("own.ttf", TrueTypeFont(face));
    EXPECT_EQ(RegisterPrivateFontFile(file.string()),
              c.registered ? FontFileOutcome::Registered : FontFileOutcome::CellTooSmall);
    const auto font = Font::Create(FontSpec{kFamily, 20});
    EXPECT_EQ(font->FilePath() == file.string(), c.registered) << font->FilePath();
    EXPECT_FALSE(font->FilePath().empty());
    EXPECT_NEAR(font->Height(), 20, 1);
    // Drawn at the em its cell makes: at most twice the cell.
    if (c.registered) {
      EXPECT_LE(font->Measure("A").width, 2 * 20 * 500 / 1000 + 1);
    }
    ClearPrivateFontFiles();
  }
}

// A long line may span a glyph far wider than a cell, but no glyph is drawn
// that reaches further from its place than a line may be high: the line
// that holds one draws nothing, the others draw as before.
TEST_F(GdiFontBoundsTest, AGlyphReachingFarPastItsPlaceIsNotDrawn) {
  TrueTypeFace face = PlainFace(kFamily);
  face.unitsPerEm = 16;
  face.ascender = 13;
  face.descender = -3;
  face.glyphs.front() = {0, 0, 8, 12, 16, {'A'}};
  // Nearly as wide as the drawing bound lets a rectangle 12 units high be.
  const auto wide = static_cast<std::int16_t>(8 * (kMostGlyphOutlineEms - 2) - 12);
  for (std::int16_t xMin : {static_cast<std::int16_t>(-wide), std::int16_t{0}}) {
    face.glyphs.push_back(
        {xMin, 0, static_cast<std::int16_t>(xMin + wide), 12, 16, {xMin < 0 ? U'L' : U'R'}});
  }
  face.headBox = TrueTypeFace::Box{0, -3, 8, 13};
  const std::string file = Register(face);
  const auto font = Font::Create(FontSpec{kFamily, 12});
  ASSERT_EQ(font->FilePath(), file);
  const std::string plain(1000, 'A');
  EXPECT_GT(Inked(font->Render(plain)), 0u);
  for (const std::string& line : {plain + "R", "L" + plain}) {
    // Within the line's own bounds: only the glyph gives it away.
    EXPECT_LE(font->Measure(line).width, Font::MostLineSize(12, line.size()).width);
    EXPECT_GT(font->Measure(line).width, 2900);
    EXPECT_EQ(Inked(font->Render(line)), 0u) << line.front();
  }
  EXPECT_GT(Inked(font->Render(plain)), 0u);
}

// A glyph made of others draws as they would together, nested as well;
// a face whose glyphs multiply is never opened: its family is the system's
// font, as one not found.
TEST_F(GdiFontBoundsTest, ComposedGlyphsDrawAndGlyphsThatMultiplyAreNeverOpened) {
  const TrueTypeFace plain = PlainFace("Probe Plain");
  TrueTypeFace composed = PlainFace(kFamily);
  TrueTypeGlyph& whole = composed.glyphs.front();
  whole.components = {2, 3};
  TrueTypeGlyph left = whole, right = whole;
  left.components.clear();
  left.characters.clear();
  left.xMax = 250;
  right.components.clear();
  right.characters.clear();
  right.xMin = 250;
  composed.glyphs.push_back(left);
  composed.glyphs.push_back(right);
  // 'Z' is the whole made again of the whole: nested two deep. (The
  // glyphs have moved as the list grew: the whole is taken again.)
  std::vector<char32_t>& mapped = composed.glyphs.front().characters;
  mapped.erase(std::find(mapped.begin(), mapped.end(), U'Z'));
  TrueTypeGlyph again = composed.glyphs.front();
  again.components = {1};
  again.characters = {U'Z'};
  composed.glyphs.push_back(again);
  ASSERT_EQ(RegisterPrivateFontFile(dir_.Write("plain.ttf", TrueTypeFont(plain)).string()),
            FontFileOutcome::Registered);
  const std::string file = Register(composed);
  const auto font = Font::Create(FontSpec{kFamily, 20});
  ASSERT_EQ(font->FilePath(), file);
  const auto reference = Font::Create(FontSpec{"Probe Plain", 20});
  for (const std::string& line : {std::string("A"), std::string("AZ"), std::string("ZZZ")}) {
    const TextMask mask = font->Render(line);
    EXPECT_GT(Inked(mask), 0u) << line;
    EXPECT_EQ(mask.coverage, reference->Render(line).coverage) << line;
  }

  for (bool boxLeaf : {true, false}) {
    SCOPED_TRACE(boxLeaf ? "over a rectangle" : "over the empty glyph");
    ClearPrivateFontFiles();
    const std::filesystem::path bomb =
        dir_.Write("bomb.ttf", TrueTypeFont(TowerFace(kFamily, 40, 2, boxLeaf)));
    EXPECT_EQ(RegisterPrivateFontFile(bomb.string()), FontFileOutcome::GlyphsTooComplex);
    const auto fallen = Font::Create(FontSpec{kFamily, 20});
    ASSERT_NE(fallen->FilePath(), bomb.string());
    EXPECT_FALSE(fallen->FilePath().empty());
    EXPECT_GT(Inked(fallen->Render("AZ")), 0u);
  }
}

// The bounds are far from what the system's Japanese fonts draw: every line
// comes out whole, as wide as it measures and at least a cell high.
TEST_F(GdiFontBoundsTest, RealFontsDrawTheirLinesWhole) {
  const std::string japanese = Utf8ToCp932("日本語のテキスト、ＡＢＣとabc、「」…");
  std::string longLine;
  while (longLine.size() + japanese.size() <= Font::kMostLineBytes) longLine += japanese;
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック"}) {
    for (std::int32_t height : {10, 12, 16, 26, 50, 200, -12, -133}) {
      for (const FontSpec& spec :
           {FontSpec{Utf8ToCp932(face), height}, FontSpec{Utf8ToCp932(face), height, 700, true},
            FontSpec{Utf8ToCp932(face), height, 400, false, false}}) {
        SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
        const auto font = Font::Create(spec);
        ASSERT_FALSE(font->FilePath().empty());
        for (const std::string& line : {japanese, std::string("W"), std::string("Wij|")}) {
          const TextMask mask = font->Render(line);
          EXPECT_EQ(mask.width, font->Measure(line).width);
          EXPECT_GE(mask.height, font->Height());
          EXPECT_GT(Inked(mask), 0u);
        }
        if (std::abs(height) <= 12) {
          const TextMask mask = font->Render(longLine);
          EXPECT_EQ(mask.width, font->Measure(longLine).width);
          EXPECT_GT(mask.width, font->Height() * 2000);
        }
      }
    }
  }
}

}  // namespace
}  // namespace platform
