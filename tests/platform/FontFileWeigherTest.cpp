// A scenario's font files are weighed from their own bytes before any font
// library reads them, whatever their headers claim: the faces that pass are
// known by their family names, the others are not.

#include "platform/gdi/fontfile/FontFileWeigher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/gdi/Font.h"
#include "platform/gdi/PrivateFonts.h"
#include "support/CffFiles.h"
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
using testsupport::WoffFont;

// Builds small font files in memory, most of them broken or swollen in one respect, and checks the
// weigher's verdict on them. The first test goes through disk: a case's bytes are written to a
// temporary directory, registered by path, looked up by family name and then cleared, because
// registrations outlive the loop turn that made them. The second hands bytes straight to
// WeighFontFile and inspects the reduced copy that comes back. The third runs the same call over
// the fonts of the machine. The helpers patch big-endian fields at fixed offsets, so they depend
// on the layout the support builders write.
FontBytes AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Reads four bytes, highest first: 00 00 4E 20 gives 20000. The cast to an unsigned byte matters,
// since a plain char of 0x80 or more may be negative and would fill the upper bits. Nothing checks
// the range, so at + 3 must lie within the string.
std::uint32_t Be32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Overwrites four bytes in place and does not grow the string, so the field must already exist.
void SetBe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
}

// Points the first table of the collection's face at past the file's end.
void MoveFirstTableOut(std::string& collection, std::uint32_t face) {
  // A collection starts with 12 bytes of tag, version and count, followed by one 4-byte offset per
  // face, so face 1's offset is read at 16.
  const std::size_t table = Be32(collection, 12 + 4 * face);
  // The face's table directory has a 12-byte header, and a record holds its table's offset 8 bytes
  // in. An offset equal to the file's size leaves not even one byte to read. Only this face's
  // directory is changed, so a neighbour keeps its tables.
  SetBe32(collection, table + 12 + 8, static_cast<std::uint32_t>(collection.size()));
}

// Where the table of the tag starts in a font file (not a collection).
std::size_t TableStart(const std::string& font, const std::string& tag) {
  // The table count is the 16-bit field at 4. Reading 32 bits and shifting drops the field that
  // follows it.
  const std::size_t tables = Be32(font, 4) >> 16;
  // Records take 16 bytes: tag, checksum, offset, length.
  for (std::size_t i = 0; i < tables; ++i)
    if (font.compare(12 + 16 * i, 4, tag) == 0) return Be32(font, 12 + 16 * i + 8);
  // This marks the test as failed but does not stop it, so a caller goes on with 0 as the table's
  // start.
  ADD_FAILURE() << "no " << tag;
  return 0;
}

// A face whose glyphs, each of them composite, all start within one run of
// component records and read on to its end: each glyph is small, but
// weighing them all would read the run once a glyph.
std::string OverlappingGlyphs(const std::string& family) {
  constexpr std::uint32_t kMore = 2000;
  TrueTypeFace face = PlainFace(family);
  // The list starts at glyph 1, as glyph 0 is not in it. The 2,000 entries added are therefore
  // glyphs 2 to 2001.
  face.glyphs.resize(1 + kMore, TrueTypeGlyph{});
  std::string font = TrueTypeFont(face);
  const std::size_t glyf = TableStart(font, "glyf");
  const std::size_t loca = TableStart(font, "loca");
  // Glyph 2 onwards: all bytes 0xFF, a composite whose components, all
  // flagged as followed by more, name no glyph the face has.
  const std::uint32_t run = Be32(font, loca + 4 * 2);
  // Entry 2002 is the closing location, one past the last glyph, so run and end enclose exactly
  // the glyphs added.
  const std::uint32_t end = Be32(font, loca + 4 * (2 + kMore));
  std::fill(font.begin() + glyf + run, font.begin() + glyf + end, '\xFF');
  // Each starts one record later than the glyph after it, so that each
  // location lies past the next and the glyph reads on to the table's end.
  for (std::uint32_t i = 0; i < kMore; ++i)
    SetBe32(font, loca + 4 * (2 + i), run + 10 * (kMore - 1 - i));
  // With 2,000 glyphs, glyph 2 now starts at run + 19,990 and glyph 2001 at run itself. The
  // closing entry is left as it was.
  return font;
}

