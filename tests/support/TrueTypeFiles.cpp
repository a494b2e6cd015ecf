/*
 * Builds TrueType fonts, font collections and WOFF files in memory from a description of a face.
 * Each font table is made as a string of big-endian fields; Tables gathers them by tag and applies
 * the face's own replacements, and AppendFace writes the directory and the padded tables. Glyph 0
 * is an empty glyph that the face does not list, so the glyph at index i of the face has number i
 * + 1. The character map, metrics, glyph offsets, glyph counts and component references all depend
 * on that shift.
 */
#include "support/TrueTypeFiles.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <utility>

#include <zlib.h>

namespace testsupport {

namespace {

// The advance of glyph 0, which the face does not list. It is also the least value Hhea can give
// as the widest advance.
constexpr std::uint16_t kEmptyGlyphAdvance = 500;

// Writes the low 16 bits, high byte first. Signed values go through a cast to 16 bits, so -200 is
// written as FF 38.
void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

// Pads by the string's own length, so alignment in the file holds only if the string itself starts
// at a multiple of 4 there.
void PadTo4(std::string& out) {
  while (out.size() % 4 != 0) out.push_back('\0');
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. It takes a copy, so the zero
// padding does not reach the caller's table: 01 02 03 04 05 sums to 01020304 + 05000000 =
// 06020304.
std::uint32_t CheckSum(std::string table) {
  PadTo4(table);
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < table.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) word = word << 8 | static_cast<std::uint8_t>(table[i + k]);
    sum += word;
  }
  return sum;
}

TrueTypeFace::Box GlyphUnion(const TrueTypeFace& face) {
  // A box set on the face wins over the glyphs' real extent, so the head table can be made to
  // disagree with them.
  if (face.headBox) return *face.headBox;
  if (face.glyphs.empty()) return {0, 0, 0, 0};
  TrueTypeFace::Box box{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN};
  for (const TrueTypeGlyph& g : face.glyphs) {
    box.xMin = std::min(box.xMin, g.xMin);
    box.yMin = std::min(box.yMin, g.yMin);
    box.xMax = std::max(box.xMax, g.xMax);
    box.yMax = std::max(box.yMax, g.yMax);
  }
  return box;
}

std::string Head(const TrueTypeFace& face) {
  const TrueTypeFace::Box box = GlyphUnion(face);
  std::string t;
  Put32(t, 0x00010000);  // version
  Put32(t, 0x00010000);  // font revision
  Put32(t, 0);           // checksum adjustment
  Put32(t, 0x5F0F3CF5);  // magic number
  Put16(t, 0x000B);      // flags: baseline at 0, left side bearing at 0, integer scaling
  Put16(t, face.unitsPerEm);
  for (int i = 0; i < 4; ++i) Put32(t, 0);  // created, modified
  for (std::int16_t side : {box.xMin, box.yMin, box.xMax, box.yMax})
    Put16(t, static_cast<std::uint16_t>(side));
  Put16(t, 0);  // mac style
  Put16(t, 8);  // lowest readable size
  Put16(t, 2);  // direction hint
  // Must agree with GlyfAndLoca, which writes each offset as 32 bits.
  Put16(t, 1);  // long offsets in loca
  Put16(t, 0);  // glyph data format
  return t;
}

std::string Hhea(const TrueTypeFace& face) {
  std::uint16_t widest = kEmptyGlyphAdvance;
  // Starting at 0 counts in the empty glyph. Only a negative bearing moves the minimums: an
  // advance of 500 with an xMax of 600 gives a right bearing of -100.
  std::int16_t leftMost = 0, rightMost = 0, extent = 0;
  for (const TrueTypeGlyph& g : face.glyphs) {
    widest = std::max(widest, g.advance);
    leftMost = std::min(leftMost, g.xMin);
    rightMost = std::min<std::int16_t>(rightMost, static_cast<std::int16_t>(g.advance - g.xMax));
    extent = std::max(extent, g.xMax);
  }
  std::string t;
  Put32(t, 0x00010000);
  Put16(t, static_cast<std::uint16_t>(face.ascender));
  Put16(t, static_cast<std::uint16_t>(face.descender));
  Put16(t, 0);  // line gap
  Put16(t, widest);
  Put16(t, static_cast<std::uint16_t>(leftMost));
  Put16(t, static_cast<std::uint16_t>(rightMost));
  Put16(t, static_cast<std::uint16_t>(extent));
  Put16(t, 1);                              // caret slope rise
  for (int i = 0; i < 6; ++i) Put16(t, 0);  // caret run and offset, reserved
  Put16(t, 0);                              // metric data format
  // The number of advance and bearing pairs in hmtx. It equals the glyph count, so Hmtx must write
  // a full pair for every glyph.
  Put16(t, static_cast<std::uint16_t>(face.glyphs.size() + 1));
  return t;
}

std::string Maxp(const TrueTypeFace& face) {
  std::string t;
  Put32(t, 0x00010000);
  Put16(t, static_cast<std::uint16_t>(face.glyphs.size() + 1));
  // Starts from the rectangle that Glyph draws for a glyph without contours or components: 4
  // points in 1 contour.
  std::size_t points = 4, contours = 1;
  for (const TrueTypeGlyph& g : face.glyphs) {
    std::size_t held = 0;
    for (const auto& contour : g.contours) held += contour.size();
    points = std::max(points, held);
    contours = std::max(contours, g.contours.size());
  }
  Put16(t, static_cast<std::uint16_t>(points));
  Put16(t, static_cast<std::uint16_t>(contours));
  Put16(t, 0);
  Put16(t, 0);
  Put16(t, 2);  // zones
  for (int i = 0; i < 8; ++i) Put16(t, 0);
  return t;
}

std::string Os2(const TrueTypeFace& face, char32_t first, char32_t last) {
  std::string t;
  Put16(t, 4);  // version
  Put16(t, face.glyphs.empty() ? kEmptyGlyphAdvance : face.glyphs.front().advance);
  Put16(t, 400);                             // weight
  Put16(t, 5);                               // width
  Put16(t, 0);                               // embedding: installable
  for (int i = 0; i < 10; ++i) Put16(t, 0);  // sub- and superscripts, strikeout
  Put16(t, 0);                               // family class
  t.append(10, '\0');                        // panose
  for (int i = 0; i < 4; ++i) Put32(t, 0);   // unicode ranges
  t += "NONE";                               // vendor
  Put16(t, 0x40);                            // regular
  Put16(t, static_cast<std::uint16_t>(first));
  Put16(t, static_cast<std::uint16_t>(last));
  Put16(t, static_cast<std::uint16_t>(face.ascender));
  Put16(t, static_cast<std::uint16_t>(face.descender));
  Put16(t, 0);  // line gap
  Put16(t, static_cast<std::uint16_t>(face.ascender));
  // This field counts downwards as positive, so the sign turns: a descender of -200 is written as
  // 200.
  Put16(t, static_cast<std::uint16_t>(-face.descender));
  Put32(t, 1u | 1u << 17);  // code pages: Latin 1, Japanese
  Put32(t, 0);
  for (int i = 0; i < 5; ++i) Put16(t, 0);  // heights, default and break characters, context
  return t;
}

std::string Hmtx(const TrueTypeFace& face) {
  std::string t;
  Put16(t, kEmptyGlyphAdvance);
  Put16(t, 0);
  for (const TrueTypeGlyph& g : face.glyphs) {
    Put16(t, g.advance);
    // The left bearing equals xMin, as the flags in Head promise.
    Put16(t, static_cast<std::uint16_t>(g.xMin));
  }
  return t;
}

// Glyphs placed at the origin, one after another.
std::string Composite(const TrueTypeGlyph& g) {
  constexpr std::uint16_t kArgsAreWords = 0x0001, kArgsAreOffsets = 0x0002, kScale = 0x0008,
                          kMore = 0x0020;
  std::string t;
  Put16(t, 0xFFFF);  // no contours of its own
  for (std::int16_t side : {g.xMin, g.yMin, g.xMax, g.yMax})
    Put16(t, static_cast<std::uint16_t>(side));
  for (std::size_t i = 0; i < g.components.size(); ++i) {
    const bool last = i + 1 == g.components.size();
    // Each record but the last says that another follows: two unscaled components have the flags
    // 0x0023 and 0x0003. The scale flag must match the write below, or a reader would lose its
    // place in the records.
    Put16(t, kArgsAreWords | kArgsAreOffsets | (last ? 0 : kMore) |
                 (g.componentScale != 0 ? kScale : 0));
    Put16(t, g.components[i]);
    Put16(t, 0);
    Put16(t, 0);
    // A fixed-point number with 14 fraction bits: 0x4000 is 1 and 0x2000 is one half.
    if (g.componentScale != 0) Put16(t, static_cast<std::uint16_t>(g.componentScale));
  }
  PadTo4(t);
  return t;
}

// Contours of points on the curve, each coordinate a 16-bit delta.
std::string Outline(const TrueTypeGlyph& g) {
  std::string t;
  Put16(t, static_cast<std::uint32_t>(g.contours.size()));
  for (std::int16_t side : {g.xMin, g.yMin, g.xMax, g.yMax})
    Put16(t, static_cast<std::uint16_t>(side));
  std::size_t points = 0;
  for (const auto& contour : g.contours) {
    points += contour.size();
    // Holds the index of the contour's last point, counted over the whole glyph: contours of 3 and
    // 4 points give 2 and 6.
    Put16(t, static_cast<std::uint32_t>(points - 1));
  }
  Put16(t, 0);  // no instructions
  t.append(points, '\x01');
  for (int axis = 0; axis < 2; ++axis) {
    // All x deltas come before all y deltas. The previous position starts at 0 for each axis but
    // carries over from one contour to the next, since the format counts from the preceding point
    // even across that border.
    int at = 0;
    for (const auto& contour : g.contours)
      for (const auto& point : contour) {
        const int value = axis == 0 ? point.first : point.second;
        Put16(t, static_cast<std::uint16_t>(value - at));
        at = value;
      }
  }
  PadTo4(t);
  return t;
}

// One rectangle, its corners clockwise from the lower left.
std::string Glyph(const TrueTypeGlyph& g) {
  // Components win over contours, and the box is drawn only when a glyph has neither. The glyph's
  // instructions are written only for that box.
  if (!g.components.empty()) return Composite(g);
  if (!g.contours.empty()) return Outline(g);
  std::string t;
  Put16(t, 1);
  for (std::int16_t side : {g.xMin, g.yMin, g.xMax, g.yMax})
    Put16(t, static_cast<std::uint16_t>(side));
  Put16(t, 3);  // the last point of the contour
  Put16(t, static_cast<std::uint32_t>(g.instructions.size()));
  t += g.instructions;
  t.append(4, '\x01');  // on the curve, coordinates as 16-bit deltas
  // For a box from (50, 0) to (450, 700) the x deltas are 50, 0, 400, 0 and the y deltas 0, 700,
  // 0, -700, which visit (50, 0), (50, 700), (450, 700) and (450, 0).
  for (int dx : {int{g.xMin}, 0, g.xMax - g.xMin, 0}) Put16(t, static_cast<std::uint16_t>(dx));
  for (int dy : {int{g.yMin}, g.yMax - g.yMin, 0, g.yMin - g.yMax})
    Put16(t, static_cast<std::uint16_t>(dy));
  PadTo4(t);
  return t;
}

// Glyph n lies between offsets n and n + 1, so there is one offset more than there are glyphs, and
// two equal ones mean an empty glyph. A single box without instructions takes 34 bytes, padded to
// 36, and gives the offsets 0, 0, 36.
std::pair<std::string, std::string> GlyfAndLoca(const TrueTypeFace& face) {
  std::string glyf, loca;
  Put32(loca, 0);
  Put32(loca, 0);  // glyph 0 is empty
  for (const TrueTypeGlyph& g : face.glyphs) {
    glyf += Glyph(g);
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));
  }
  return {glyf, loca};
}

