// A face's character map is written anew as one sorted format 12 subtable:
// the characters it maps are those the text renderer's choice of subtable
// maps, whatever that subtable's format, and overlapping or repeated
// parts cost no more than the characters they cover.

#include "platform/gdi/fontfile/CharacterMap.h"
#include "platform/gdi/fontfile/FontFileBounds.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

void Put32(Bytes& out, std::uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value);
}

struct Segment {
  std::uint16_t first, last;
  std::uint16_t delta;
  std::vector<std::uint16_t> array;  // when given, the glyphs from the array
};

Bytes Format4(const std::vector<Segment>& segments) {
  const std::size_t count = segments.size();
  Bytes t;
  Put16(t, 4);
  Put16(t, 0);  // length, set below
  Put16(t, 0);
  Put16(t, static_cast<std::uint32_t>(2 * count));
  Put16(t, 0);
  Put16(t, 0);
  Put16(t, 0);
  for (const Segment& s : segments) Put16(t, s.last);
  Put16(t, 0);
  for (const Segment& s : segments) Put16(t, s.first);
  for (const Segment& s : segments) Put16(t, s.delta);
  // The arrays follow the range offsets, in the segments' order.
  std::size_t arrayAt = 2 * count;
  Bytes arrays;
  for (std::size_t i = 0; i < count; ++i) {
    if (segments[i].array.empty()) {
      Put16(t, 0);
      continue;
    }
    Put16(t, static_cast<std::uint32_t>(arrayAt - 2 * i + arrays.size()));
    for (std::uint16_t g : segments[i].array) Put16(arrays, g);
  }
  t.insert(t.end(), arrays.begin(), arrays.end());
  t[2] = static_cast<std::uint8_t>(t.size() >> 8);
  t[3] = static_cast<std::uint8_t>(t.size());
  return t;
}

struct Group {
  std::uint32_t first, last, glyph;
};

Bytes Format12(const std::vector<Group>& groups, std::uint32_t format = 12) {
  Bytes t;
  Put16(t, format);
  Put16(t, 0);
  Put32(t, static_cast<std::uint32_t>(16 + 12 * groups.size()));
  Put32(t, 0);
  Put32(t, static_cast<std::uint32_t>(groups.size()));
  for (const Group& g : groups) {
    Put32(t, g.first);
    Put32(t, g.last);
    Put32(t, g.glyph);
  }
  return t;
}

Bytes Format0(const std::map<std::uint8_t, std::uint8_t>& glyphOf) {
  Bytes t;
  Put16(t, 0);
  Put16(t, 262);
  Put16(t, 0);
  for (int code = 0; code < 256; ++code) {
    const auto it = glyphOf.find(static_cast<std::uint8_t>(code));
    t.push_back(it == glyphOf.end() ? 0 : it->second);
  }
  return t;
}

Bytes Format6(std::uint16_t first, const std::vector<std::uint16_t>& glyphs) {
  Bytes t;
  Put16(t, 6);
  Put16(t, static_cast<std::uint32_t>(10 + 2 * glyphs.size()));
  Put16(t, 0);
  Put16(t, first);
  Put16(t, static_cast<std::uint32_t>(glyphs.size()));
  for (std::uint16_t g : glyphs) Put16(t, g);
  return t;
}

struct Record {
  std::uint16_t platform, encoding;
  Bytes subtable;
};

// A cmap table of the records, each subtable after the records.
Bytes Cmap(const std::vector<Record>& records) {
  Bytes t;
  Put16(t, 0);
  Put16(t, static_cast<std::uint32_t>(records.size()));
  Bytes subtables;
  const std::size_t start = 4 + 8 * records.size();
  for (const Record& r : records) {
    Put16(t, r.platform);
    Put16(t, r.encoding);
    Put32(t, static_cast<std::uint32_t>(start + subtables.size()));
    subtables.insert(subtables.end(), r.subtable.begin(), r.subtable.end());
  }
  t.insert(t.end(), subtables.begin(), subtables.end());
  return t;
}

