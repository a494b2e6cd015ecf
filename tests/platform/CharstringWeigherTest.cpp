// A CFF font's charstrings are weighed before the font library runs them:
// the weighing takes the library's own path through each glyph (checked
// against FreeType's outlines and errors) and refuses a face whose glyphs
// would cost it too much.

#include "platform/gdi/fontfile/CharstringWeigher.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "support/CffFiles.h"

namespace platform {
namespace {

using testsupport::CffFont;
using testsupport::CffTable;
using testsupport::CffTableOf;
using testsupport::Charstring;
using testsupport::OpenTypeCffFont;

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

CharstringWeighing Weigh(const CffFont& font) {
  const std::string table = CffTable(font);
  return WeighCharstrings(Bytes(table), font.cff2);
}

std::vector<CharstringRun> Runs(const CffFont& font) {
  const std::string table = CffTable(font);
  const auto runs = RunCharstrings(Bytes(table), font.cff2);
  EXPECT_TRUE(runs);
  return runs.value_or(std::vector<CharstringRun>{});
}

int Bias(std::size_t subrs) {
  return subrs < 1240 ? 107 : subrs < 33900 ? 1131 : 32768;
}

// A call of subroutine index of an INDEX of count, with its bias.
std::string Call(std::size_t index, std::size_t count, bool global = true) {
  return std::to_string(static_cast<int>(index) - Bias(count)) +
         (global ? " callgsubr" : " callsubr");
}

// Subroutines appended to an INDEX of total, each calling the next fanout
// times; the last one is empty. Called at the first, they cost
// fanout^levels calls.
void AddChain(std::vector<std::string>& subrs, std::size_t total, int levels, int fanout,
              bool global = true) {
  const std::size_t first = subrs.size();
  for (int level = 0; level < levels; ++level) {
    std::string body;
    for (int i = 0; i < fanout; ++i) body += Call(first + level + 1, total, global) + " ";
    subrs.push_back(Charstring(body));
  }
  subrs.push_back("");
}

// A square from the current point: four points, one contour.
const char* const kSquare = "0 0 rmoveto 100 0 rlineto 0 100 rlineto -100 0 rlineto";

struct Loaded {
  bool failed = false;
  int points = 0;
  int contours = 0;
};

// Every glyph as FreeType loads it unscaled and unhinted, which runs the
// same charstring path as a hinted load.
std::optional<std::vector<Loaded>> LoadWithFreeType(const std::string& file) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) return std::nullopt;
  FT_Face face = nullptr;
  std::optional<std::vector<Loaded>> loaded;
  if (!FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.data()),
                          static_cast<FT_Long>(file.size()), 0, &face)) {
    loaded.emplace();
    for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
      Loaded one;
      one.failed = FT_Load_Glyph(face, static_cast<FT_UInt>(glyph),
                                 FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0;
      if (!one.failed) {
        one.points = face->glyph->outline.n_points;
        one.contours = face->glyph->outline.n_contours;
      }
      loaded->push_back(one);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return loaded;
}

// Compares each glyph's run with FreeType's load of the same font: the
// same glyphs fail, and the same outlines come out where the run knows its
// coordinates. Returns the outlines compared.
int ExpectLibraryPath(const CffFont& font) {
  const std::string file = OpenTypeCffFont(font);
  bool cff2 = false;
  const std::string_view table = CffTableOf(file, cff2);
  const auto runs = RunCharstrings(Bytes(table), cff2);
  const auto loaded = LoadWithFreeType(file);
  if (!runs || !loaded) {
    ADD_FAILURE() << "not opened";
    return 0;
  }
  EXPECT_EQ(runs->size(), loaded->size());
  int compared = 0;
  for (std::size_t glyph = 0; glyph < std::min(runs->size(), loaded->size()); ++glyph) {
    SCOPED_TRACE("glyph " + std::to_string(glyph));
    const CharstringRun& run = (*runs)[glyph];
    const Loaded& library = (*loaded)[glyph];
    EXPECT_EQ(run.weight, CharstringWeight::Within);
    EXPECT_EQ(run.failed, library.failed);
    if (run.failed || library.failed || run.points < 0) continue;
    EXPECT_EQ(run.points, library.points);
    EXPECT_EQ(run.contours, library.contours);
    ++compared;
  }
  return compared;
}

bool LibraryOpens(const std::string& file) {
  return LoadWithFreeType(file).has_value();
}

TEST(CharstringWeigherTest, PlainGlyphsCountTheirSteps) {
  // Each number and operator is a step, each point drawn one more, and a
  // hint map (built when the path starts, without stems) one each.
  struct Case {
    const char* charstring;
    std::uint32_t steps;
  };
  const Case cases[] = {
      {"", 1},                                          // the end alone
      {"endchar", 1},                                   //
      {"10 20 rmoveto endchar", 4 + 2},                 // 3 + end; the initial and first maps
      {"10 20 rmoveto 30 hlineto endchar", 6 + 2 + 2},  // the line and the closing line
      {"5 endchar", 2},                                 // a width left at the end: no path
  };
  CffFont font;
  for (const Case& c : cases) font.charstrings.push_back(Charstring(c.charstring));
  const std::vector<CharstringRun> runs = Runs(font);
  ASSERT_EQ(runs.size(), std::size(cases));
  std::uint64_t total = 0;
  std::uint32_t most = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(cases[i].charstring);
    EXPECT_EQ(runs[i].steps, cases[i].steps);
    total += runs[i].steps;
    most = std::max(most, runs[i].steps);
  }
  const CharstringWeighing weighing = Weigh(font);
  EXPECT_EQ(weighing.weight, CharstringWeight::Within);
  EXPECT_EQ(weighing.glyphs, runs.size());
  EXPECT_EQ(weighing.steps, total);
  EXPECT_EQ(weighing.mostSteps, most);
  ExpectLibraryPath(font);
}