// Writes a format 4 map with one segment for each character, ascending because the map is sorted.
// Characters are cut to 16 bits, so they must lie below 0xFFFF, which is the closing segment the
// format demands.
std::string Cmap(const std::map<char32_t, std::uint16_t>& glyphOf) {
  std::vector<std::pair<std::uint16_t, std::uint16_t>> segments;  // character, glyph
  for (const auto& [c, glyph] : glyphOf)
    segments.emplace_back(static_cast<std::uint16_t>(c), glyph);
  segments.emplace_back(0xFFFF, 0);
  const auto count = static_cast<std::uint16_t>(segments.size());
  // Finds the largest power of two not above the count, for readers that search by halves: 66
  // segments give a range of 64 and a selector of 6.
  std::uint16_t range = 1, selector = 0;
  while (range * 2 <= count) {
    range *= 2;
    ++selector;
  }
  std::string sub;
  Put16(sub, 4);
  Put16(sub, static_cast<std::uint16_t>(16 + 8 * count));
  Put16(sub, 0);  // language
  Put16(sub, 2 * count);
  Put16(sub, 2 * range);
  Put16(sub, selector);
  Put16(sub, 2 * count - 2 * range);
  for (const auto& s : segments) Put16(sub, s.first);
  Put16(sub, 0);
  // The end codes serve again as start codes, since each segment covers a single character.
  for (const auto& s : segments) Put16(sub, s.first);
  // A reader adds the delta to the character modulo 65536: 'A' (65) reaches glyph 1 by -64,
  // written FF C0. The closing segment's delta of 1 wraps 0xFFFF to glyph 0.
  for (const auto& s : segments)
    Put16(sub, s.first == 0xFFFF ? 1 : static_cast<std::uint16_t>(s.second - s.first));
  for (std::uint16_t i = 0; i < count; ++i) Put16(sub, 0);
  std::string t;
  Put16(t, 0);
  Put16(t, 1);
  Put16(t, 3);  // Windows, Unicode BMP
  Put16(t, 1);
  Put32(t, 12);
  return t + sub;
}

