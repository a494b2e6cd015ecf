// A scenario's face is refused when one of its glyphs would cost the font
// library's rasterizer much to draw, though it lies within the glyph box and
// the point bound: its outline's length over the pixel grid, and its
// points, decide what drawing it costs (kMostGlyphOutlineEms). Glyphs of
// real shape, and the heaviest the bound lets through, are drawn.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/fontfile/FontFileWeigher.h"
#include "support/CffFiles.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

using testsupport::CffFont;
using testsupport::Charstring;
using testsupport::PlainFace;
using testsupport::TrueTypeFace;
using testsupport::TrueTypeFont;
using testsupport::TrueTypeGlyph;

constexpr std::int16_t kEm = 1000;

TrueTypeGlyph Comb(int teeth, std::int16_t height) {
  return testsupport::CombGlyph(teeth, height, kEm);
}

// The comb's drawing weight in ems: its length and an em for every
// kGlyphPartsPerEm parts (its points and its contour).
double CombWeight(int teeth, std::int16_t height) {
  double length = 0;
  for (int i = 0; i < teeth; ++i) {
    const int x0 = i * kEm / teeth, x1 = x0 + kEm / (2 * teeth);
    const int x2 = i + 1 < teeth ? (i + 1) * kEm / teeth : kEm;
    length += (x1 - x0) + height + (x2 - x1) + height;
  }
  length += kEm;  // the closing side along the base
  return length / kEm + (2.0 * teeth + 2) / kGlyphPartsPerEm;
}

// The most teeth of an em's height a comb may have within the bound.
int TeethAtTheBound() {
  int teeth = 1;
  while (CombWeight(teeth + 1, kEm) <= kMostGlyphOutlineEms) ++teeth;
  return teeth;
}

// A face whose letters all map to the glyph, after the plain rectangles.
TrueTypeFace FaceOf(const std::string& family, std::vector<TrueTypeGlyph> extra) {
  TrueTypeFace face = PlainFace(family);
  for (TrueTypeGlyph& glyph : face.glyphs) glyph.characters.clear();
  std::vector<char32_t> letters;
  for (char32_t c = 'A'; c <= 'Z'; ++c) letters.push_back(c);
  for (TrueTypeGlyph& glyph : extra) face.glyphs.push_back(std::move(glyph));
  face.glyphs.back().characters = letters;
  return face;
}

// A composite of the glyph numbered component, copies times, each scaled.
TrueTypeGlyph CompositeOf(std::uint16_t component, int copies, std::int16_t scale) {
  // A comb's box and advance.
  TrueTypeGlyph glyph = Comb(1, kEm);
  glyph.contours.clear();
  glyph.components.assign(static_cast<std::size_t>(copies), component);
  glyph.componentScale = scale;
  return glyph;
}

// A CFF font whose first glyph after .notdef runs the charstring.
std::string CffFontOf(const std::string& charstring, std::vector<std::string> fontMatrix = {}) {
  CffFont font;
  font.charstrings = {Charstring("endchar"), Charstring(charstring + " endchar")};
  font.fontMatrix = std::move(fontMatrix);
  return testsupport::OpenTypeCffFont(font);
}

// A charstring of teeth rising an em and falling back, each tooth 20 units
// on: about two ems a tooth, in seven steps.
std::string CffComb(int teeth) {
  std::string text = "0 0 rmoveto";
  for (int i = 0; i < teeth; ++i) text += " 10 1000 10 -1000 rlineto";
  return text;
}

struct Case {
  const char* what;
  std::function<std::string()> bytes;
  FontFileOutcome outcome;
};

