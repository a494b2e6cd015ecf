#include "platform/gdi/fontfile/CharacterMap.h"

#include <algorithm>
#include <optional>

namespace platform {

namespace {

constexpr std::uint32_t kCodes = 0x110000;
// More groups than characters exist can only overlap: such a subtable is
// not read.
constexpr std::uint64_t kMostGroups = kCodes;

struct Run {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  // The glyph of the run's first character: the others follow it when
  // step is 1, or all share it when step is 0.
  std::uint32_t glyph = 0;
  std::uint32_t step = 1;
  // Format 4's runs that take their glyphs from its glyph array: the byte
  // offset in the subtable of the first character's entry, and the delta.
  std::optional<std::uint64_t> arrayAt;
};

// Sorts the runs by their starts and tells how many characters they
// cover: each character counts once, in the first run that covers it.
std::uint64_t SortAndCount(std::vector<Run>& runs) {
  std::stable_sort(runs.begin(), runs.end(),
                   [](const Run& a, const Run& b) { return a.first < b.first; });
  std::int64_t covered = -1;
  std::uint64_t characters = 0;
  for (const Run& run : runs) {
    const std::int64_t last = std::min(run.last, kCodes - 1);
    const std::int64_t first = std::max<std::int64_t>(run.first, covered + 1);
    if (first <= last) characters += static_cast<std::uint64_t>(last - first + 1);
    covered = std::max(covered, last);
  }
  return characters;
}

// The groups (first, last, glyph; in threes) of characters whose glyphs
// follow one another, from the sorted runs: each character takes the first
// run that covers it, so that overlapping runs cost no more than the
// characters they cover; characters mapped to glyph 0 or past the face's
// glyphs are left out.
std::vector<std::uint32_t> Groups(const std::vector<Run>& runs, FontBytes subtable,
                                  std::uint32_t glyphs) {
  std::vector<std::uint32_t> groups;
  std::int64_t covered = -1;
  for (const Run& run : runs) {
    const std::uint32_t last = std::min(run.last, kCodes - 1);
    for (std::int64_t at = std::max<std::int64_t>(run.first, covered + 1); at <= last; ++at) {
      const auto code = static_cast<std::uint32_t>(at);
      const std::uint32_t offset = code - run.first;
      std::uint32_t glyph = 0;
      if (run.arrayAt) {
        const FontBytes entry = BytesAt(subtable, *run.arrayAt + 2 * std::uint64_t{offset}, 2);
        if (!entry.empty() && Be16(entry.data()) != 0)
          glyph = (Be16(entry.data()) + run.glyph) & 0xFFFF;
      } else {
        glyph = run.glyph + offset * run.step;
        if (run.glyph > 0xFFFF) glyph = 0;
      }
      if (glyph == 0 || glyph >= glyphs) continue;
      if (!groups.empty() && groups[groups.size() - 2] + 1 == code &&
          groups.back() + (code - groups[groups.size() - 3]) == glyph) {
        groups[groups.size() - 2] = code;
      } else {
        groups.insert(groups.end(), {code, code, glyph});
      }
    }
    covered = std::max<std::int64_t>(covered, last);
  }
  return groups;
}

// The runs of a subtable in one of the formats read; nullopt for another
// format or a subtable that does not lie within its table, and when it
// would hold more than most runs (overLimit then set).
std::optional<std::vector<Run>> ReadRuns(FontBytes subtable, std::uint64_t most, bool& overLimit) {
  if (subtable.size() < 4) return std::nullopt;
  std::vector<Run> runs;
  const auto over = [&](std::uint64_t count) {
    overLimit = count > most;
    return overLimit;
  };
  const std::uint32_t format = Be16(subtable.data());
  if (format == 0) {
    const FontBytes array = BytesAt(subtable, 6, 256);
    if (array.empty()) return std::nullopt;
    for (std::uint32_t code = 0; code < 256; ++code)
      if (array[code] != 0) runs.push_back(Run{code, code, array[code], 1, {}});
  } else if (format == 4) {
    const FontBytes head = BytesAt(subtable, 6, 2);
    if (head.empty()) return std::nullopt;
    const std::uint64_t segments = Be16(head.data()) / 2;
    const std::uint64_t ends = 14, starts = ends + 2 * segments + 2;
    const std::uint64_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
    if (BytesAt(subtable, 0, ranges + 2 * segments).empty()) return std::nullopt;
    for (std::uint64_t i = 0; i < segments; ++i) {
      const std::uint32_t first = Be16(subtable.data() + starts + 2 * i);
      const std::uint32_t last = Be16(subtable.data() + ends + 2 * i);
      const std::uint32_t delta = Be16(subtable.data() + deltas + 2 * i);
      const std::uint32_t range = Be16(subtable.data() + ranges + 2 * i);
      if (first > last) continue;
      if (range == 0) {
        // Each character's glyph is the character plus the delta, modulo 65536.
        for (std::uint32_t code = first; code <= last;) {
          const std::uint32_t glyph = (code + delta) & 0xFFFF;
          const std::uint32_t wrapAt = code + (0x10000 - glyph) - 1;
          const std::uint32_t end = std::min(last, wrapAt);
          runs.push_back(Run{code, end, glyph, 1, {}});
          code = end + 1;
        }
      } else {
        runs.push_back(Run{first, last, delta, 1, ranges + 2 * i + range});
      }
    }
  } else if (format == 6) {
    const FontBytes head = BytesAt(subtable, 6, 4);
    if (head.empty()) return std::nullopt;
    const std::uint32_t first = Be16(head.data()), count = Be16(head.data() + 2);
    const FontBytes array = BytesAt(subtable, 10, 2 * std::uint64_t{count});
    if (array.size() != 2 * std::size_t{count}) return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i)
      runs.push_back(Run{first + i, first + i, Be16(array.data() + 2 * i), 1, {}});
  } else if (format == 10) {
    const FontBytes head = BytesAt(subtable, 12, 8);
    if (head.empty()) return std::nullopt;
    const std::uint64_t first = Be32(head.data()), count = Be32(head.data() + 4);
    if (first >= kCodes || count > kCodes - first) return std::nullopt;
    const FontBytes array = BytesAt(subtable, 20, 2 * count);
    if (array.size() != 2 * count || over(count)) return std::nullopt;
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto code = static_cast<std::uint32_t>(first + i);
      runs.push_back(Run{code, code, Be16(array.data() + 2 * i), 1, {}});
    }
  } else if (format == 12 || format == 13) {
    const FontBytes head = BytesAt(subtable, 12, 4);
    if (head.empty()) return std::nullopt;
    const std::uint64_t count = Be32(head.data());
    const FontBytes groups = BytesAt(subtable, 16, 12 * count);
    if (count > kMostGroups || groups.size() != 12 * count || over(count)) return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint8_t* group = groups.data() + 12 * i;
      const std::uint32_t first = Be32(group), last = Be32(group + 4);
      if (first > last || first >= kCodes) continue;
      runs.push_back(Run{first, last, Be32(group + 8), format == 12 ? 1u : 0u, {}});
    }
  } else {
    return std::nullopt;
  }
  if (over(runs.size())) return std::nullopt;
  return runs;
}

