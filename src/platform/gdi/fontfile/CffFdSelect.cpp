#include "platform/gdi/fontfile/CffSubtables.h"

#include <algorithm>

namespace platform::cff {

bool ReadFdSelect(TableReader& reader, std::uint64_t offset, std::uint64_t glyphs,
                  CffFdSelect& out) {
  std::uint64_t at = 0;
  std::uint32_t format = 0, ranges = 0;
  if (!TableOffset(0, offset, at) || !reader.Seek(at) || !reader.Read(1, format)) return false;
  out.format = static_cast<std::uint8_t>(format);
  if (format == 0) {
    out.data = {reader.Position(), glyphs};
  } else if (format == 3) {
    if (!reader.Read(2, ranges) || ranges == 0) return false;
    out.data = {reader.Position(), std::uint64_t{ranges} * 3 + 2};
  } else {
    return false;
  }
  if (!reader.Fits(out.data.size)) return false;
  if (format == 3) {
    // The library scans the ranges in order for the first whose end
    // lies past the glyph, and caches the range it found: a glyph in
    // a range out of order may get either subfont.
    const std::uint64_t p = out.data.at;
    const std::uint32_t first = reader.At(p, 2);
    std::uint32_t reached = first;
    bool ordered = true;
    std::vector<bool> named(kMostFontDicts, false);
    for (std::uint32_t r = 0; r < ranges; ++r) {
      const std::uint32_t start = reader.At(p + 3 * r, 2);
      const auto fd = static_cast<std::uint8_t>(reader.At(p + 3 * r + 2, 1));
      const std::uint32_t end = reader.At(p + 3 * r + 3, 2);
      if (end < start) ordered = false;
      named[fd] = true;
      if (end > reached) {
        out.fdOfGlyph.resize(end, 0);
        std::fill(out.fdOfGlyph.begin() + reached, out.fdOfGlyph.begin() + end, fd);
        reached = end;
      }
    }
    if (!ordered)
      for (std::uint32_t fd = 0; fd < kMostFontDicts; ++fd)
        if (named[fd]) out.uncertain.push_back(fd);
  }
  return true;
}

}  // namespace platform::cff