TEST(GlyphDrawingWeightTest, GlyphsCostlyToDrawAreRefusedWithinTheBoxAndPointBounds) {
  const int atBound = TeethAtTheBound();
  // A comb of teeth an em tall weighing some 30% of the bound, and its
  // composites: three copies of it within the bound, four past it.
  int third = 1;
  while (CombWeight(third + 1, kEm) <= 0.31 * kMostGlyphOutlineEms) ++third;
  ASSERT_LT(3 * CombWeight(third, kEm) + 1, kMostGlyphOutlineEms);
  ASSERT_GT(4 * CombWeight(third, kEm), kMostGlyphOutlineEms);
  // About 2.02 ems a tooth.
  const int cffTeeth = static_cast<int>(0.8 * kMostGlyphOutlineEms / 2.02);
  const std::int16_t half = 0x2000, nearlyTwo = 0x7FFF;
  const std::vector<Case> cases = {
      {"rectangles", [] { return TrueTypeFont(PlainFace("Probe W")); },
       FontFileOutcome::Registered},
      {"a comb at the bound", [&] { return TrueTypeFont(FaceOf("Probe W", {Comb(atBound, kEm)})); },
       FontFileOutcome::Registered},
      {"a comb of one tooth more",
       [&] { return TrueTypeFont(FaceOf("Probe W", {Comb(atBound + 1, kEm)})); },
       FontFileOutcome::OutlinesTooLong},
      {"a zigzag of 2,000 teeth an em tall: 400 points an em, well within the point bound",
       [&] { return TrueTypeFont(FaceOf("Probe W", {Comb(2000, kEm)})); },
       FontFileOutcome::OutlinesTooLong},
      {"the same teeth a unit tall weigh their points",
       [&] { return TrueTypeFont(FaceOf("Probe W", {Comb(2000, 1)})); },
       FontFileOutcome::Registered},
      {"three copies of a comb of 30% of the bound",
       [&] {
         const auto comb = static_cast<std::uint16_t>(PlainFace("").glyphs.size() + 1);
         return TrueTypeFont(FaceOf("Probe W", {Comb(third, kEm), CompositeOf(comb, 3, 0)}));
       },
       FontFileOutcome::Registered},
      {"four copies of it",
       [&] {
         const auto comb = static_cast<std::uint16_t>(PlainFace("").glyphs.size() + 1);
         return TrueTypeFont(FaceOf("Probe W", {Comb(third, kEm), CompositeOf(comb, 4, 0)}));
       },
       FontFileOutcome::OutlinesTooLong},
      {"two copies of it scaled nearly twice",
       [&] {
         const auto comb = static_cast<std::uint16_t>(PlainFace("").glyphs.size() + 1);
         return TrueTypeFont(
             FaceOf("Probe W", {Comb(third, kEm), CompositeOf(comb, 2, nearlyTwo)}));
       },
       FontFileOutcome::OutlinesTooLong},
      {"six copies of it scaled by half",
       [&] {
         const auto comb = static_cast<std::uint16_t>(PlainFace("").glyphs.size() + 1);
         return TrueTypeFont(FaceOf("Probe W", {Comb(third, kEm), CompositeOf(comb, 6, half)}));
       },
       FontFileOutcome::Registered},
      {"a composite of composites, each of two copies",
       [&] {
         const auto comb = static_cast<std::uint16_t>(PlainFace("").glyphs.size() + 1);
         const auto comb2 = static_cast<std::uint16_t>(comb + 1);
         return TrueTypeFont(FaceOf(
             "Probe W", {Comb(third, kEm), CompositeOf(comb, 2, 0), CompositeOf(comb2, 2, 0)}));
       },
       FontFileOutcome::OutlinesTooLong},
      {"a CFF square", [] { return CffFontOf("100 0 rmoveto 400 0 rlineto 0 700 rlineto"); },
       FontFileOutcome::Registered},
      {"a CFF comb weighing some 80% of the bound", [&] { return CffFontOf(CffComb(cffTeeth)); },
       FontFileOutcome::Registered},
      {"the same comb under a FontMatrix of the usual scale",
       [] {
         return CffFontOf(CffComb(cffTeeth), {"0.001", "0", "0", "0.001", "0", "0"});
       },
       FontFileOutcome::Registered},
      {"the same comb stretched a hundred times across by its FontMatrix",
       [] {
         return CffFontOf(CffComb(cffTeeth), {"0.1", "0", "0", "0.001", "0", "0"});
       },
       FontFileOutcome::OutlinesTooLong},
      {"a CFF comb of 500 teeth in 3,500 steps", [] { return CffFontOf(CffComb(500)); },
       FontFileOutcome::OutlinesTooLong},
      {"a CFF comb drawn by a subroutine called 100 times",
       [] {
         CffFont font;
         std::string body;
         for (int i = 0; i < 5; ++i) body += " 10 1000 10 -1000 rlineto";
         font.globalSubrs = {Charstring(body)};
         std::string glyph = "0 0 rmoveto";
         for (int i = 0; i < 100; ++i) glyph += " -107 callgsubr";
         font.charstrings = {Charstring("endchar"), Charstring(glyph + " endchar")};
         return testsupport::OpenTypeCffFont(font);
       },
       FontFileOutcome::OutlinesTooLong},
      {"a CFF line whose length arithmetic computes",
       [] { return CffFontOf("0 0 rmoveto 4000 2 div 0 rlineto 0 700 rlineto"); },
       FontFileOutcome::OutlinesTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = c.bytes();
    const WeighedFontFile weighed =
        WeighFontFile({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    EXPECT_EQ(weighed.outcome, c.outcome);
  }
}

// A FontMatrix stretches what the font library draws as the weighing
// reckons: the comb drawn under one of ten times the usual scale across is
// ten times as wide.
TEST(GlyphDrawingWeightTest, TheFontMatrixStretchesTheOutlineTheLibraryDraws) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const auto width = [&](const std::string& file) {
    FT_Face face = nullptr;
    long wide = -1;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.data()),
                           static_cast<FT_Long>(file.size()), 0, &face) == 0) {
      if (FT_Set_Pixel_Sizes(face, 0, 100) == 0 &&
          FT_Load_Glyph(face, 1, FT_LOAD_NO_HINTING) == 0) {
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        wide = box.xMax - box.xMin;
      }
      FT_Done_Face(face);
    }
    return wide;
  };
  const std::string plain = CffFontOf(CffComb(10));
  const std::string stretched = CffFontOf(CffComb(10), {"0.01", "0", "0", "0.001", "0", "0"});
  const long plainWidth = width(plain), stretchedWidth = width(stretched);
  FT_Done_FreeType(library);
  ASSERT_GT(plainWidth, 0);
  EXPECT_NEAR(static_cast<double>(stretchedWidth) / plainWidth, 10.0, 0.1);
}

// The heaviest face the bound lets through is registered and drawn, its
// glyphs at the heights the game draws.
TEST(GlyphDrawingWeightTest, AFaceAtTheBoundIsDrawn) {
  testsupport::TempDir dir;
  const auto path =
      dir.Write("comb.ttf", TrueTypeFont(FaceOf("Probe Comb", {Comb(TeethAtTheBound(), kEm)})));
  ClearPrivateFontFiles();
  ASSERT_EQ(RegisterPrivateFontFile(path.string()), FontFileOutcome::Registered);
  for (std::int32_t height : {12, 26, 50}) {
    SCOPED_TRACE(height);
    const auto font = Font::Create({"Probe Comb", height});
    const TextMask mask = font->Render("AB");
    EXPECT_GT(mask.width, height);
    EXPECT_TRUE(std::any_of(mask.coverage.begin(), mask.coverage.end(),
                            [](std::uint8_t c) { return c > 128; }));
  }
  ClearPrivateFontFiles();
}

}  // namespace
}  // namespace platform