TEST(CharstringWeigherTest, SubroutineStepsCountEveryCall) {
  // The same square drawn inline, from a local and from a global
  // subroutine: a call costs its number, the call and the return.
  CffFont font;
  font.localSubrs = {Charstring(kSquare)};
  font.globalSubrs = {Charstring(kSquare)};
  font.charstrings = {Charstring(std::string(kSquare) + " endchar"),
                      Charstring(Call(0, 1, false) + " endchar"),
                      Charstring(Call(0, 1, true) + " endchar"),
                      Charstring(Call(0, 1, true) + " " + Call(0, 1, true) + " endchar")};
  const std::vector<CharstringRun> runs = Runs(font);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[1].steps, runs[0].steps + 3);
  EXPECT_EQ(runs[2].steps, runs[0].steps + 3);
  EXPECT_GT(runs[3].steps, runs[2].steps + 3 + 4);  // the second square's steps too
  EXPECT_EQ(ExpectLibraryPath(font), 4);
}

// The font of the report: every glyph calls global subroutine 0, and
// subroutine k calls k + 1 fifty times, twelve deep.
CffFont SubroutineBomb() {
  CffFont font;
  AddChain(font.globalSubrs, 13, 12, 50);
  for (int glyph = 0; glyph < 8; ++glyph)
    font.charstrings.push_back(Charstring(Call(0, 13) + " endchar"));
  return font;
}

TEST(CharstringWeigherTest, TheSubroutineBombIsRefusedAtItsFirstGlyph) {
  const CffFont font = SubroutineBomb();
  EXPECT_LT(CffTable(font).size(), 2500u);
  const CharstringWeighing weighing = Weigh(font);
  EXPECT_EQ(weighing.weight, CharstringWeight::TooCostly);
  // Found within the first glyph's bound: the weighing stops there.
  EXPECT_EQ(weighing.glyphs, 1u);
  EXPECT_GT(weighing.steps, kMostCharstringSteps);
  EXPECT_LE(weighing.steps, kMostCharstringSteps + 16);
}