std::string NameOf(const std::string& family) {
  std::string postScript = family;
  // A PostScript name may not contain spaces.
  postScript.erase(std::remove(postScript.begin(), postScript.end(), ' '), postScript.end());
  const std::vector<std::pair<std::uint16_t, std::string>> names = {
      {1, family}, {2, "Regular"}, {3, family}, {4, family}, {6, postScript}};
  std::string strings;
  std::string t;
  Put16(t, 0);
  Put16(t, static_cast<std::uint16_t>(names.size()));
  Put16(t, static_cast<std::uint16_t>(6 + 12 * names.size()));
  for (const auto& [id, text] : names) {
    Put16(t, 3);
    Put16(t, 1);
    Put16(t, 0x409);
    Put16(t, id);
    Put16(t, static_cast<std::uint16_t>(2 * text.size()));
    // The offset counts from the start of the string storage and must be taken before this text is
    // appended.
    Put16(t, static_cast<std::uint16_t>(strings.size()));
    // Each byte becomes one UTF-16 unit, which is right for ASCII names; the bytes of a multi-byte
    // character would turn into separate units.
    for (char c : text) Put16(strings, static_cast<std::uint8_t>(c));
  }
  return t + strings;
}

std::string PostWithoutNames() {
  std::string t;
  Put32(t, 0x00030000);
  Put32(t, 0);  // italic angle
  Put16(t, static_cast<std::uint16_t>(-100));
  Put16(t, 50);
  for (int i = 0; i < 5; ++i) Put32(t, 0);
  return t;
}