std::uint32_t Be32At(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// What the rebuilt map holds: its record's encoding and every character's glyph.
struct Mapped {
  std::uint32_t encoding = 0xFFFF;
  std::map<std::uint32_t, std::uint32_t> glyphOf;
  std::size_t groups = 0;
};

// Rebuilt with as many runs as one face's map may hold.
Bytes Rebuild(const Bytes& cmap, std::uint32_t glyphs = 65535) {
  std::uint64_t runs = kMostCharacterRuns;
  WeighingBudget budget(kMostFontListWeighingSteps);
  bool overBudget = false;
  std::optional<Bytes> rebuilt = RebuildCharacterMap(cmap, glyphs, runs, budget, overBudget);
  EXPECT_TRUE(rebuilt);
  return rebuilt ? *rebuilt : Bytes{};
}

Mapped Read(const Bytes& rebuilt) {
  Mapped m;
  if (rebuilt.empty()) return m;
  EXPECT_EQ(rebuilt[3], 1);  // one record
  m.encoding = std::uint32_t{rebuilt[6]} << 8 | rebuilt[7];
  EXPECT_EQ(Be32At(rebuilt, 8), 12u);
  EXPECT_EQ(rebuilt[13], 12);  // format 12
  m.groups = Be32At(rebuilt, 24);
  std::uint32_t previousLast = 0;
  for (std::size_t i = 0; i < m.groups; ++i) {
    const std::uint32_t first = Be32At(rebuilt, 28 + 12 * i), last = Be32At(rebuilt, 32 + 12 * i);
    const std::uint32_t glyph = Be32At(rebuilt, 36 + 12 * i);
    // Sorted and apart, as a binary search needs them.
    EXPECT_TRUE(i == 0 || first > previousLast) << i;
    previousLast = last;
    for (std::uint32_t code = first; code <= last && m.glyphOf.size() < 100000; ++code)
      m.glyphOf[code] = glyph + (code - first);
  }
  return m;
}

TEST(CharacterMapTest, EachFormatMapsItsCharacters) {
  struct Case {
    const char* what;
    Bytes cmap;
    std::map<std::uint32_t, std::uint32_t> expected;  // characters looked up, 0: unmapped
    std::uint32_t encoding = 10;
  };
  const std::vector<Case> cases = {
      {"format 4 by deltas",
       Cmap({{3, 1,
              Format4({{'A', 'C', static_cast<std::uint16_t>(1 - 'A'), {}},
                       {0xFFFF, 0xFFFF, 1, {}}})}}),
       {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 0}, {'@', 0}}},
      {"format 4 from its glyph array, with a delta",
       Cmap({{3, 1, Format4({{'a', 'c', 1, {4, 0, 2}}, {0xFFFF, 0xFFFF, 1, {}}})}}),
       {{'a', 5}, {'b', 0}, {'c', 3}}},
      {"format 4's deltas wrap at 65,536",
       Cmap({{3, 1, Format4({{0xFFF0, 0xFFF2, 0x20, {}}, {0xFFFF, 0xFFFF, 1, {}}})}}),
       {{0xFFF0, 0x10}, {0xFFF2, 0x12}}},
      {"format 4's overlapping segments: the one starting first wins",
       Cmap({{3, 1,
              Format4({{'B', 'D', static_cast<std::uint16_t>(7 - 'B'), {}},
                       {'A', 'C', static_cast<std::uint16_t>(1 - 'A'), {}},
                       {0xFFFF, 0xFFFF, 1, {}}})}}),
       {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 9}}},
      {"format 12",
       Cmap({{3, 10, Format12({{0x20, 0x22, 3}, {0x1F600, 0x1F601, 9}})}}),
       {{0x20, 3}, {0x22, 5}, {0x23, 0}, {0x1F601, 10}}},
      {"format 12's groups past the last character or glyph are left out",
       Cmap({{3, 10,
              Format12({{0x10FFFE, 0x7FFFFFFF, 1}, {0x200000, 0x200001, 1}, {'Z', 'Z', 70000}})}}),
       {{0x10FFFE, 1}, {0x10FFFF, 2}, {'Z', 0}}},
      {"format 13: every character of a group one glyph",
       Cmap({{3, 10, Format12({{'0', '9', 4}}, 13)}}),
       {{'0', 4}, {'5', 4}, {'9', 4}}},
      {"format 0", Cmap({{3, 1, Format0({{'x', 2}, {'y', 3}})}}), {{'x', 2}, {'y', 3}, {'z', 0}}},
      {"format 6", Cmap({{0, 3, Format6('k', {5, 0, 6})}}), {{'k', 5}, {'l', 0}, {'m', 6}}},
      {"the map for all planes before one for the first plane listed earlier",
       Cmap({{3, 1, Format12({{'A', 'A', 1}})}, {3, 10, Format12({{'A', 'A', 2}})}}),
       {{'A', 2}}},
      {"else the first of the first plane's maps",
       Cmap({{0, 3, Format12({{'A', 'A', 3}})}, {3, 1, Format12({{'A', 'A', 2}})}}),
       {{'A', 3}}},
      {"a symbol map keeps its encoding",
       Cmap({{3, 0, Format12({{0xF041, 0xF041, 2}})}}),
       {{0xF041, 2}},
       0},
      {"a map in a format not read gives way to the next",
       Cmap({{3, 10, Bytes{0, 8, 0, 0}}, {3, 1, Format12({{'A', 'A', 4}})}}),
       {{'A', 4}}},
      {"maps of other platforms are not read",
       Cmap({{1, 0, Format0({{'A', 2}})}, {3, 2, Format12({{'A', 'A', 2}})}}),
       {},
       0xFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Mapped mapped = Read(Rebuild(c.cmap));
    EXPECT_EQ(mapped.encoding, c.encoding);
    for (const auto& [code, glyph] : c.expected) {
      const auto it = mapped.glyphOf.find(code);
      EXPECT_EQ(it == mapped.glyphOf.end() ? 0 : it->second, glyph) << std::hex << code;
    }
  }
  // Glyphs past the face's own are left out.
  const Mapped few = Read(Rebuild(Cmap({{3, 1, Format12({{'A', 'E', 1}})}}), 4));
  EXPECT_EQ(few.glyphOf, (std::map<std::uint32_t, std::uint32_t>{{'A', 1}, {'B', 2}, {'C', 3}}));
}

