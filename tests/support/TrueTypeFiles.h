#pragma once

// Small TrueType fonts written byte by byte for the tests: every glyph one
// rectangle of the size asked for, or a composite of other glyphs, so that a
// font whose glyphs reach far past its em or expand to far more than they
// hold, or a collection that claims more faces than it holds, takes a few
// hundred bytes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct TrueTypeGlyph {
  // The rectangle, in font units from the glyph's origin.
  std::int16_t xMin = 50;
  std::int16_t yMin = 0;
  std::int16_t xMax = 450;
  std::int16_t yMax = 700;
  std::uint16_t advance = 500;
  std::vector<char32_t> characters{};  // mapped to it, all below U+FFFF
  // When not empty, the glyph is made of these glyphs, each placed at its
  // origin, rather than of the rectangle, whose sides then give only its
  // box. By index: 0 the empty glyph, 1 the face's first glyph, and so on.
  std::vector<std::uint16_t> components{};
  // The glyph's own hinting program (a simple glyph's only).
  std::string instructions{};
  // When not empty (and there are no components), the glyph is made of
  // these contours of points on the curve, in font units from its origin,
  // rather than of the rectangle, whose sides then give only its box.
  std::vector<std::vector<std::pair<std::int16_t, std::int16_t>>> contours{};
  // Each component's scale in 2.14 (0x4000 is one); none written when 0.
  std::int16_t componentScale = 0;
};

struct TrueTypeFace {
  std::string family = "Probe Sans";  // ASCII
  std::uint16_t unitsPerEm = 1000;
  std::int16_t ascender = 800;
  std::int16_t descender = -200;
  std::vector<TrueTypeGlyph> glyphs;  // after the empty glyph 0
  // The box the head table gives; the glyphs' own union when unset.
  struct Box {
    std::int16_t xMin, yMin, xMax, yMax;
  };
  std::optional<Box> headBox;
  // The version tag its offset table starts with.
  std::uint32_t version = 0x00010000;
  // Tables added to the ones written, or put in their place (by tag); a
  // table given as empty is left out.
  std::map<std::string, std::string> tables;
};

// A face whose glyph maps the ASCII letters, digits and a few kana
// (あいう), each the default rectangle.
TrueTypeFace PlainFace(const std::string& family);

// A face whose characters (PlainFace's) all map to the top of a tower of
// composite glyphs: each of its levels glyphs is made of copies copies of
// the glyph below it, over a leaf that is the default rectangle, or the
// empty glyph when boxLeaf is false. Expanded, the top holds copies^levels
// leaves.
TrueTypeFace TowerFace(const std::string& family, int levels, int copies, bool boxLeaf);

// A comb of teeth across an em of em units, each tooth's sides rising
// height units: one contour some 2 * teeth * height units long over
// 2 * teeth + 1 points, every tooth's sides crossing every row of the glyph
// (the costliest shape to rasterize for its length).
TrueTypeGlyph CombGlyph(int teeth, std::int16_t height, std::int16_t em);

// A face (PlainFace's) whose character map is one format 12 subtable
// mapping every other character from U+0100 on to its glyph, a group
// each: 12 bytes a group, which a font library opening the face reads and
// keeps whole.
TrueTypeFace WideMapFace(const std::string& family, std::uint32_t groups);

// The bytes of a TrueType file holding the face (for TempDir::Write).
std::string TrueTypeFont(const TrueTypeFace& face);

// An sfnt file of one face: the version tag, then the tables (by tag,
// written in the map's order, each four-byte aligned).
std::string SfntFile(std::uint32_t version, const std::map<std::string, std::string>& tables);

// The name table of a face of the family (Windows Unicode names: family,
// style, unique, full and PostScript names), and a post table without
// glyph names: the tables any test font needs as they are.
std::string NameTable(const std::string& family);
std::string PostTable();

// A name table of records family names (Windows Unicode, name 1, each its
// own language), record i giving families[i % families.size()] (ASCII):
// the records of a family given again share its text. The texts' storage
// follows the records: some 5,000 records at most.
std::string FamilyNameTable(const std::vector<std::string>& families, std::uint32_t records);

// A name table of records family name records (up to 65,535), each giving
// the same text of textBytes bytes: the table's own first bytes (its
// records), since the storage offset, 16 bits, cannot follow that many
// records. Decoded as UTF-16, every unit is a character: a name of control
// characters and kanji (U+4E4E), some 1.6 bytes of UTF-8 a unit.
std::string NameRecordsTable(std::uint32_t records, std::uint16_t textBytes);

// The glyf table TrueTypeFont writes for the face (its loca table counts
// from its start, so that more may follow).
std::string GlyfTable(const TrueTypeFace& face);

// The font packed as a WOFF file, each table compressed with zlib where
// that makes it smaller; the tables named in `packed` (by tag) stored as
// the zlib streams given instead.
std::string WoffFont(const std::string& font,
                     const std::map<std::string, std::string>& packed = {});

// The bytes of a collection of the faces. listed: the faces its header
// claims (at least faces.size()); the offsets past the faces held point at
// them again in turn, so that every face listed is a readable one.
std::string TrueTypeCollection(const std::vector<TrueTypeFace>& faces, std::uint32_t listed);

}  // namespace testsupport