// The face's tables, sorted by tag.
std::vector<std::pair<std::string, std::string>> Tables(const TrueTypeFace& face) {
  std::map<char32_t, std::uint16_t> glyphOf;
  // Where several glyphs list the same character, the last one gets it.
  for (std::size_t i = 0; i < face.glyphs.size(); ++i)
    for (char32_t c : face.glyphs[i].characters) glyphOf[c] = static_cast<std::uint16_t>(i + 1);
  const char32_t first = glyphOf.empty() ? 0 : glyphOf.begin()->first;
  const char32_t last = glyphOf.empty() ? 0 : glyphOf.rbegin()->first;
  auto [glyf, loca] = GlyfAndLoca(face);
  std::map<std::string, std::string> tables = {{"OS/2", Os2(face, first, last)},
                                               {"cmap", Cmap(glyphOf)},
                                               {"glyf", glyf},
                                               {"head", Head(face)},
                                               {"hhea", Hhea(face)},
                                               {"hmtx", Hmtx(face)},
                                               {"loca", loca},
                                               {"maxp", Maxp(face)},
                                               {"name", NameOf(face.family)},
                                               {"post", PostWithoutNames()}};
  // Empty bytes remove a table; others replace it or add a new one. The remaining tables are not
  // rebuilt to match: a replaced glyf keeps the loca computed from the face.
  for (const auto& [tag, bytes] : face.tables) {
    if (bytes.empty()) {
      tables.erase(tag);
    } else {
      tables[tag] = bytes;
    }
  }
  return {tables.begin(), tables.end()};
}