TEST(CharstringWeigherTest, NestingPastSixteenEndsTheGlyphAsTheLibraryDoes) {
  // Chains of single calls, depth deep, whose innermost subroutine draws a
  // square; and the same chains over an innermost one costly by itself.
  std::string costlyBody = "0 0 rmoveto";
  for (int i = 0; i < 25000; ++i) costlyBody += " 1 1 rlineto";
  const std::string costlyLeaf = Charstring(costlyBody);
  for (const int depth : {15, 16, 17}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    const auto total = static_cast<std::size_t>(depth);
    CffFont drawing;
    for (int level = 0; level < depth - 1; ++level)
      drawing.globalSubrs.push_back(Charstring(Call(static_cast<std::size_t>(level) + 1, total)));
    drawing.globalSubrs.push_back(Charstring(kSquare));
    drawing.charstrings = {Charstring("endchar"), Charstring(Call(0, total) + " endchar")};
    const std::vector<CharstringRun> runs = Runs(drawing);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].failed, depth > 16);
    EXPECT_EQ(runs[1].points, depth > 16 ? -1 : 4);
    ExpectLibraryPath(drawing);

    CffFont costly = drawing;
    costly.globalSubrs.back() = costlyLeaf;
    EXPECT_EQ(Weigh(costly).weight,
              depth > 16 ? CharstringWeight::Within : CharstringWeight::TooCostly);
  }
}

// The hint mask's length decides where the charstring goes on: each case
// leaves a mask of bytes that end the glyph if run (endchar), followed by
// a call that draws a square, or costs past the bound. Taking one byte
// too few runs the endchar, one too many swallows the call's number.
TEST(CharstringWeigherTest, HintMaskLengthsFollowTheLibrary) {
  const std::string h8 = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
  const std::string ends = "x:0e x:0e";
  std::string h96, ends96;
  for (int i = 0; i < 12; ++i) {
    h96 += h8 + " hstem ";
    ends96 += "x:0e ";
  }
  struct Case {
    const char* name;
    std::string prefix;  // up to the hint mask operator and its bytes
    bool suffixRuns;
  };
  const std::vector<Case> cases = {
      {"one stem", "10 20 hstem hintmask x:0e", true},
      {"nine stems", h8 + " hstem 40 5 hstem hintmask " + ends, true},
      {"operands before the mask are stems", h8 + " hstem 1 2 hintmask " + ends, true},
      {"an odd operand is the width", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 hstem 99 1 2 hintmask x:0e",
       true},
      {"a mask in force passes over the next with operands",
       "10 20 hstem hintmask x:80 1 2 hintmask", true},
      {"a mask in force reads the next with one operand",
       "10 20 hstem hintmask x:80 5 hintmask x:0e", true},
      {"stems after a move are passed over",
       "10 20 hstem 0 0 rmoveto " + h8 + " hstem hintmask x:0e", true},
      {"a line of no length leaves stems counting",
       "10 20 hstem 0 0 rlineto " + h8 + " hstem hintmask " + ends, true},
      {"a line with length starts the path",
       "10 20 hstem 0 5 rlineto " + h8 + " hstem hintmask x:0e", true},
      {"a counter mask counts alike", h8 + " hstem 1 2 cntrmask " + ends + " hintmask " + ends,
       true},
      {"ninety-six stems", h96 + "hintmask " + ends96, true},
      {"ninety-seven stems end the glyph", h96 + "1 2 hintmask", false},
  };
  CffFont drawing;
  drawing.globalSubrs = {Charstring(kSquare)};
  AddChain(drawing.globalSubrs, 6, 4, 16);
  drawing.charstrings.push_back(Charstring("endchar"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing.charstrings.push_back(Charstring(c.prefix + " " + Call(0, 6) + " endchar"));
    CffFont costly = drawing;
    costly.charstrings = {Charstring("endchar"),
                          Charstring(c.prefix + " " + Call(1, 6) + " endchar")};
    EXPECT_EQ(Weigh(costly).weight,
              c.suffixRuns ? CharstringWeight::TooCostly : CharstringWeight::Within);
  }
  const std::vector<CharstringRun> runs = Runs(drawing);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(runs[i + 1].failed, !cases[i].suffixRuns);
    if (cases[i].suffixRuns) {
      EXPECT_GE(runs[i + 1].points, 4);
    }
  }
  EXPECT_GE(ExpectLibraryPath(drawing), static_cast<int>(cases.size()) - 1);
}