// A face whose glyphs reach reach units above and below the baseline.
TrueTypeFace TallFace(const std::string& family, std::uint16_t em, std::int16_t reach) {
  TrueTypeFace face = PlainFace(family);
  // The metrics below scale with the em in whole units: an em of 16 gives an ascender of 16 * 4 /
  // 5 = 12 and a descender of -3. The em is promoted to int before the minus sign applies, so it
  // does not wrap.
  face.unitsPerEm = em;
  face.ascender = static_cast<std::int16_t>(em * 4 / 5);
  face.descender = static_cast<std::int16_t>(-em / 5);
  // Only the first listed glyph is stretched, symmetrically about the baseline. With a reach of
  // 4,000 at 16 units to the em it extends 250 ems each way.
  face.glyphs.front().yMin = static_cast<std::int16_t>(-reach);
  face.glyphs.front().yMax = reach;
  face.glyphs.front().xMin = 0;
  face.glyphs.front().xMax = static_cast<std::int16_t>(em / 2);
  face.glyphs.front().advance = em;
  return face;
}

// Takes the face by value, so a face shared between cases, such as a, keeps its own version tag.
TrueTypeFace Tagged(TrueTypeFace face, std::uint32_t version) {
  face.version = version;
  return face;
}

TrueTypeFace Without(TrueTypeFace face, std::vector<std::string> tags,
                     std::map<std::string, std::string> added = {}) {
  // The blanking comes before the additions, so a tag named in both arguments ends up with the
  // added bytes.
  for (const std::string& tag : tags) face.tables[tag] = "";
  for (auto& [tag, bytes] : added) face.tables[tag] = bytes;
  return face;
}