// Appends the offset table and the tables to out, its table offsets
// counted from the start of out.
void AppendFace(std::string& out, std::uint32_t version,
                const std::vector<std::pair<std::string, std::string>>& tables) {
  const auto count = static_cast<std::uint16_t>(tables.size());
  std::uint16_t range = 1, selector = 0;
  while (range * 2 <= count) {
    range *= 2;
    ++selector;
  }
  Put32(out, version);
  Put16(out, count);
  Put16(out, 16 * range);
  Put16(out, selector);
  Put16(out, 16 * count - 16 * range);
  // The data starts right after the directory: 10 tables in a font of its own begin at 12 + 160 =
  // 172. In a collection, out already holds the header and earlier faces, so offsets count from
  // the file's start.
  std::size_t at = out.size() + 16 * tables.size();
  for (const auto& [tag, bytes] : tables) {
    // Tags must be four bytes, or the 16-byte records would shift.
    out += tag;
    Put32(out, CheckSum(bytes));
    Put32(out, static_cast<std::uint32_t>(at));
    Put32(out, static_cast<std::uint32_t>(bytes.size()));
    // Must advance exactly as PadTo4 does below. The 54 bytes of head take up 56, while the
    // directory keeps the length 54.
    at += (bytes.size() + 3) / 4 * 4;
  }
  for (const auto& table : tables) {
    out += table.second;
    PadTo4(out);
  }
}

void AppendFace(std::string& out, const TrueTypeFace& face) {
  AppendFace(out, face.version, Tables(face));
}

}  // namespace

// Writes just the given tables, with nothing filled in; the map supplies them sorted by tag, as
// the directory needs.
std::string SfntFile(std::uint32_t version, const std::map<std::string, std::string>& tables) {
  std::string out;
  AppendFace(out, version, {tables.begin(), tables.end()});
  return out;
}

std::string NameTable(const std::string& family) {
  return NameOf(family);
}

std::string PostTable() {
  return PostWithoutNames();
}

// Stores each family's text once and lets the records take turns at them: 5 records over 2
// families use 0, 1, 0, 1, 0. There must be at least one family if there are records.
std::string FamilyNameTable(const std::vector<std::string>& families, std::uint32_t records) {
  std::string strings;
  std::vector<std::size_t> at;
  for (const std::string& family : families) {
    at.push_back(strings.size());
    for (char c : family) Put16(strings, static_cast<std::uint8_t>(c));
  }
  std::string t;
  Put16(t, 0);
  Put16(t, records);
  Put16(t, 6 + 12 * records);
  // The storage position and the text offsets are 16-bit fields, so records and texts together
  // must fit in 65535 bytes.
  assert(6 + 12 * std::size_t{records} + strings.size() <= 0xFFFF);
  for (std::uint32_t i = 0; i < records; ++i) {
    const std::size_t which = i % families.size();
    Put16(t, 3);
    Put16(t, 1);
    Put16(t, i);  // language
    Put16(t, 1);
    Put16(t, static_cast<std::uint32_t>(2 * families[which].size()));
    Put16(t, static_cast<std::uint32_t>(at[which]));
  }
  return t + strings;
}