TEST(CharstringWeigherTest, SubroutineBiasFollowsTheIndexSize) {
  for (const std::size_t count : {1u, 1239u, 1240u, 33899u, 33900u}) {
    for (const bool global : {false, true}) {
      SCOPED_TRACE(std::to_string(count) + (global ? " global" : " local"));
      // The target draws a square; every other subroutine is empty.
      const std::size_t target = count / 2;
      std::vector<std::string> subrs(count);
      subrs[target] = Charstring(kSquare);
      CffFont font;
      (global ? font.globalSubrs : font.localSubrs) = subrs;
      font.charstrings = {Charstring("endchar"),
                          Charstring(Call(target, count, global) + " endchar")};
      const std::vector<CharstringRun> runs = Runs(font);
      ASSERT_EQ(runs.size(), 2u);
      EXPECT_EQ(runs[1].points, 4);
      ExpectLibraryPath(font);
    }
  }
}

TEST(CharstringWeigherTest, CidGlyphsTakeTheLocalSubroutinesOfTheirFontDict) {
  // Two Font DICTs whose subroutine 0 differ: a square, and a costly chain.
  std::vector<std::string> costly;
  AddChain(costly, 5, 4, 16, false);
  CffFont font;
  font.fontLocalSubrs = {{Charstring(kSquare)}, costly};
  font.charstrings = {Charstring("endchar"), Charstring(Call(0, 1, false) + " endchar"),
                      Charstring(Call(0, 1, false) + " endchar")};
  font.fontOfGlyph = {0, 0, 0};
  EXPECT_EQ(Weigh(font).weight, CharstringWeight::Within);
  EXPECT_EQ(ExpectLibraryPath(font), 3);
  font.fontOfGlyph = {0, 0, 1};
  EXPECT_EQ(Weigh(font).weight, CharstringWeight::TooCostly);
  // A glyph whose Font DICT does not exist fails before it runs.
  font.fontOfGlyph = {0, 0, 2};
  const std::vector<CharstringRun> runs = Runs(font);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[2].failed);
  ExpectLibraryPath(font);
}

TEST(CharstringWeigherTest, FdSelectRangesOutOfOrderWeighEveryFontDict) {
  // Ranges [0, 4) in dict 0, [4, 2) empty, [2, 8) in dict 1. Scanning
  // finds glyph 3 in dict 0, but once glyph 5 has been loaded the library
  // remembers [2, 8) and finds glyph 3 in dict 1.
  CffFont font;
  font.fontLocalSubrs = {
      {Charstring(kSquare)},
      {Charstring(std::string(kSquare) + " 0 0 rmoveto 50 0 rlineto 0 50 rlineto")}};
  for (int glyph = 0; glyph < 8; ++glyph)
    font.charstrings.push_back(Charstring(Call(0, 1, false) + " endchar"));
  font.fdRanges = {{0, 0}, {4, 0}, {2, 1}};
  font.fdSentinel = 8;
  const std::string file = OpenTypeCffFont(font);
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(file.data()),
                               static_cast<FT_Long>(file.size()), 0, &face),
            0);
  const auto points = [&](FT_UInt glyph) {
    EXPECT_EQ(FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
    return face->glyph->outline.n_points;
  };
  const int before = points(3);
  points(5);
  const int after = points(3);
  EXPECT_NE(before, after);
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  // Dict 1's subroutine made costly: glyph 3 is weighed with it too.
  CffFont costly = font;
  costly.fontLocalSubrs[1].clear();
  AddChain(costly.fontLocalSubrs[1], 5, 4, 16, false);
  costly.charstrings.resize(4);
  costly.fdSentinel = 4;
  const std::vector<CharstringRun> runs = Runs(costly);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[3].weight, CharstringWeight::Within);  // the scan's dict
  EXPECT_EQ(Weigh(costly).weight, CharstringWeight::TooCostly);
}

