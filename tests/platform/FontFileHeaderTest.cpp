// A scenario's font files are weighed by their headers before the font
// configuration reads them: registering costs a query per face kept,
// whatever a collection claims.

#include "platform/gdi/FontFileHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "support/TempDir.h"
#include "support/TrueTypeFiles.h"

namespace platform {
namespace {

using testsupport::PlainFace;
using testsupport::TowerFace;
using testsupport::TrueTypeCollection;
using testsupport::TrueTypeFace;
using testsupport::TrueTypeFont;
using testsupport::TrueTypeGlyph;

std::uint32_t Be32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

void SetBe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// Points the first table of the collection's face at past the file's end.
void MoveFirstTableOut(std::string& collection, std::uint32_t face) {
  const std::size_t table = Be32(collection, 12 + 4 * face);
  SetBe32(collection, table + 12 + 8, static_cast<std::uint32_t>(collection.size()));
}

// Where the table of the tag starts in a font file (not a collection).
std::size_t TableStart(const std::string& font, const std::string& tag) {
  const std::size_t tables = Be32(font, 4) >> 16;
  for (std::size_t i = 0; i < tables; ++i)
    if (font.compare(12 + 16 * i, 4, tag) == 0) return Be32(font, 12 + 16 * i + 8);
  ADD_FAILURE() << "no " << tag;
  return 0;
}

// A face whose glyphs, each of them composite, all start within one run of
// component records and read on to its end: each glyph is small, but
// weighing them all would read the run once a glyph.
std::string OverlappingGlyphs(const std::string& family) {
  constexpr std::uint32_t kMore = 2000;
  TrueTypeFace face = PlainFace(family);
  face.glyphs.resize(1 + kMore, TrueTypeGlyph{});
  std::string font = TrueTypeFont(face);
  const std::size_t glyf = TableStart(font, "glyf");
  const std::size_t loca = TableStart(font, "loca");
  // Glyph 2 onwards: all bytes 0xFF, a composite whose components, all
  // flagged as followed by more, name no glyph the face has.
  const std::uint32_t run = Be32(font, loca + 4 * 2);
  const std::uint32_t end = Be32(font, loca + 4 * (2 + kMore));
  std::fill(font.begin() + glyf + run, font.begin() + glyf + end, '\xFF');
  // Each starts one record later than the glyph after it, so that each
  // location lies past the next and the glyph reads on to the table's end.
  for (std::uint32_t i = 0; i < kMore; ++i)
    SetBe32(font, loca + 4 * (2 + i), run + 10 * (kMore - 1 - i));
  return font;
}

// A face whose glyphs reach reach units above and below the baseline.
TrueTypeFace TallFace(const std::string& family, std::uint16_t em, std::int16_t reach) {
  TrueTypeFace face = PlainFace(family);
  face.unitsPerEm = em;
  face.ascender = static_cast<std::int16_t>(em * 4 / 5);
  face.descender = static_cast<std::int16_t>(-em / 5);
  face.glyphs.front().yMin = static_cast<std::int16_t>(-reach);
  face.glyphs.front().yMax = reach;
  face.glyphs.front().xMin = 0;
  face.glyphs.front().xMax = static_cast<std::int16_t>(em / 2);
  face.glyphs.front().advance = em;
  return face;
}

struct Case {
  const char* what;
  std::function<std::string()> bytes;
  FontFileOutcome outcome;
  std::uint64_t queried;                  // faces the font configuration was asked about
  std::vector<const char*> found;         // families then known
  std::vector<const char*> missing = {};  // families then unknown
  std::uint64_t sizeOnDisk = 0;           // grown to this (sparse) when set
};

TEST(FontFileHeaderTest, RegisteringQueriesOnlyTheFacesKeptWithinTheBounds) {
  const TrueTypeFace a = PlainFace("Probe A");
  const TrueTypeFace b = PlainFace("Probe B");
  const std::uint16_t em = 16;
  const std::int16_t atBound = kMostGlyphBoxEms * em;
  // The collection of a and b, changed by the edit.
  const auto pair = [&](std::function<void(std::string&)> edit) {
    return [=] {
      std::string bytes = TrueTypeCollection({a, b}, 2);
      edit(bytes);
      return bytes;
    };
  };
  const std::vector<Case> cases = {
      {"a font", [&] { return TrueTypeFont(a); }, FontFileOutcome::Registered, 1, {"Probe A"}},
      {"a collection of two",
       pair([](std::string&) {}),
       FontFileOutcome::Registered,
       2,
       {"Probe A", "Probe B"}},
      {"a collection listing its two faces to the bound",
       [&] {
         // The font library takes no more faces than the file has 32 bytes.
         std::string bytes = TrueTypeCollection({a, b}, kMostFontFaces);
         bytes.resize(std::max<std::size_t>(bytes.size(), 32 * kMostFontFaces));
         return bytes;
       },
       FontFileOutcome::Registered,
       kMostFontFaces,
       {"Probe A", "Probe B"}},
      {"a collection listing its two faces 20,000 times",
       [&] {
         // As large as the font library needs to take so many faces.
         std::string bytes = TrueTypeCollection({a, b}, 20000);
         bytes.resize(32 * 20000);
         return bytes;
       },
       FontFileOutcome::TooManyFaces,
       0,
       {},
       {"Probe A"}},
      {"a collection claiming 20,000 faces with a list of two",
       pair([](std::string& bytes) { SetBe32(bytes, 8, 20000); }),
       FontFileOutcome::TooManyFaces,
       0,
       {},
       {"Probe A"}},
      {"a collection listing a face past its end",
       pair([](std::string& bytes) {
         SetBe32(bytes, 16, static_cast<std::uint32_t>(bytes.size()) - 4);
       }),
       FontFileOutcome::Damaged,
       0,
       {},
       {"Probe A"}},
      {"a collection whose second face's tables lie past its end",
       pair([](std::string& bytes) { MoveFirstTableOut(bytes, 1); }),
       FontFileOutcome::Registered,
       1,
       {"Probe A"},
       {"Probe B"}},
      {"a collection whose first face's tables lie past its end",
       pair([](std::string& bytes) { MoveFirstTableOut(bytes, 0); }),
       FontFileOutcome::Damaged,
       0,
       {},
       {"Probe A", "Probe B"}},
      {"glyphs of 4,000 units at 16 to the em",
       [&] { return TrueTypeFont(TallFace("Probe A", em, 4000)); },
       FontFileOutcome::GlyphsTooLarge,
       0,
       {},
       {"Probe A"}},
      {"glyphs reaching just the bound",
       [&] { return TrueTypeFont(TallFace("Probe A", em, atBound)); },
       FontFileOutcome::Registered,
       1,
       {"Probe A"}},
      {"a glyph box past the bound though the glyphs are small",
       [&] {
         TrueTypeFace face = PlainFace("Probe A");
         face.headBox = TrueTypeFace::Box{0, 0, 500, static_cast<std::int16_t>(8001)};
         return TrueTypeFont(face);
       },
       FontFileOutcome::GlyphsTooLarge,
       0,
       {},
       {"Probe A"}},
      {"a collection whose second face's glyphs are too large",
       [&] {
         return TrueTypeCollection({a, TallFace("Probe B", em, 4000)}, 2);
       },
       FontFileOutcome::Registered,
       1,
       {"Probe A"},
       {"Probe B"}},
      {"glyphs of two copies of the one before, 40 deep, over a rectangle",
       [&] { return TrueTypeFont(TowerFace("Probe A", 40, 2, true)); },
       FontFileOutcome::GlyphsTooComplex,
       0,
       {},
       {"Probe A"}},
      {"glyphs of two copies of the one before, 40 deep, over the empty glyph",
       [&] { return TrueTypeFont(TowerFace("Probe A", 40, 2, false)); },
       FontFileOutcome::GlyphsTooComplex,
       0,
       {},
       {"Probe A"}},
      {"2^13 rectangles a glyph, by nesting within the bounds",
       [&] { return TrueTypeFont(TowerFace("Probe A", 13, 2, true)); },
       FontFileOutcome::Registered,
       1,
       {"Probe A"}},
      {"2^14 rectangles a glyph, by nesting within the bounds",
       [&] { return TrueTypeFont(TowerFace("Probe A", 14, 2, true)); },
       FontFileOutcome::GlyphsTooComplex,
       0,
       {},
       {"Probe A"}},
      {"4^8 empty glyphs a glyph: no points, but as many components",
       [&] { return TrueTypeFont(TowerFace("Probe A", 8, 4, false)); },
       FontFileOutcome::GlyphsTooComplex,
       0,
       {},
       {"Probe A"}},
      {"components nested as deep as the bound",
       [&] { return TrueTypeFont(TowerFace("Probe A", kMostComponentDepth, 1, true)); },
       FontFileOutcome::Registered,
       1,
       {"Probe A"}},
      {"components nested deeper than the bound",
       [&] { return TrueTypeFont(TowerFace("Probe A", kMostComponentDepth + 1, 1, true)); },
       FontFileOutcome::GlyphsTooComplex,
       0,
       {},
       {"Probe A"}},
      {"a glyph made of itself",
       [&] {
         TrueTypeFace face = PlainFace("Probe A");
         face.glyphs.front().components = {1};
         return TrueTypeFont(face);
       },
       FontFileOutcome::GlyphsTooComplex,
       0,
       {},
       {"Probe A"}},
      {"two glyphs made of each other, neither of them mapped",
       [&] {
         TrueTypeFace face = PlainFace("Probe A");
         face.glyphs.push_back(TrueTypeGlyph{.components = {3}});
         face.glyphs.push_back(TrueTypeGlyph{.components = {2}});
         return TrueTypeFont(face);
       },
       FontFileOutcome::GlyphsTooComplex,
       0,
       {},
       {"Probe A"}},
      {"glyphs whose data overlap, read again for each",
       [&] { return OverlappingGlyphs("Probe A"); },
       FontFileOutcome::Damaged,
       0,
       {},
       {"Probe A"}},
      {"a collection whose second face's glyphs multiply",
       [&] {
         return TrueTypeCollection({a, TowerFace("Probe B", 40, 2, true)}, 2);
       },
       FontFileOutcome::Registered,
       1,
       {"Probe A"},
       {"Probe B"}},
      {"a font past the size bound",
       [&] { return TrueTypeFont(a); },
       FontFileOutcome::TooLarge,
       0,
       {},
       {"Probe A"},
       kMostFontFileBytes + 1},
      {"a font at the size bound",
       [&] { return TrueTypeFont(a); },
       FontFileOutcome::Registered,
       1,
       {"Probe A"},
       {},
       kMostFontFileBytes},
      {"no font",
       [] { return std::string("not a font at all"); },
       FontFileOutcome::NotAFont,
       1,
       {},
       {"Probe A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const std::filesystem::path file = dir.Write("own.ttf", c.bytes());
    if (c.sizeOnDisk != 0) std::filesystem::resize_file(file, c.sizeOnDisk);
    const std::uint64_t before = PrivateFontFacesQueried();
    EXPECT_EQ(RegisterPrivateFontFile(file.string()), c.outcome);
    EXPECT_EQ(PrivateFontFacesQueried() - before, c.queried);
    for (const char* family : c.found) {
      EXPECT_EQ(FindPrivateFontFile(family), file.string()) << family;
    }
    for (const char* family : c.missing) EXPECT_FALSE(FindPrivateFontFile(family)) << family;
    ClearPrivateFontFiles();
  }
}

TEST(FontFileHeaderTest, TheHeaderTellsTheFacesKept) {
  testsupport::TempDir dir;
  std::string bytes = TrueTypeCollection({PlainFace("A"), PlainFace("B"), PlainFace("C")}, 3);
  MoveFirstTableOut(bytes, 1);
  const FontFileFaces faces = ReadFontFileFaces(dir.Write("three.ttc", bytes).string());
  EXPECT_EQ(faces.outcome, FontFileOutcome::Registered);
  EXPECT_TRUE(faces.sfnt);
  EXPECT_EQ(faces.faces, (std::vector<std::uint32_t>{0, 2}));
  // Another format is left to the font library.
  const FontFileFaces other = ReadFontFileFaces(dir.Write("other.pcf", "\1fcp and more").string());
  EXPECT_EQ(other.outcome, FontFileOutcome::Registered);
  EXPECT_FALSE(other.sfnt);
  EXPECT_EQ(ReadFontFileFaces((dir.Path() / "none.ttf").string()).outcome,
            FontFileOutcome::NotAFont);
}

// The fonts installed on the system, Japanese and other, composite glyphs
// among them, pass every bound with all their faces.
TEST(FontFileHeaderTest, TheSystemsFontsPassWhole) {
  std::size_t weighed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           "/usr/share/fonts", std::filesystem::directory_options::skip_permission_denied, error)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") continue;
    SCOPED_TRACE(entry.path().string());
    const FontFileFaces faces = ReadFontFileFaces(entry.path().string());
    EXPECT_EQ(faces.outcome, FontFileOutcome::Registered);
    EXPECT_TRUE(faces.sfnt);
    std::ifstream in(entry.path(), std::ios::binary);
    std::string start(12, '\0');
    in.read(start.data(), 12);
    const std::uint32_t listed = start.compare(0, 4, "ttcf") == 0 ? Be32(start, 8) : 1;
    EXPECT_EQ(faces.faces.size(), listed);
    ++weighed;
  }
  if (weighed == 0) GTEST_SKIP() << "no fonts installed";
}

}  // namespace
}  // namespace platform