// All records point at the same text, which overlaps the records themselves, so a small table can
// declare far more text than it holds. One record with 100 text bytes makes only 18 bytes, so the
// table is then filled up to 6 + 2 + 100 = 108.
std::string NameRecordsTable(std::uint32_t records, std::uint16_t textBytes) {
  std::string t;
  Put16(t, 0);
  Put16(t, records);
  Put16(t, 6);  // the storage: the records themselves
  for (std::uint32_t i = 0; i < records; ++i) {
    Put16(t, 3);
    Put16(t, 1);
    Put16(t, 0x4E4E);  // a language no system names
    Put16(t, 1);
    Put16(t, textBytes);
    Put16(t, 2);  // from the first record's encoding on: no unit is zero
  }
  // A table of few records holds its text whole.
  if (t.size() < 6 + 2 + std::size_t{textBytes}) t.resize(6 + 2 + textBytes, '\x4E');
  return t;
}

std::string GlyfTable(const TrueTypeFace& face) {
  return GlyfAndLoca(face).first;
}

// Repacks a single font, whose directory must start at byte 0, as WOFF. Bytes given in packed for
// a tag are stored as they are, while the directory still states the real table's length and
// checksum.
std::string WoffFont(const std::string& font, const std::map<std::string, std::string>& packed) {
  const std::size_t count =
      (static_cast<std::uint8_t>(font[4]) << 8) | static_cast<std::uint8_t>(font[5]);
  std::string directory, data;
  // The header takes 44 bytes and each directory entry 20, so the data of 10 tables starts at 244.
  const std::size_t dataAt = 44 + 20 * count;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = 12 + 16 * i;
    auto field = [&](std::size_t at) {
      std::uint32_t value = 0;
      for (std::size_t k = 0; k < 4; ++k)
        value = value << 8 | static_cast<std::uint8_t>(font[at + k]);
      return value;
    };
    const std::string table = font.substr(field(record + 8), field(record + 12));
    // Goes in as the room available and comes back as the size used, to which the buffer is then
    // cut.
    uLongf packedSize = compressBound(static_cast<uLong>(table.size()));
    std::string compressed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(table.data()), static_cast<uLong>(table.size()));
    compressed.resize(packedSize);
    const auto given = packed.find(font.substr(record, 4));
    // Compressed bytes are used only if they are shorter, because WOFF marks an uncompressed table
    // by equal stored and original lengths.
    const std::string& stored = given != packed.end()              ? given->second
                                : compressed.size() < table.size() ? compressed
                                                                   : table;
    directory += font.substr(record, 4);
    Put32(directory, static_cast<std::uint32_t>(dataAt + data.size()));
    Put32(directory, static_cast<std::uint32_t>(stored.size()));
    Put32(directory, static_cast<std::uint32_t>(table.size()));
    Put32(directory, field(record + 4));
    data += stored;
    PadTo4(data);
  }
  std::string out = "wOFF";
  out += font.substr(0, 4);  // the flavour: the font's own version tag
  Put32(out, static_cast<std::uint32_t>(dataAt + data.size()));
  Put16(out, static_cast<std::uint32_t>(count));
  Put16(out, 0);
  Put32(out, static_cast<std::uint32_t>(font.size()));
  Put16(out, 1);
  Put16(out, 0);
  for (int i = 0; i < 5; ++i) Put32(out, 0);  // no metadata, no private data
  return out + directory + data;
}

// All 65 characters share a single glyph, so each of them maps to glyph 1.
TrueTypeFace PlainFace(const std::string& family) {
  TrueTypeFace face;
  face.family = family;
  TrueTypeGlyph glyph;
  for (char32_t c = 'A'; c <= 'Z'; ++c) glyph.characters.push_back(c);
  for (char32_t c = 'a'; c <= 'z'; ++c) glyph.characters.push_back(c);
  for (char32_t c = '0'; c <= '9'; ++c) glyph.characters.push_back(c);
  for (char32_t c : {U'あ', U'い', U'う'}) glyph.characters.push_back(c);
  face.glyphs.push_back(glyph);
  return face;
}