TEST(CharstringWeigherTest, AccentCompositionsRunTheirComponents) {
  // Glyph 1 is 'A' (string 34), glyph 2 'acute' (string 125, code 194).
  const std::string accent = "100 200 65 194 endchar";
  CffFont font;
  font.sids = {34, 125, 400, 401};
  font.charstrings = {Charstring("endchar"), Charstring(std::string(kSquare) + " endchar"),
                      Charstring("10 10 rmoveto 20 hlineto 20 vlineto endchar"), Charstring(accent),
                      // 'B' (code 66), which the charset lacks.
                      Charstring("0 0 66 194 endchar")};
  const std::vector<CharstringRun> runs = Runs(font);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[3].points, runs[1].points + runs[2].points);
  EXPECT_TRUE(runs[4].failed);
  EXPECT_GE(ExpectLibraryPath(font), 4);

  // The accent composed of itself, 'acute' standing for the composition.
  CffFont nested = font;
  nested.charstrings[2] = Charstring(accent);
  EXPECT_TRUE(Runs(nested)[3].failed);
  ExpectLibraryPath(nested);

  // Two components each within the bound, together past it.
  CffFont costly;
  AddChain(costly.globalSubrs, 3, 2, 120);
  costly.sids = {34, 125};
  costly.charstrings = {Charstring("endchar"), Charstring(Call(0, 3) + " endchar"),
                        Charstring(Call(0, 3) + " endchar"), Charstring(accent)};
  const std::vector<CharstringRun> costlyRuns = Runs(costly);
  ASSERT_EQ(costlyRuns.size(), 4u);
  EXPECT_EQ(costlyRuns[1].weight, CharstringWeight::Within);
  EXPECT_GT(costlyRuns[1].steps * 2, kMostCharstringSteps);
  EXPECT_EQ(costlyRuns[3].weight, CharstringWeight::TooCostly);
  EXPECT_EQ(Weigh(costly).weight, CharstringWeight::TooCostly);
}

TEST(CharstringWeigherTest, ComputedSubroutineNumbersAreFollowedOrRefused) {
  // 110 global subroutines: 107 (number 0) and 108 (number 1) draw
  // squares, 105 (number -2) is costly, the others empty.
  struct Case {
    const char* number;  // code leaving the subroutine number on the stack
    bool followed;
  };
  const Case cases[] = {
      {"0 1 eq", true},            // a comparison of numbers: 0
      {"1 1 eq", true},            // 1
      {"3 4 and", true},           // 1
      {"0 not", true},             // 1
      {"1 -2 0 2 1 roll", true},   // the bottom two turn: 1 is on top
      {"3 4 add", true},           // a sum is a real: the call fails
      {"-2 dup", true},            // so is a copy
      {"-2 0 put 0 get", true},    // and what storage gives back
      {"random 0 eq", false},      // unknown: refused
      {"5 random 1 index", true},  // a copy, unknown but a real: fails
  };
  CffFont font;
  font.globalSubrs.assign(110, "");
  font.globalSubrs[107] = Charstring(kSquare);
  font.globalSubrs[108] = Charstring("0 0 rmoveto 50 50 rlineto 0 50 rlineto");
  font.charstrings.push_back(Charstring("endchar"));
  for (const Case& c : cases)
    font.charstrings.push_back(Charstring(std::string(c.number) + " callgsubr endchar"));
  const std::vector<CharstringRun> runs = Runs(font);
  ASSERT_EQ(runs.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].number);
    EXPECT_EQ(runs[i + 1].weight,
              cases[i].followed ? CharstringWeight::Within : CharstringWeight::TooCostly);
  }
  CffFont followed = font;
  followed.charstrings.clear();
  for (std::size_t i = 0; i < std::size(cases); ++i)
    if (cases[i].followed) followed.charstrings.push_back(font.charstrings[i + 1]);
  EXPECT_GE(ExpectLibraryPath(followed), 5);
  // Costly where the number leads, within where the call fails.
  CffFont costly;
  costly.globalSubrs.assign(110, "");
  AddChain(costly.globalSubrs, 115, 4, 16);
  costly.globalSubrs[105] = Charstring(Call(110, 115));
  costly.charstrings = {Charstring("-2 callgsubr endchar")};
  EXPECT_EQ(Weigh(costly).weight, CharstringWeight::TooCostly);
  costly.charstrings = {Charstring("-4 2 add callgsubr endchar")};
  EXPECT_EQ(Weigh(costly).weight, CharstringWeight::Within);
}