// Characters a map repeats, in segments or groups that each cover the
// whole plane, are each looked at once: a map of 32,767 such segments, or
// of 100,000 such groups, is read in the time of the characters.
TEST(CharacterMapTest, OverlappingPartsCostTheCharactersTheyCover) {
  std::vector<Segment> segments(32766, Segment{0, 0xFFFE, 1, {}});
  segments.push_back({0xFFFF, 0xFFFF, 1, {}});
  const Mapped plane = Read(Rebuild(Cmap({{3, 1, Format4(segments)}})));
  EXPECT_EQ(plane.groups, 1u);
  EXPECT_EQ(plane.glyphOf.at(0x1234), 0x1235u);
  const std::vector<Group> groups(100000, Group{0, 0x10FFFF, 1});
  const Mapped all = Read(Rebuild(Cmap({{3, 10, Format12(groups)}})));
  EXPECT_GE(all.groups, 1u);
  EXPECT_EQ(all.glyphOf.at(0x10), 0x11u);
  // The runs a file's maps hold together are bounded: a map past what is
  // left is not written.
  WeighingBudget budget(kMostFontListWeighingSteps);
  bool overBudget = false;
  std::uint64_t left = 99999;
  EXPECT_FALSE(
      RebuildCharacterMap(Cmap({{3, 10, Format12(groups)}}), 65535, left, budget, overBudget));
  EXPECT_EQ(left, 99999u);
  left = 100000;
  EXPECT_TRUE(
      RebuildCharacterMap(Cmap({{3, 10, Format12(groups)}}), 65535, left, budget, overBudget));
  EXPECT_EQ(left, 0u);
}

// Writing a map costs with the characters it covers, however few bytes
// give them: one group over every character takes 0x110000 steps of the
// list's budget, and a budget with less left refuses it unwritten. A map
// of a few characters costs a few steps.
TEST(CharacterMapTest, AMapIsChargedTheCharactersItCovers) {
  const Bytes all = Cmap({{3, 10, Format12({Group{0, 0x10FFFF, 1}})}});
  bool overBudget = false;
  std::uint64_t runs = kMostCharacterRuns;
  WeighingBudget budget(0x110000 + 5);
  EXPECT_TRUE(RebuildCharacterMap(all, 65535, runs, budget, overBudget));
  EXPECT_FALSE(overBudget);
  EXPECT_EQ(budget.Left(), 5u);
  EXPECT_FALSE(RebuildCharacterMap(all, 65535, runs, budget, overBudget));
  EXPECT_TRUE(overBudget);
  WeighingBudget small(3);
  runs = kMostCharacterRuns;
  EXPECT_TRUE(RebuildCharacterMap(Cmap({{3, 1, Format4({Segment{0x41, 0x43, 1, {}}})}}), 65535,
                                  runs, small, overBudget));
  EXPECT_FALSE(overBudget);
  EXPECT_EQ(small.Left(), 0u);
}

}  // namespace
}  // namespace platform