TrueTypeFace WideMapFace(const std::string& family, std::uint32_t groups) {
  TrueTypeFace face = PlainFace(family);
  std::string map;
  Put16(map, 0);
  Put16(map, 1);  // one subtable
  Put16(map, 3);
  Put16(map, 10);  // Windows, Unicode for all planes
  Put32(map, 12);
  // One write fills two 16-bit fields: the format, 12, and a reserved zero.
  Put32(map, 12u << 16);  // format 12
  Put32(map, 16 + 12 * groups);
  Put32(map, 0);
  Put32(map, groups);
  for (std::uint32_t i = 0; i < groups; ++i) {
    // Each group holds one character, and the gaps keep neighbours from forming one range: 0x100,
    // 0x102, 0x104 and so on, all mapped to glyph 1.
    Put32(map, 0x100 + 2 * i);
    Put32(map, 0x100 + 2 * i);
    Put32(map, 1);
  }
  // Replaces the whole map, so the letters of PlainFace no longer lead to a glyph.
  face.tables["cmap"] = map;
  return face;
}

// Stacks composite glyphs, each made of copies of the one below, so unfolding the top reaches
// copies to the power of levels: 3 copies over 4 levels make 81 leaves. Only the top keeps the
// characters. Without a box leaf there must be at least one level, or no glyph is left to carry
// them.
TrueTypeFace TowerFace(const std::string& family, int levels, int copies, bool boxLeaf) {
  TrueTypeFace face = PlainFace(family);
  const std::vector<char32_t> characters = face.glyphs.front().characters;
  face.glyphs.front().characters.clear();
  if (!boxLeaf) face.glyphs.clear();
  for (int level = 0; level < levels; ++level) {
    TrueTypeGlyph glyph;
    // Because numbers run one ahead of indexes, the current size is the number of the glyph added
    // last, or of the empty glyph 0 when there is none yet.
    glyph.components.assign(copies, static_cast<std::uint16_t>(face.glyphs.size()));
    face.glyphs.push_back(glyph);
  }
  face.glyphs.back().characters = characters;
  return face;
}

// Draws a zigzag of 2 * teeth + 1 points, closed along the baseline. With 4 teeth and an em of
// 1000, the feet stand at 0, 250, 500, 750 and 1000 and the tips at 125, 375, 625 and 875. It
// needs at least one tooth; once 2 * teeth exceeds em, each tip stands straight above its foot.
TrueTypeGlyph CombGlyph(int teeth, std::int16_t height, std::int16_t em) {
  TrueTypeGlyph glyph;
  std::vector<std::pair<std::int16_t, std::int16_t>> points;
  for (int i = 0; i < teeth; ++i) {
    points.emplace_back(static_cast<std::int16_t>(i * em / teeth), 0);
    points.emplace_back(static_cast<std::int16_t>(i * em / teeth + em / (2 * teeth)), height);
  }
  points.emplace_back(em, 0);
  glyph.contours = {points};
  glyph.xMin = 0;
  glyph.yMin = 0;
  glyph.xMax = em;
  glyph.yMax = height;
  glyph.advance = static_cast<std::uint16_t>(em);
  return glyph;
}

std::string TrueTypeFont(const TrueTypeFace& face) {
  std::string out;
  AppendFace(out, face);
  return out;
}

std::string TrueTypeCollection(const std::vector<TrueTypeFace>& faces, std::uint32_t listed) {
  std::string out = "ttcf";
  Put32(out, 0x00010000);
  Put32(out, listed);
  const std::size_t listAt = out.size();
  // Reserves the offset list, since a face's position is known only once those before it are
  // written; the loop at the end fills it in.
  out.append(4 * std::size_t{listed}, '\0');
  std::vector<std::uint32_t> starts;
  for (const TrueTypeFace& face : faces) {
    starts.push_back(static_cast<std::uint32_t>(out.size()));
    AppendFace(out, face);
  }
  for (std::uint32_t i = 0; i < listed; ++i) {
    std::string offset;
    // More entries than faces may be listed, and they then repeat: 5 entries over 2 faces point at
    // 0, 1, 0, 1, 0. At least one face is needed if any are listed.
    Put32(offset, starts[i % starts.size()]);
    out.replace(listAt + 4 * i, 4, offset);
  }
  return out;
}

}  // namespace testsupport