TEST(CharstringWeigherTest, Cff2SubroutinesReturnAtTheirEndAndBlendsWeighTheirRegions) {
  CffFont font;
  font.cff2 = true;
  // CFF2 has no return: the byte is passed over, and the subroutine goes
  // on to its end.
  font.localSubrs = {Charstring("0 0 rmoveto 100 0 rlineto return 0 100 rlineto")};
  font.charstrings = {Charstring(""), Charstring(Call(0, 1, false)),
                      Charstring(Call(0, 1, false) + " endchar 50 50 rlineto")};
  const std::vector<CharstringRun> runs = Runs(font);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].points, 3);
  EXPECT_EQ(runs[2].points, 4);
  EXPECT_EQ(ExpectLibraryPath(font), 3);

  // A blend of n values weighs n times the regions and the default.
  // The library sums them whether or not the stack holds them all.
  for (const std::uint16_t regions : {1, 1000, 7000}) {
    SCOPED_TRACE(regions);
    CffFont blends;
    blends.cff2 = true;
    blends.variationRegions = regions;
    blends.charstrings = {Charstring(""), Charstring("10 blend")};
    const std::vector<CharstringRun> blendRuns = Runs(blends);
    ASSERT_EQ(blendRuns.size(), 2u);
    EXPECT_GE(blendRuns[1].steps, std::min(10u * (regions + 1u), kMostCharstringSteps));
    EXPECT_EQ(Weigh(blends).weight, 10u * (regions + 1u) > kMostCharstringSteps
                                        ? CharstringWeight::TooCostly
                                        : CharstringWeight::Within);
  }
}

// Bytes of a table written for a plain font, changed where a reader must
// stop: each is refused, and FreeType refuses to open the file.
TEST(CharstringWeigherTest, DamagedTablesAreRefusedAsTheLibraryRefusesThem) {
  CffFont font;
  font.globalSubrs = {Charstring(kSquare)};
  font.localSubrs = {Charstring(kSquare)};
  font.charstrings = {Charstring("endchar"), Charstring(Call(0, 1) + " endchar")};
  const std::string file = OpenTypeCffFont(font);
  bool cff2 = false;
  const std::size_t tableAt = file.size() - CffTableOf(file, cff2).size();
  ASSERT_EQ(WeighCharstrings(Bytes(CffTableOf(file, cff2)), false).weight,
            CharstringWeight::Within);
  ASSERT_TRUE(LibraryOpens(file));
  // Where the plain table keeps its parts: the header, the Name INDEX (one
  // name of 5 bytes), the Top DICT INDEX and its DICT of 5-byte integers.
  struct Change {
    const char* name;
    std::size_t at;
    std::string bytes;
  };
  const Change changes[] = {
      {"version 2 in a CFF table", 0, "\x02"},
      {"an offset size of 0", 6, std::string(1, '\0')},
      {"an offset size of 5", 6, "\x05"},
      {"two names", 4, std::string("\x00\x02", 2)},
      {"a last offset of 0", 8, std::string(1, '\0')},
      {"the charstrings past the end", 26, std::string("\x7f\x00\x00\x00", 4)},
      {"the charstrings 4 GB on", 26, std::string("\xff\xff\xff\xf0", 4)},
      {"no charstrings", 26, std::string(4, '\0')},
      {"the Private DICT past the end", 37, std::string("\x7f\x00\x00\x00", 4)},
      {"a charset format of 5", 0, ""},  // filled in below
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    std::string damaged = file;
    if (change.bytes.empty()) {
      // The charset follows the global subroutines: its format byte.
      const std::string table = CffTable(font);
      const std::size_t charset = table.find(std::string("\x00\x00\x01", 3), 30);
      ASSERT_NE(charset, std::string::npos);
      damaged[tableAt + charset] = '\x05';
    } else {
      damaged.replace(tableAt + change.at, change.bytes.size(), change.bytes);
    }
    EXPECT_EQ(WeighCharstrings(Bytes(CffTableOf(damaged, cff2)), false).weight,
              CharstringWeight::Damaged);
    EXPECT_FALSE(LibraryOpens(damaged));
  }
  // CFF2's FDSelect format 4 is one FreeType does not read.
  CffFont two;
  two.cff2 = true;
  two.fontLocalSubrs = {{}, {}};
  two.charstrings = {Charstring(""), Charstring("")};
  std::string cff2File = OpenTypeCffFont(two);
  ASSERT_TRUE(LibraryOpens(cff2File));
  const std::size_t select = cff2File.rfind(std::string("\x03\x00\x01\x00\x00\x00\x00\x02", 8));
  ASSERT_NE(select, std::string::npos);
  cff2File[select] = '\x04';
  EXPECT_EQ(WeighCharstrings(Bytes(CffTableOf(cff2File, cff2)), true).weight,
            CharstringWeight::Damaged);
  EXPECT_FALSE(LibraryOpens(cff2File));
}