struct Chosen {
  std::uint32_t encoding = 0;  // the Windows encoding written: 10 (Unicode) or 0 (symbol)
  std::vector<Run> runs;
  FontBytes subtable;
};

// The subtable a text renderer asks for: the first Windows Unicode map for
// all planes, else the first map of Windows Unicode or symbol, ISO 10646 or
// the Unicode platform. Nothing is chosen past a map of more than most
// runs (overLimit then set).
std::optional<Chosen> Choose(FontBytes cmap, std::uint64_t most, bool& overLimit) {
  if (cmap.size() < 4) return std::nullopt;
  const std::uint32_t records = Be16(cmap.data() + 2);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t i = 0; i < records; ++i) {
      const FontBytes record = BytesAt(cmap, 4 + 8 * std::uint64_t{i}, 8);
      if (record.empty()) break;
      const std::uint32_t platform = Be16(record.data()), encoding = Be16(record.data() + 2);
      const bool wanted = pass == 0 ? platform == 3 && encoding == 10
                                    : (platform == 3 && (encoding == 1 || encoding == 0)) ||
                                          (platform == 2 && encoding == 1) || platform == 0;
      if (!wanted) continue;
      const std::uint64_t at = Be32(record.data() + 4);
      if (at >= cmap.size()) continue;
      const FontBytes subtable = cmap.subspan(static_cast<std::size_t>(at));
      std::optional<std::vector<Run>> runs = ReadRuns(subtable, most, overLimit);
      if (overLimit) return std::nullopt;
      if (!runs) continue;
      return Chosen{platform == 3 && encoding == 0 ? 0u : 10u, std::move(*runs), subtable};
    }
  }
  return std::nullopt;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace

std::optional<std::vector<std::uint8_t>> RebuildCharacterMap(FontBytes cmap, std::uint32_t glyphs,
                                                             std::uint64_t& runsLeft,
                                                             WeighingBudget& budget,
                                                             bool& overBudget) {
  overBudget = false;
  bool overLimit = false;
  std::optional<Chosen> chosen = Choose(cmap, runsLeft, overLimit);
  if (overLimit) return std::nullopt;
  if (!chosen) return std::vector<std::uint8_t>{};
  runsLeft -= chosen->runs.size();
  if (!budget.Take(SortAndCount(chosen->runs) * kStepsPerCharacterMapped)) {
    overBudget = true;
    return std::nullopt;
  }
  const std::vector<std::uint32_t> groups = Groups(chosen->runs, chosen->subtable, glyphs);
  if (groups.empty()) return std::vector<std::uint8_t>{};
  std::vector<std::uint8_t> out;
  const std::uint32_t count = static_cast<std::uint32_t>(groups.size() / 3);
  out.reserve(12 + 16 + 12 * std::size_t{count});
  Put16(out, 0);  // version
  Put16(out, 1);  // one subtable
  Put16(out, 3);  // Windows
  Put16(out, chosen->encoding);
  Put32(out, 12);
  Put16(out, 12);  // format
  Put16(out, 0);
  Put32(out, 16 + 12 * count);
  Put32(out, 0);  // language
  Put32(out, count);
  for (std::uint32_t value : groups) Put32(out, value);
  return out;
}

}  // namespace platform
