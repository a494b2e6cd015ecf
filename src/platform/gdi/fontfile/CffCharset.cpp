/*
 * Reads the two tables of a CFF font that tie its glyphs to names and codes. The charset, at an
 * offset or one of three predefined, is turned into a map from standard string to glyph; the
 * encoding is only walked to see that it lies within the table, and nothing of it is kept. Both
 * return false when a read fails or a format is unknown.
 */
#include "platform/gdi/fontfile/CffSubtables.h"

#include <algorithm>
#include <span>
#include <utility>

namespace platform::cff {

namespace {

// Predefined charsets, by their offset, hold at most these many glyphs.
constexpr std::uint64_t kIsoAdobeGlyphs = 229;
constexpr std::uint64_t kExpertGlyphs = 166;
constexpr std::uint64_t kExpertSubsetGlyphs = 87;

}  // namespace

bool ReadCharset(TableReader& reader, std::uint64_t charset, std::uint64_t glyphs,
                 std::array<std::int32_t, kCffStandardSids>& glyphOfSid) {
  glyphOfSid.fill(-1);
  std::uint64_t at = 0;
  // The first glyph to claim a string keeps it; strings past the standard ones are dropped.
  const auto name = [&](std::uint64_t glyph, std::uint32_t sid) {
    if (sid < kCffStandardSids && glyphOfSid[sid] < 0)
      glyphOfSid[sid] = static_cast<std::int32_t>(glyph);
  };
  name(0, 0);
  if (charset > 2) {
    std::uint32_t format = 0;
    if (!TableOffset(0, charset, at) || !reader.Seek(at) || !reader.Read(1, format)) return false;
    if (format == 0) {
      // Checked once for the whole array, so the reads in the loop need no check.
      if (!reader.Fits((glyphs - 1) * 2)) return false;
      for (std::uint64_t g = 1; g < glyphs; ++g) {
        std::uint32_t sid = 0;
        reader.Read(2, sid);
        name(g, sid);
      }
    } else if (format == 1 || format == 2) {
      for (std::uint64_t g = 1; g < glyphs;) {
        std::uint32_t sid = 0, left = 0;
        if (!reader.Read(2, sid) || !reader.Read(format == 2 ? 2 : 1, left)) return false;
        // A range stops at string 0xFFFF: from 0xFFF0 with 0x20 left, left becomes 0x0F and the
        // range covers 16 glyphs.
        if (sid > 0xFFFF - left) left = 0xFFFF - sid;
        const std::uint64_t covered = std::min<std::uint64_t>(left + 1, glyphs - g);
        for (std::uint64_t i = 0; i < covered && sid + i < kCffStandardSids; ++i)
          name(g + i, static_cast<std::uint32_t>(sid + i));
        // Moves past the whole range, also the glyphs whose strings were too high to name.
        g += covered;
      }
    } else {
      return false;
    }
  } else {
    // Predefined charsets; of the expert ones only the glyphs holding
    // standard strings matter.
    static constexpr std::pair<std::uint8_t, std::uint8_t> kExpert[] = {
        {1, 1}, {12, 13}, {13, 14}, {14, 15}, {15, 99}, {26, 27}, {27, 28}, {46, 109}, {47, 110}};
    static constexpr std::pair<std::uint8_t, std::uint8_t> kExpertSubset[] = {
        {1, 1}, {8, 13}, {9, 14}, {10, 15}, {11, 99}, {22, 27}, {23, 28}, {41, 109}, {42, 110}};
    const std::uint64_t most = charset == 0   ? kIsoAdobeGlyphs
                               : charset == 1 ? kExpertGlyphs
                                              : kExpertSubsetGlyphs;
    if (glyphs > most) return false;
    if (charset == 0) {
      for (std::uint64_t g = 1; g < glyphs; ++g) name(g, static_cast<std::uint32_t>(g));
    } else {
      // Pairs are glyph, then string; a font with fewer glyphs skips those it lacks.
      for (const auto& [glyph, sid] : charset == 1 ? std::span(kExpert) : std::span(kExpertSubset))
        if (glyph < glyphs) name(glyph, sid);
    }
  }
  return true;
}

bool ReadEncoding(TableReader& reader, std::uint64_t encoding) {
  std::uint64_t at = 0;
  std::uint32_t format = 0, count = 0;
  if (!TableOffset(0, encoding, at) || !reader.Seek(at) || !reader.Read(1, format) ||
      !reader.Read(1, count))
    return false;
  // The low seven bits choose one byte per code or two per range: format 0x81 with count 3 skips 6
  // bytes, then the high bit announces supplements of three bytes each.
  if ((format & 0x7F) > 1 || !reader.Skip((format & 0x7F) == 0 ? count : 2 * count)) return false;
  if (format & 0x80) {
    if (!reader.Read(1, count) || !reader.Skip(3 * count)) return false;
  }
  return true;
}

}  // namespace platform::cff