// Charstrings made of every operator, each mostly with the operands it
// takes and now and then with a few more or fewer, run as FreeType runs
// them: the same glyphs fail, and the same outlines come out.
TEST(CharstringWeigherTest, GeneratedCharstringsTakeTheLibrarysPath) {
  std::mt19937 random(20240611);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  struct Operator {
    const char* name;
    int operands;
  };
  const Operator operators[] = {
      {"hstem", 4},     {"vstem", 2},      {"hstemhm", 6},    {"vstemhm", 2},   {"rmoveto", 2},
      {"hmoveto", 1},   {"vmoveto", 1},    {"rlineto", 4},    {"hlineto", 3},   {"vlineto", 2},
      {"rrcurveto", 6}, {"rcurveline", 8}, {"rlinecurve", 8}, {"vvcurveto", 5}, {"hhcurveto", 4},
      {"vhcurveto", 8}, {"hvcurveto", 5},  {"hflex", 7},      {"flex", 13},     {"hflex1", 9},
      {"flex1", 11},    {"and", 2},        {"or", 2},         {"not", 1},       {"abs", 1},
      {"add", 2},       {"sub", 2},        {"neg", 1},        {"eq", 2},        {"drop", 1},
      {"put", 2},       {"get", 1},        {"ifelse", 4},     {"dup", 1},       {"exch", 2},
      {"index", 2},     {"roll", 4},       {"hintmask", 0},   {"cntrmask", 1},  {"x:00", 1},
      {"x:0c x:08", 1}, {"endchar", 1}};
  const auto number = [&]() -> std::string {
    const int kind = pick(10);
    if (kind == 0) return "s:" + std::to_string(pick(3000) - 1500);
    if (kind == 1) return "f:" + std::to_string((pick(4000) - 2000) / 4.0);
    return std::to_string(pick(300) - 150);
  };
  const auto body = [&](int statements, std::size_t subrs) {
    std::string text;
    for (int i = 0; i < statements; ++i) {
      if (subrs > 0 && pick(6) == 0) {
        text += Call(static_cast<std::size_t>(pick(static_cast<int>(subrs))), subrs, pick(2)) + " ";
        continue;
      }
      const Operator& op = operators[pick(static_cast<int>(std::size(operators)))];
      int operands = op.operands + (pick(4) == 0 ? pick(5) - 2 : 0);
      if (std::string_view(op.name) == "get" || std::string_view(op.name) == "put" ||
          std::string_view(op.name) == "index" || std::string_view(op.name) == "roll") {
        // Storage cells and stack places within reach, mostly.
        for (int k = 0; k + 1 < operands; ++k) text += number() + " ";
        text += std::to_string(pick(5)) + " ";
      } else {
        for (int k = 0; k < operands; ++k) text += number() + " ";
      }
      text += std::string(op.name) + " ";
      if (std::string_view(op.name).ends_with("mask"))
        text += "x:" + std::to_string(10 + pick(80)) + " x:" + std::to_string(10 + pick(80)) + " ";
    }
    return text;
  };
  CffFont font;
  // Subroutines call only others, never themselves: locals none, globals
  // the locals' neighbours at most once removed.
  for (int i = 0; i < 8; ++i) {
    font.localSubrs.push_back(Charstring(body(4, 0)));
    font.globalSubrs.push_back(Charstring(body(4, 0)));
  }
  for (int glyph = 0; glyph < 600; ++glyph)
    font.charstrings.push_back(Charstring(body(3 + pick(12), 8)));
  EXPECT_GE(ExpectLibraryPath(font), 150);
}