void Put32(std::string& out, std::uint32_t value) {
  // The shift has to be signed: the loop ends when it reaches -8, which an unsigned counter could
  // not hold. The cast keeps the low 8 bits, so no mask is needed.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// A character map whose records, all Windows Unicode ones, name one format
// 12 subtable of groups of one character each, mapping to glyph 1: a font
// library validates the subtable once for each record.
std::string ManyRecordsOneSubtable(std::uint32_t records, std::uint32_t groups) {
  std::string out;
  // The length is passed explicitly because the literal would otherwise end at its first zero
  // byte.
  out += std::string("\0\0", 2);
  // The record count is a 16-bit field, so 65,535 is the most it can state. A larger argument
  // would lose its upper bits here while the loop below still wrote that many records.
  out += static_cast<char>(records >> 8);
  out += static_cast<char>(records);
  // The subtable follows the 4-byte header and the 8-byte records. For 65,535 records it starts at
  // 524,284, and that one offset goes into every record.
  const std::uint32_t subtable = 4 + 8 * records;
  for (std::uint32_t i = 0; i < records; ++i) {
    out += std::string("\0\x03\0\x01", 4);
    Put32(out, subtable);
  }
  // Format 12 has a 16-bit format number and a 16-bit reserved zero, written here as one 32-bit
  // value.
  Put32(out, 12u << 16);
  // The length counts the 16-byte subtable header and 12 bytes a group: 2,400,016 for 200,000
  // groups.
  Put32(out, 16 + 12 * groups);
  Put32(out, 0);
  Put32(out, groups);
  for (std::uint32_t i = 0; i < groups; ++i) {
    // Start and end are the same character, and the step of 2 leaves a gap, so neighbouring groups
    // neither touch nor overlap: 65, 67, 69 and on. With 200,000 groups the last is 400,063, still
    // within Unicode's range.
    Put32(out, 'A' + 2 * i);
    Put32(out, 'A' + 2 * i);
    Put32(out, 1);
  }
  return out;
}

// A CFF font whose glyphs are squares, or whose glyphs call global
// subroutine 0, where subroutine k calls k + 1 fifty times, twelve deep: a
// second a glyph for the font library.
testsupport::CffFont CffSquares(bool bomb) {
  using testsupport::Charstring;
  testsupport::CffFont font;
  if (bomb) {
    // Thirteen subroutines: the bias of so few is 107.
    for (int level = 0; level < 12; ++level) {
      std::string body;
      // The number before callgsubr is the index less the bias: level 0 pushes 0 + 1 - 107 = -106,
      // which calls subroutine 1.
      for (int i = 0; i < 50; ++i) body += std::to_string(level + 1 - 107) + " callgsubr ";
      font.globalSubrs.push_back(Charstring(body));
    }
    // Subroutine 12 is what level 11 calls. Without it the deepest calls would name a subroutine
    // that the font lacks.
    font.globalSubrs.push_back("");
  }
  // Starts at (100, 0), then goes 400 right, 700 up and 400 left. The fourth side is the closing
  // of the path, so it needs no operator.
  const std::string square = "100 0 rmoveto 400 0 rlineto 0 700 rlineto -400 0 rlineto";
  // Glyph 0 stays a bare square even in the costly font. Glyphs 1 to 7 push -107, which with the
  // bias is subroutine 0, and draw their square after the calls.
  for (int glyph = 0; glyph < 8; ++glyph)
    font.charstrings.push_back(
        Charstring(std::string(bomb && glyph > 0 ? "-107 callgsubr " : "") + square + " endchar"));
  return font;
}

// One row of the table below. The last two members have defaults so that most rows can leave them
// out, but a row that sets sizeOnDisk must also spell out missing, as the values go by position.
struct Case {
  const char* what;
  // A function rather than the bytes themselves, so a large file is built only when its case runs
  // and is dropped before the next.
  std::function<std::string()> bytes;
  FontFileOutcome outcome;
  std::vector<const char*> found;         // families then known
  std::vector<const char*> missing = {};  // families then unknown
  std::uint64_t sizeOnDisk = 0;           // grown to this (sparse) when set
};

// A file counts as registered if a face passes, even when a later one is dropped, so the rows
// check the names as well as the outcome. A failing row does not keep the later ones from running.
TEST(FontFileWeigherTest, OnlyTheFacesWithinTheBoundsAreKnownByName) {
  const TrueTypeFace a = PlainFace("Probe A");
  const TrueTypeFace b = PlainFace("Probe B");
  const std::uint16_t em = 16;
  // The product must fit in 16 bits, as glyph coordinates do. The small em keeps it low.
  const std::int16_t atBound = kMostGlyphBoxEms * em;
  // The collection of a and b, changed by the edit.
  const auto pair = [&](std::function<void(std::string&)> edit) {
    // Copies what it uses: edit is a parameter of pair and is gone by the time the case calls this
    // function.
    return [=] {
      std::string bytes = TrueTypeCollection({a, b}, 2);
      edit(bytes);
      return bytes;
    };
  };
  const std::vector<Case> cases = {
      {"a font", [&] { return TrueTypeFont(a); }, FontFileOutcome::Registered, {"Probe A"}},
      {"a collection of two",
       pair([](std::string&) {}),
       FontFileOutcome::Registered,
       {"Probe A", "Probe B"}},
      {"a collection listing its two faces to the bound",
       [&] {
         // The font library takes no more faces than the file has 32 bytes.
         std::string bytes = TrueTypeCollection({a, b}, kMostFontFaces);
         // Pads with zero bytes up to 32 a face. The maximum keeps resize from cutting off tables
         // if the collection is already longer.
         bytes.resize(std::max<std::size_t>(bytes.size(), 32 * kMostFontFaces));
         return bytes;
       },
       FontFileOutcome::Registered,
       {"Probe A", "Probe B"}},
      {"a collection listing its two faces 20,000 times",
       [&] {
         // As large as the font library needs to take so many faces.
         std::string bytes = TrueTypeCollection({a, b}, 20000);
         // The header and list need 12 + 4 * 20,000 = 80,012 bytes, so in 640,000 bytes the list
         // is whole and the refusal is for the count, not for a list cut short.
         bytes.resize(32 * 20000);
         return bytes;
       },
       FontFileOutcome::TooManyFaces,
       {},
       {"Probe A"}},
      {"a collection claiming 20,000 faces with a list of two",
       pair([](std::string& bytes) { SetBe32(bytes, 8, 20000); }),
       FontFileOutcome::TooManyFaces,
       {},
       {"Probe A"}},
      {"a collection listing a face past its end",
       pair([](std::string& bytes) {
         // Offset 16 is the second face's entry. It now points 4 bytes before the end, too few for
         // a 12-byte directory header. This condemns the whole file, whereas a second face whose
         // directory is readable but whose tables are out of reach is merely dropped.
         SetBe32(bytes, 16, static_cast<std::uint32_t>(bytes.size()) - 4);
       }),
       FontFileOutcome::Damaged,
       {},
       {"Probe A"}},
      {"a collection whose second face's tables lie past its end",
       pair([](std::string& bytes) { MoveFirstTableOut(bytes, 1); }),
       FontFileOutcome::Registered,
       {"Probe A"},
       {"Probe B"}},
      {"a collection whose first face's tables lie past its end",
       pair([](std::string& bytes) { MoveFirstTableOut(bytes, 0); }),
       FontFileOutcome::Damaged,
       {},
       {"Probe A", "Probe B"}},
      {"glyphs of 4,000 units at 16 to the em",
       [&] { return TrueTypeFont(TallFace("Probe A", em, 4000)); },
       FontFileOutcome::GlyphsTooLarge,
       {},
       {"Probe A"}},
      {"glyphs reaching just the bound",
       [&] { return TrueTypeFont(TallFace("Probe A", em, atBound)); },
       FontFileOutcome::Registered,
       {"Probe A"}},
      {"a glyph box past the bound though the glyphs are small",
       [&] {
         TrueTypeFace face = PlainFace("Probe A");
         // Only the box stated for the face as a whole grows, and the glyph keeps its own.
         // Weighing the glyph boxes alone would let this face through.
         face.headBox = TrueTypeFace::Box{0, 0, 500, static_cast<std::int16_t>(8001)};
         return TrueTypeFont(face);
       },
       FontFileOutcome::GlyphsTooLarge,
       {},
       {"Probe A"}},
      {"a collection whose second face's glyphs are too large",
       [&] {
         // The first face passes, so the file is registered and only the oversized face goes
         // unknown.
         return TrueTypeCollection({a, TallFace("Probe B", em, 4000)}, 2);
       },
       FontFileOutcome::Registered,
       {"Probe A"},
       {"Probe B"}},
      {"glyphs of two copies of the one before, 40 deep, over a rectangle",
       [&] { return TrueTypeFont(TowerFace("Probe A", 40, 2, true)); },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"glyphs of two copies of the one before, 40 deep, over the empty glyph",
       [&] { return TrueTypeFont(TowerFace("Probe A", 40, 2, false)); },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"2^13 rectangles a glyph, by nesting within the parts and nesting bounds: 18,000 ems of "
       "outline to draw",
       [&] { return TrueTypeFont(TowerFace("Probe A", 13, 2, true)); },
       FontFileOutcome::OutlinesTooLong,
       {},
       {"Probe A"}},
      {"2^3 rectangles a glyph, by nesting",
       [&] { return TrueTypeFont(TowerFace("Probe A", 3, 2, true)); },
       FontFileOutcome::Registered,
       {"Probe A"}},
      {"2^14 rectangles a glyph, by nesting within the bounds",
       [&] { return TrueTypeFont(TowerFace("Probe A", 14, 2, true)); },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"4^8 empty glyphs a glyph: no points, but as many components",
       [&] { return TrueTypeFont(TowerFace("Probe A", 8, 4, false)); },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"components nested as deep as the bound",
       [&] { return TrueTypeFont(TowerFace("Probe A", kMostComponentDepth, 1, true)); },
       FontFileOutcome::Registered,
       {"Probe A"}},
      {"components nested deeper than the bound",
       [&] { return TrueTypeFont(TowerFace("Probe A", kMostComponentDepth + 1, 1, true)); },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"a glyph made of itself",
       [&] {
         TrueTypeFace face = PlainFace("Probe A");
         // The first listed glyph is glyph 1, so a component naming 1 refers back to itself.
         // Following components without a limit would not end.
         face.glyphs.front().components = {1};
         return TrueTypeFont(face);
       },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"two glyphs made of each other, neither of them mapped",
       [&] {
         TrueTypeFace face = PlainFace("Probe A");
         // The two added glyphs are numbers 2 and 3, each naming the other. No character leads to
         // them, so the loop is found only if unmapped glyphs are weighed too.
         face.glyphs.push_back(TrueTypeGlyph{.components = {3}});
         face.glyphs.push_back(TrueTypeGlyph{.components = {2}});
         return TrueTypeFont(face);
       },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"glyphs whose data overlap, read again for each",
       [&] { return OverlappingGlyphs("Probe A"); },
       FontFileOutcome::Damaged,
       {},
       {"Probe A"}},
      {"a collection whose second face's glyphs multiply",
       [&] {
         return TrueTypeCollection({a, TowerFace("Probe B", 40, 2, true)}, 2);
       },
       FontFileOutcome::Registered,
       {"Probe A"},
       {"Probe B"}},
      {"a font past the size bound",
       [&] { return TrueTypeFont(a); },
       FontFileOutcome::TooLarge,
       {},
       {"Probe A"},
       kMostFontFileBytes + 1},
      {"a font at the size bound",
       [&] { return TrueTypeFont(a); },
       FontFileOutcome::Registered,
       {"Probe A"},
       {},
       kMostFontFileBytes},
      {"no font",
       [] { return std::string("not a font at all"); },
       FontFileOutcome::NotAFont,
       {},
       {"Probe A"}},
      // Every tag a font library takes for TrueType outlines is weighed as one.
      {"the tower of composites under the version tag 2.0",
       [&] { return TrueTypeFont(Tagged(TowerFace("Probe A", 34, 2, true), 0x00020000)); },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"the tower of composites under the version tag 'true'",
       [&] { return TrueTypeFont(Tagged(TowerFace("Probe A", 34, 2, true), 0x74727565)); },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"a plain face under the version tag 2.0",
       [&] { return TrueTypeFont(Tagged(a, 0x00020000)); },
       FontFileOutcome::Registered,
       {"Probe A"}},
      {"a plain face under the version tag 0xA5 'kbd'",
       [&] { return TrueTypeFont(Tagged(a, 0xA56B6264)); },
       FontFileOutcome::Registered,
       {"Probe A"}},
      {"a plain face under an unknown version tag",
       [&] { return TrueTypeFont(Tagged(a, 0x00030000)); },
       FontFileOutcome::NotAFont,
       {},
       {"Probe A"}},
      {"a WOFF file of a plain face",
       [&] { return WoffFont(TrueTypeFont(a)); },
       FontFileOutcome::Registered,
       {"Probe A"}},
      {"a WOFF file of 4,000 glyphs, which packs to a tenth of its tables",
       [&] {
         TrueTypeFace many = a;
         // Thousands of equal glyphs pack very well, which shows that a high packing ratio alone
         // is no ground for refusal.
         many.glyphs.resize(4000, a.glyphs.front());
         return WoffFont(TrueTypeFont(many));
       },
       FontFileOutcome::Registered,
       {"Probe A"}},
      {"a WOFF file of the tower of composites",
       [&] { return WoffFont(TrueTypeFont(TowerFace("Probe A", 34, 2, true))); },
       FontFileOutcome::GlyphsTooComplex,
       {},
       {"Probe A"}},
      {"a WOFF file whose tables would unpack to 3 GB",
       [&] {
         std::string woff = WoffFont(TrueTypeFont(a));
         // A WOFF header takes 44 bytes, and an entry holds its unpacked length 12 bytes in. The
         // packed data stay small and unchanged: the stated length alone must lead to the refusal.
         SetBe32(woff, 44 + 12, 0xC0000000);  // the first table's unpacked length
         return woff;
       },
       FontFileOutcome::TooLarge,
       {},
       {"Probe A"}},
      {"a WOFF file whose compressed table is cut",
       [&] {
         std::string woff = WoffFont(TrueTypeFont(a));
         const std::size_t glyf = 44 + 20 * 2;  // cmap, then glyf
         // Entry 2 starts at 84 and holds its packed length 8 bytes in. Halving that makes the
         // compressed stream stop midway, while the unpacked length still promises the whole
         // table.
         SetBe32(woff, glyf + 8, Be32(woff, glyf + 8) / 2);
         return woff;
       },
       FontFileOutcome::Damaged,
       {},
       {"Probe A"}},
      {"a WOFF2 file",
       [] { return std::string("wOF2\0\1\0\0 and what follows"); },
       FontFileOutcome::OtherKind,
       {},
       {"Probe A"}},
      {"a Type 1 font",
       [] { return std::string("%!PS-AdobeFont-1.0: Probe-A 001.000\n/FontName /ProbeA def\n"); },
       FontFileOutcome::OtherKind,
       {},
       {"Probe A"}},
      {"a Type 1 font within an sfnt",
       [&] { return TrueTypeFont(Tagged(a, 0x74797031)); },
       FontFileOutcome::OtherKind,
       {},
       {"Probe A"}},
      {"a BDF font",
       [] { return std::string("STARTFONT 2.1\nFONT -probe-a\nSIZE 12 75 75\n"); },
       FontFileOutcome::OtherKind,
       {},
       {"Probe A"}},
      {"a face of bitmaps only",
       [&] {
         // The EBLC bytes are mere text, not a real bitmap table. What decides the outcome is that
         // no outline tables remain.
         return TrueTypeFont(Without(a, {"glyf", "loca"}, {{"EBLC", "bitmaps"}}));
       },
       FontFileOutcome::NoOutlines,
       {},
       {"Probe A"}},
      {"a face the font library draws only hinted",
       [&] { return TrueTypeFont(PlainFace("MingLiU")); },
       FontFileOutcome::NeedsHinting,
       {},
       {"MingLiU"}},
      {"a face the font library does not open (no horizontal metrics)",
       [&] {
         // The tag and outlines are still those of a TrueType font, so a good start of the file is
         // not enough to be taken as one.
         return TrueTypeFont(Without(a, {"hhea", "hmtx"}));
       },
       FontFileOutcome::NotAFont,
       {},
       {"Probe A"}},
      {"a CFF font",
       [] { return testsupport::OpenTypeCffFont(CffSquares(false)); },
       FontFileOutcome::Registered,
       {"Probe Serif"}},
      {"a CFF font whose glyphs call subroutines 50^12 times",
       [] { return testsupport::OpenTypeCffFont(CffSquares(true)); },
       FontFileOutcome::CharstringsTooCostly,
       {},
       {"Probe Serif"}},
      {"the same packed as WOFF",
       [] { return WoffFont(testsupport::OpenTypeCffFont(CffSquares(true))); },
       FontFileOutcome::CharstringsTooCostly,
       {},
       {"Probe Serif"}},
      {"a glyph whose data (its hinting program, never run) takes past the bound",
       [&] {
         TrueTypeFace face = a;
         // 65,535 is the most that a glyph's 16-bit instruction length can state. The glyph's
         // header and points come on top of it.
         face.glyphs.front().instructions = std::string(65535, '\0');
         return TrueTypeFont(face);
       },
       FontFileOutcome::GlyphsTooLong,
       {},
       {"Probe A"}},
      {"a glyph whose data takes some less than the bound",
       [&] {
         TrueTypeFace face = a;
         face.glyphs.front().instructions = std::string(60000, '\0');
         return TrueTypeFont(face);
       },
       FontFileOutcome::Registered,
       {"Probe A"}},
      {"a CFF glyph whose charstring ends long before its bytes do",
       [] {
         testsupport::CffFont font = CffSquares(false);
         // The bytes added stand after endchar, so drawing would not reach them. They count all
         // the same: the square's own charstring plus kMostGlyphBytes is over the bound.
         font.charstrings[1] += std::string(kMostGlyphBytes, 'x');
         return testsupport::OpenTypeCffFont(font);
       },
       FontFileOutcome::GlyphsTooLong,
       {},
       {"Probe Serif"}},
      {"a character map of 65,535 records naming one subtable of 200,000 groups",
       [&] {
         TrueTypeFace face = a;
         // Validating the subtable once a record would mean 65,535 * 200,000, about 13 billion
         // group checks. The face still has to register, since the map is valid apart from its
         // repetition.
         face.tables["cmap"] = ManyRecordsOneSubtable(65535, 200000);
         return TrueTypeFont(face);
       },
       FontFileOutcome::Registered,
       {"Probe A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    // The name is the same for WOFF, Type 1 and BDF content, so the kind has to be told from the
    // bytes and not from the extension.
    const std::filesystem::path file = dir.Write("own.ttf", c.bytes());
    // Growing the file appends zeros without writing them out from here. It has to happen before
    // registering, which is when the size is judged.
    if (c.sizeOnDisk != 0) std::filesystem::resize_file(file, c.sizeOnDisk);
    // A failed EXPECT carries on, so the clearing below still runs. An ASSERT would leave the test
    // with this case's families registered.
    EXPECT_EQ(RegisterPrivateFontFile(file.string()), c.outcome);
    for (const char* family : c.found) {
      EXPECT_EQ(FindPrivateFontFile(family), file.string()) << family;
    }
    for (const char* family : c.missing) EXPECT_FALSE(FindPrivateFontFile(family)) << family;
    // Nearly all cases use the name Probe A, so one left over would make the next case's missing
    // check fail. It comes after the lookups, which need the registrations.
    ClearPrivateFontFiles();
  }
}

TEST(FontFileWeigherTest, TheCopyHoldsTheFacesKeptInTheirOrder) {
  std::string bytes = TrueTypeCollection({PlainFace("A"), PlainFace("B"), PlainFace("C")}, 3);
  // The middle face is the one broken, so that a face's place in the file and its place in the
  // copy differ afterwards.
  MoveFirstTableOut(bytes, 1);
  const WeighedFontFile weighed = WeighFontFile(AsBytes(bytes));
  // The checks below index into faces, so the test stops here, and at the size check, rather than
  // read past the end.
  ASSERT_EQ(weighed.outcome, FontFileOutcome::Registered);
  ASSERT_EQ(weighed.faces.size(), 2u);
  EXPECT_EQ(weighed.faces[0].fileIndex, 0u);
  EXPECT_EQ(weighed.faces[1].fileIndex, 2u);
  // C was face 2 of the file but is face 1 of the copy. Mixing up the two numbers would pick the
  // wrong face or none.
  EXPECT_EQ(weighed.faces[1].index, 1u);
  EXPECT_EQ(weighed.faces[1].families, std::vector<std::string>{"C"});
  // A collection of the two, sharing the tables the faces shared.
  const std::string drawn(weighed.drawn.begin(), weighed.drawn.end());
  EXPECT_EQ(drawn.substr(0, 4), "ttcf");
  EXPECT_EQ(Be32(drawn, 8), 2u);
  // Only what drawing needs, the hinting programs, layout tables and
  // pictures left out.
  TrueTypeFace rich = PlainFace("Rich");
  // Table tags are exactly four bytes, hence the trailing spaces in "cvt " and "SVG ".
  for (const char* tag : {"fpgm", "prep", "cvt ", "GSUB", "GPOS", "GDEF", "kern", "morx", "CBDT",
                          "CBLC", "sbix", "SVG ", "COLR", "CPAL", "EBDT", "EBLC", "fvar", "gvar"})
    rich.tables[tag] = "0123";
  // Bytes past what a table's own fields reach are left behind too.
  rich.tables["name"] = testsupport::NameTable("Rich") + std::string(1 << 20, 'x');
  const WeighedFontFile one = WeighFontFile(AsBytes(TrueTypeFont(rich)));
  ASSERT_EQ(one.outcome, FontFileOutcome::Registered);
  // The padding after the name table alone is 1,048,576 bytes, so this holds only if the tail was
  // left behind. The family check that follows shows that the name itself survived.
  EXPECT_LT(one.drawn.size(), 4096u);
  EXPECT_EQ(one.faces.front().families, std::vector<std::string>{"Rich"});
  const std::string copy(one.drawn.begin(), one.drawn.end());
  std::vector<std::string> tags;
  for (std::size_t i = 0; i < (Be32(copy, 4) >> 16); ++i)
    tags.push_back(copy.substr(12 + 16 * i, 4));
  // Compares the complete list in order, so a table too many fails as surely as one too few. The
  // order is by byte value, which puts the capitals of OS/2 first.
  EXPECT_EQ(tags, (std::vector<std::string>{"OS/2", "cmap", "glyf", "head", "hhea", "hmtx", "loca",
                                            "maxp", "name", "post"}));
}

// The fonts installed on the system, Japanese and other, composite glyphs
// among them, pass every bound with all their faces.
TEST(FontFileWeigherTest, TheSystemsFontsPassWhole) {
  std::size_t weighed = 0;
  // Given an error code, the iterator's constructor does not throw if the directory is absent. The
  // loop then has nothing to visit and the test ends at the skip below.
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           "/usr/share/fonts", std::filesystem::directory_options::skip_permission_denied, error)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".ttf" && ext != ".otf" && ext != ".ttc") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const WeighedFontFile faces = WeighFontFile(AsBytes(bytes));
    EXPECT_EQ(faces.outcome, FontFileOutcome::Registered);
    // The tag decides, not the extension: a collection states its count at offset 8, and any other
    // file counts as one face. Equality with the faces kept then means that none was dropped.
    const std::uint32_t listed = bytes.compare(0, 4, "ttcf") == 0 ? Be32(bytes, 8) : 1;
    EXPECT_EQ(faces.faces.size(), listed);
    ++weighed;
  }
  // Without fonts the loop has checked nothing, so the test reports itself as skipped instead of
  // passing.
  if (weighed == 0) GTEST_SKIP() << "no fonts installed";
}

}  // namespace
}  // namespace platform
