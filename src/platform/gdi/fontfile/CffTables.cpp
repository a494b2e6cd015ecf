#include "platform/gdi/fontfile/CffTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/gdi/fontfile/CffDictParser.h"
#include "platform/gdi/fontfile/CffIndexReader.h"
#include "platform/gdi/fontfile/CffSubtables.h"

namespace platform {

using cff::AccessElement;
using cff::DictKind;
using cff::DictValues;
using cff::ParseDict;
using cff::ReadIndex;
using cff::ReadSubrs;
using cff::TableOffset;
using cff::TableReader;

namespace {

// How much longer a subfont's glyphs are drawn than their charstrings give
// them over the head's em (CffSubfont::outlineStretch). The library scales
// a glyph by the em, then by the top FontMatrix (with a Font DICT's
// concatenated) divided by its own vertical scale, and for a Font DICT by
// the ratio of the two matrices' ems: in all, the matrix over the top
// matrix's vertical scale, or, without a top matrix, the Font DICT's matrix
// over the head's em. A matrix stretches |dx| + |dy| by at most its largest
// sum of two entries along a row or a column. A matrix the library finds
// strange it replaces by its default, which stretches nothing: never less
// than 1.
double OutlineStretch(const DictValues& top, const DictValues* sub, std::uint32_t unitsPerEm) {
  using Matrix = std::array<double, 4>;  // xx, yx, xy, yy
  const auto norm = [](const Matrix& m) {
    return std::max({std::abs(m[0]) + std::abs(m[1]), std::abs(m[2]) + std::abs(m[3]),
                     std::abs(m[0]) + std::abs(m[2]), std::abs(m[1]) + std::abs(m[3])});
  };
  double stretch = 1;
  if (top.hasFontMatrix) {
    const Matrix& t = top.fontMatrix;
    const double vertical = t[3] != 0 ? std::abs(t[3]) : std::abs(t[1]);
    Matrix m = t;
    if (sub && sub->hasFontMatrix) {
      const Matrix& b = sub->fontMatrix;
      // The library's product of the top matrix and the Font DICT's.
      m = {t[0] * b[0] + t[2] * b[1], t[1] * b[0] + t[3] * b[1], t[0] * b[2] + t[2] * b[3],
           t[1] * b[2] + t[3] * b[3]};
    }
    stretch = vertical == 0 ? std::numeric_limits<double>::infinity() : norm(m) / vertical;
  } else if (sub && sub->hasFontMatrix) {
    stretch = norm(sub->fontMatrix) * unitsPerEm;
  }
  return std::max(stretch, 1.0);
}

}  // namespace

CffBytes CffTables::Charstring(std::uint32_t glyph, std::uint64_t& scanned) const {
  return AccessElement(TableReader(table_), charstrings_, glyph, scanned);
}

void CffTables::SubfontsOf(std::uint32_t glyph, std::vector<std::uint32_t>& out) const {
  out.clear();
  if (!keyed_ || !fdSelect_) {
    out.push_back(0);
    return;
  }
  std::uint32_t fd = 0;
  if (fd_.format == 0)
    fd = table_[fd_.data.at + glyph];
  else
    fd = glyph < fd_.fdOfGlyph.size() ? fd_.fdOfGlyph[glyph] : 0;
  // A glyph whose subfont does not exist fails before its charstring runs.
  if (fd < subfonts_.size()) out.push_back(fd);
  for (std::uint32_t other : fd_.uncertain)
    if (other != fd && other < subfonts_.size()) out.push_back(other);
}

std::int32_t CffTables::StandardGlyph(std::int32_t code, std::uint32_t& cost) const {
  cost = 0;
  if (!hasCharset_ || code < 0 || code > 255) return -1;
  // The standard encoding names its strings in runs of codes.
  struct Run {
    std::uint8_t first, last;
    std::uint8_t sid;
  };
  static constexpr Run kStandardEncoding[] = {
      {32, 126, 1},    {161, 175, 96},  {177, 180, 111}, {182, 189, 115}, {191, 191, 123},
      {193, 200, 124}, {202, 203, 132}, {205, 208, 134}, {225, 225, 138}, {227, 227, 139},
      {232, 235, 140}, {241, 241, 144}, {245, 245, 145}, {248, 251, 146}};
  std::uint32_t sid = 0;
  for (const Run& run : kStandardEncoding)
    if (code >= run.first && code <= run.last) sid = run.sid + (code - run.first);
  const std::int32_t glyph = glyphOfSid_[sid];
  // The library compares glyphs in order up to the one found, or all.
  cost = glyph >= 0 ? static_cast<std::uint32_t>(glyph) + 1 : charstrings_.count;
  return glyph;
}

std::optional<CffTables> CffTables::Read(std::span<const std::uint8_t> table, bool cff2,
                                         std::uint32_t unitsPerEm) {
  CffTables tables;
  tables.table_ = table;
  tables.cff2_ = cff2;
  TableReader reader(table);
  std::uint32_t major = 0, minor = 0, headerSize = 0, extra = 0;
  if (!reader.Read(1, major) || !reader.Read(1, minor) || !reader.Read(1, headerSize))
    return std::nullopt;
  CffIndex topDicts;
  CffBytes topDict;
  std::optional<CffIndex> globals;
  std::uint64_t scanned = 0;
  if (cff2) {
    if (!reader.Read(2, extra) || major != 2 || headerSize < 5) return std::nullopt;
    if (!reader.Seek(headerSize)) return std::nullopt;
    topDict = {headerSize, extra};
    if (!reader.Skip(extra) || !(globals = ReadIndex(reader, true))) return std::nullopt;
  } else {
    if (!reader.Read(1, extra) || major != 1 || headerSize < 4 || extra > 4) return std::nullopt;
    if (!reader.Seek(headerSize)) return std::nullopt;
    const std::optional<CffIndex> names = ReadIndex(reader, false);
    // A font wrapped in OpenType may hold one font only.
    if (!names || names->count > 1) return std::nullopt;
    const std::optional<CffIndex> dicts = ReadIndex(reader, false);
    if (!dicts || !ReadIndex(reader, false) || !(globals = ReadIndex(reader, false)))
      return std::nullopt;
    if (names->count > dicts->count) return std::nullopt;
    topDicts = *dicts;
    // An empty Top DICT INDEX gives an empty DICT: no charstrings, refused below.
    if (topDicts.count > 0) topDict = AccessElement(reader, topDicts, 0, scanned);
  }

  DictValues top;
  if (!ParseDict(reader, table, cff2 ? DictKind::Cff2Top : DictKind::Top, nullptr, topDict, top))
    return std::nullopt;
  const bool cid = top.registry != cff::kNoRegistry;

  // A subfont's Private DICT and local subroutines. A CFF Font DICT with
  // ROS of its own gets neither.
  const auto loadSubfont = [&](const DictValues& dict, CffSubfont& subfont) -> bool {
    if (!cff2 && dict.registry != cff::kNoRegistry) return true;
    if (dict.privateOffset == 0 || dict.privateSize == 0) return true;
    if (!reader.Seek(dict.privateOffset) || !reader.Fits(dict.privateSize)) return false;
    DictValues priv;
    if (!ParseDict(reader, table, cff2 ? DictKind::Cff2Private : DictKind::Private,
                   &tables.variationData_, {dict.privateOffset, dict.privateSize}, priv))
      return false;
    subfont.vsindex = priv.vsindex;
    if (priv.subrs == 0) return true;
    std::uint64_t at = 0;
    if (!TableOffset(dict.privateOffset, priv.subrs, at) || !reader.Seek(at)) return false;
    const std::optional<CffIndex> subrs = ReadIndex(reader, cff2);
    if (!subrs) return false;
    subfont.localSubrs = ReadSubrs(reader, *subrs, top.charstringType);
    return true;
  };

  CffSubfont topFont;
  if (!cid && !loadSubfont(top, topFont)) return std::nullopt;
  topFont.outlineStretch = OutlineStretch(top, nullptr, unitsPerEm);
  std::uint64_t at = 0;
  if (!TableOffset(0, top.charstrings, at) || !reader.Seek(at)) return std::nullopt;
  const std::optional<CffIndex> charstrings = ReadIndex(reader, cff2);
  if (!charstrings) return std::nullopt;
  tables.charstrings_ = *charstrings;

  if (cid || cff2) {
    if (!cff::ReadVariationStore(reader, top.variationStore, tables.variationData_, tables.axes_))
      return std::nullopt;
    if (!TableOffset(0, top.fdArray, at) || !reader.Seek(at)) return std::nullopt;
    const std::optional<CffIndex> fonts = ReadIndex(reader, cff2);
    if (!fonts) return std::nullopt;
    if (fonts->count <= cff::kMostFontDicts) {
      tables.keyed_ = fonts->count > 0;
      for (std::uint32_t i = 0; i < fonts->count; ++i) {
        DictValues dict;
        const CffBytes bytes = AccessElement(reader, *fonts, i, scanned);
        CffSubfont subfont;
        if (!ParseDict(reader, table, cff2 ? DictKind::Cff2Font : DictKind::Top, nullptr, bytes,
                       dict) ||
            !loadSubfont(dict, subfont))
          return std::nullopt;
        subfont.outlineStretch = OutlineStretch(top, &dict, unitsPerEm);
        tables.subfonts_.push_back(std::move(subfont));
      }
      // CFF2 leaves the FDSelect out when there is one Font DICT.
      if (!cff2 || fonts->count > 1) {
        if (!cff::ReadFdSelect(reader, top.fdSelect, charstrings->count, tables.fd_))
          return std::nullopt;
        tables.fdSelect_ = true;
      }
    }
  }
  if (tables.subfonts_.empty()) tables.subfonts_.push_back(std::move(topFont));
  if (top.charstrings == 0) return std::nullopt;
  tables.globalSubrs_ = ReadSubrs(reader, *globals, top.charstringType);

  const std::uint64_t glyphs = charstrings->count;
  tables.glyphOfSid_.fill(-1);
  if (!cff2 && glyphs > 0) {
    // The charset: each glyph's string, found for the accent composition.
    tables.hasCharset_ = true;
    if (!cff::ReadCharset(reader, top.charset, glyphs, tables.glyphOfSid_)) return std::nullopt;
    // The encoding is read too: a damaged one refuses the face.
    if (!cid && top.encoding > 1 && !cff::ReadEncoding(reader, top.encoding)) return std::nullopt;
  }
  return tables;
}

}  // namespace platform