bool AlwaysStop() {
  return true;
}

// A face of 4,000 glyphs of some 1,600 steps each takes 6.4 million steps
// to weigh, well within the face's bound. Asked to stop, the weighing ends
// within a stretch of steps between points to stop at, as too costly.
TEST(CharstringWeigherTest, AWeighingAskedToStopEndsAtItsNextPointToStopAt) {
  CffFont font;
  font.globalSubrs = testsupport::CallChain(2, 40);
  font.charstrings.push_back(Charstring("endchar"));
  for (int glyph = 1; glyph < 4000; ++glyph)
    font.charstrings.push_back(Charstring("0 0 rmoveto " + Call(0, 3) + " endchar"));
  const std::string table = CffTable(font);
  const CharstringWeighing whole = WeighCharstrings(Bytes(table), false);
  EXPECT_EQ(whole.weight, CharstringWeight::Within);
  EXPECT_GT(whole.steps, 6 * kStepsBetweenStops);
  WeighingBudget budget(UINT64_MAX, &AlwaysStop);
  const CharstringWeighing stopped = WeighCharstrings(Bytes(table), false, 1000, &budget);
  EXPECT_EQ(stopped.weight, CharstringWeight::TooCostly);
  EXPECT_LE(stopped.steps, kStepsBetweenStops + kMostCharstringSteps);
  EXPECT_EQ(budget.Left(), 0u);
}

TEST(CharstringWeigherTest, TheSystemsCffFontsPassWhole) {
  std::size_t weighed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           "/usr/share/fonts", std::filesystem::directory_options::skip_permission_denied, error)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".otf" && ext != ".ttc" && ext != ".ttf") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    const auto be = [&](std::size_t at, int bytes) {
      std::uint32_t value = 0;
      for (int i = 0; i < bytes && at + i < file.size(); ++i)
        value = value << 8 | static_cast<std::uint8_t>(file[at + i]);
      return value;
    };
    // The first face, the one fonts open.
    const std::size_t face = file.compare(0, 4, "ttcf") == 0 ? be(12, 4) : 0;
    for (std::uint32_t i = 0; i < be(face + 4, 2); ++i) {
      const std::size_t record = face + 12 + 16 * i;
      const std::string tag = file.substr(record, 4);
      if (tag != "CFF " && tag != "CFF2") continue;
      SCOPED_TRACE(entry.path().string());
      const CharstringWeighing weighing =
          WeighCharstrings(Bytes(std::string_view(file).substr(be(record + 8, 4))), tag == "CFF2");
      EXPECT_EQ(weighing.weight, CharstringWeight::Within);
      EXPECT_GT(weighing.glyphs, 0u);
      // Well within the bounds, so that a real font never comes near them.
      EXPECT_LT(weighing.mostSteps, kMostCharstringSteps / 4);
      EXPECT_LT(weighing.steps, kMostCharstringWeighingSteps / 2);
      ++weighed;
    }
  }
  if (weighed == 0) GTEST_SKIP() << "no CFF fonts installed";
}

}  // namespace
}  // namespace platform
