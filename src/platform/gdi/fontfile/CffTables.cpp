#include "platform/gdi/fontfile/CffTables.h"

#include <algorithm>

namespace platform {

namespace {

// A charstring's subroutine number is a 16-bit integer and the largest bias
// 32768: no element past this is ever reached.
constexpr std::uint32_t kReachableSubrs = 65536;
// The library keeps at most this many Font DICTs; a font with more is read
// as if it had none.
constexpr std::uint32_t kMostFontDicts = 256;
// Operand stacks of the DICT parser: a CFF Top or Font DICT, a CFF Private
// DICT, and any DICT of CFF2 (whose maxstack the library always makes 513).
constexpr std::uint32_t kTopDictStack = 96;
constexpr std::uint32_t kPrivateDictStack = 97;
constexpr std::uint32_t kCff2DictStack = 513;
constexpr std::uint32_t kCff2PrivateStack = 514;
// A missing ROS registry.
constexpr std::uint32_t kNoRegistry = 0xFFFF;
// Predefined charsets, by their offset, hold at most these many glyphs.
constexpr std::uint64_t kIsoAdobeGlyphs = 229;
constexpr std::uint64_t kExpertGlyphs = 166;
constexpr std::uint64_t kExpertSubsetGlyphs = 87;
// Standard strings an accent composition can look for: the standard
// encoding names no string past 149.
constexpr std::uint32_t kStandardSids = 150;

// The table read the way the library's stream reads the file: a position
// may reach the end but not pass it.
class TableReader {
 public:
  explicit TableReader(std::span<const std::uint8_t> table) : table_(table) {}

  std::uint64_t Size() const { return table_.size(); }
  std::uint64_t Position() const { return at_; }
  bool Seek(std::uint64_t at) {
    if (at > table_.size()) return false;
    at_ = at;
    return true;
  }
  bool Skip(std::uint64_t bytes) { return bytes <= table_.size() - at_ && Seek(at_ + bytes); }
  bool Fits(std::uint64_t bytes) const { return bytes <= table_.size() - at_; }
  // A big-endian number of 1 to 4 bytes.
  bool Read(unsigned bytes, std::uint32_t& value) {
    if (!Fits(bytes)) return false;
    value = 0;
    for (unsigned i = 0; i < bytes; ++i) value = value << 8 | table_[at_ + i];
    at_ += bytes;
    return true;
  }
  std::uint32_t At(std::uint64_t at, unsigned bytes) const {
    std::uint32_t value = 0;
    for (unsigned i = 0; i < bytes; ++i) value = value << 8 | table_[at + i];
    return value;
  }

 private:
  std::span<const std::uint8_t> table_;
  std::uint64_t at_ = 0;
};

// An INDEX at the reader's position; the reader is left past its data (past
// its count alone when empty).
std::optional<CffIndex> ReadIndex(TableReader& reader, bool cff2) {
  CffIndex index;
  const std::uint64_t start = reader.Position();
  if (!reader.Read(cff2 ? 4 : 2, index.count)) return std::nullopt;
  if (index.count == 0) return index;
  std::uint32_t offSize = 0;
  if (!reader.Read(1, offSize) || offSize < 1 || offSize > 4) return std::nullopt;
  index.offSize = static_cast<std::uint8_t>(offSize);
  index.offsetsAt = start + (cff2 ? 5 : 3);
  const std::uint64_t offsetBytes = (std::uint64_t{index.count} + 1) * offSize;
  index.dataAt = index.offsetsAt + offsetBytes;
  std::uint32_t last = 0;
  if (!reader.Skip(offsetBytes - offSize) || !reader.Read(offSize, last) || last == 0)
    return std::nullopt;
  index.dataSize = last - 1;
  if (!reader.Skip(index.dataSize)) return std::nullopt;
  return index;
}

std::uint32_t Offset(const TableReader& reader, const CffIndex& index, std::uint64_t i) {
  return reader.At(index.offsetsAt + i * index.offSize, index.offSize);
}

// An element as the library fetches charstrings and DICTs: an element whose
// offset is 0 is empty, one whose next offset is 0 ends at the next offset
// that is not, and none reaches past the end of the file.
CffBytes AccessElement(const TableReader& reader, const CffIndex& index, std::uint32_t element,
                       std::uint64_t& scanned) {
  const std::uint64_t first = Offset(reader, index, element);
  std::uint64_t next = 0;
  if (first != 0) {
    std::uint64_t i = element;
    do {
      ++i;
      next = Offset(reader, index, i);
    } while (next == 0 && i < index.count);
    scanned += i - element - 1;
  }
  if (index.dataAt + next > reader.Size() + 1) next = reader.Size() - index.dataAt + 1;
  if (first == 0 || next <= first) return {};
  return {index.dataAt + first - 1, next - first};
}

// A subroutine INDEX as the library lays out its elements: each starts
// where the last ended when its offset lies before, and none passes the
// data's end.
CffSubrs ReadSubrs(const TableReader& reader, const CffIndex& index, std::int32_t charstringType) {
  CffSubrs subrs;
  subrs.count = index.count;
  subrs.dataAt = index.dataAt;
  if (charstringType == 1)
    subrs.bias = 0;
  else if (index.count < 1240)
    subrs.bias = 107;
  else if (index.count < 33900)
    subrs.bias = 1131;
  else
    subrs.bias = 32768;
  if (index.count == 0) return subrs;
  const std::uint32_t kept = std::min(index.count, kReachableSubrs);
  subrs.bounds.resize(std::size_t{kept} + 1);
  subrs.bounds[0] = 0;
  for (std::uint32_t n = 1; n <= kept; ++n) {
    // An offset of 0 wraps to past the end, as the library subtracts unsigned.
    const std::uint64_t offset = Offset(reader, index, n);
    const std::uint64_t next = offset == 0 ? index.dataSize : offset - 1;
    subrs.bounds[n] = std::min(std::max(next, subrs.bounds[n - 1]), index.dataSize);
  }
  return subrs;
}

// Offsets the DICTs give are added to the table's position with
// wrap-around: one that comes out before the table cannot be followed here.
bool TableOffset(std::uint64_t base, std::uint64_t offset, std::uint64_t& at) {
  at = base + offset;
  return static_cast<std::int64_t>(at) >= 0;
}

enum class DictKind : std::uint8_t { Top, Private, Cff2Top, Cff2Font, Cff2Private };

// What the DICT parser keeps of the entries the charstrings depend on.
struct DictValues {
  std::int32_t charstringType = 2;
  std::uint64_t charset = 0;
  std::uint64_t encoding = 0;
  std::uint64_t charstrings = 0;
  std::uint64_t privateSize = 0;
  std::uint64_t privateOffset = 0;
  std::uint32_t registry = kNoRegistry;
  std::uint64_t fdArray = 0;
  std::uint64_t fdSelect = 0;
  std::uint64_t variationStore = 0;
  std::uint64_t subrs = 0;
  std::uint32_t vsindex = 0;
};

// An operand: the number's bytes, or a blend's result.
struct DictOperand {
  std::uint64_t at = 0;
  bool blended = false;
  std::int64_t value = 0;
  bool real = false;
};

// The DICT parser's way with numbers and entries, for one DICT.
class DictParser {
 public:
  DictParser(const TableReader& reader, std::span<const std::uint8_t> table, DictKind kind,
             const std::vector<CffVariationData>* variations)
      : reader_(reader), table_(table), kind_(kind), variations_(variations) {
    stackSize_ = kind == DictKind::Top           ? kTopDictStack
                 : kind == DictKind::Private     ? kPrivateDictStack
                 : kind == DictKind::Cff2Private ? kCff2PrivateStack
                                                 : kCff2DictStack;
  }

  // False when the library refuses the DICT, or when an entry the
  // charstrings depend on is written in a way this reading does not follow.
  bool Run(CffBytes dict, DictValues& values) {
    limit_ = dict.at + dict.size;
    std::uint64_t p = dict.at;
    while (p < limit_) {
      const std::uint32_t v = table_[p];
      if (v >= 27 && v != 31 && v != 255) {
        if (stack_.size() >= stackSize_) return false;
        stack_.push_back(DictOperand{p});
        if (v == 30) {
          ++p;
          for (;;) {
            // An unfinished real number ends the DICT without an error.
            if (p >= limit_) return true;
            if ((table_[p] >> 4) == 15 || (table_[p] & 0xF) == 15) break;
            ++p;
          }
        } else if (v == 28) {
          p += 2;
        } else if (v == 29) {
          p += 4;
        } else if (v > 246) {
          p += 1;
        }
      } else {
        if (stack_.size() >= stackSize_) return false;
        std::uint32_t code = v;
        if (v == 12) {
          if (++p >= limit_) return false;
          code = 0x100 | table_[p];
        }
        bool blend = false;
        if (!Entry(code, values, blend)) return false;
        if (!blend) stack_.clear();
      }
      ++p;
    }
    return true;
  }

 private:
  // An integer operand as the library reads it; bytes past the DICT read as 0.
  std::int64_t Integer(std::uint64_t p) const {
    const std::uint32_t v = table_[p];
    if (v == 28) return p + 2 < limit_ ? static_cast<std::int16_t>(reader_.At(p + 1, 2)) : 0;
    if (v == 29) return p + 4 < limit_ ? std::int64_t{reader_.At(p + 1, 4)} : 0;
    if (v < 247) return std::int64_t{v} - 139;
    if (p + 1 >= limit_) return 0;
    if (v < 251) return (std::int64_t{v} - 247) * 256 + table_[p + 1] + 108;
    return -(std::int64_t{v} - 251) * 256 - table_[p + 1] - 108;
  }

  // The operand's value as an integer entry takes it. A real number is
  // marked: reading it takes arithmetic this reading does not copy.
  DictOperand Number(std::size_t i) const {
    DictOperand operand = stack_[i];
    if (operand.blended) return operand;
    if (table_[operand.at] == 30) {
      operand.real = true;
      return operand;
    }
    operand.value = Integer(operand.at);
    return operand;
  }

  // An entry the charstrings depend on takes the first operand; a real
  // number there cannot be followed.
  bool Take(std::uint64_t& field) {
    const DictOperand operand = Number(0);
    if (operand.real) return false;
    field = static_cast<std::uint64_t>(operand.value);
    return true;
  }

  bool Entry(std::uint32_t code, DictValues& values, bool& blend) {
    const std::size_t args = stack_.size();
    switch (kind_) {
      case DictKind::Top:
        return TopEntry(code, args, values);
      case DictKind::Private:
      case DictKind::Cff2Private:
        return PrivateEntry(code, args, values, blend);
      case DictKind::Cff2Top:
        if (code == 0x107) return args >= 6;  // FontMatrix
        if (code == 17 || code == 0x124 || code == 0x125 || code == 24 || code == 25) {
          if (args < 1) return false;
          if (code == 17) return Take(values.charstrings);
          if (code == 0x124) return Take(values.fdArray);
          if (code == 0x125) return Take(values.fdSelect);
          if (code == 24) return Take(values.variationStore);
        }
        return true;
      case DictKind::Cff2Font:
        if (code == 0x107) return args >= 6;
        if (code == 18) return PrivateOperands(args, values);
        return true;
    }
    return true;
  }

  bool PrivateOperands(std::size_t args, DictValues& values) {
    if (args < 2) return false;
    const DictOperand size = Number(0);
    const DictOperand offset = Number(1);
    if (size.real || offset.real || size.value < 0 || offset.value < 0) return false;
    values.privateSize = static_cast<std::uint64_t>(size.value);
    values.privateOffset = static_cast<std::uint64_t>(offset.value);
    return true;
  }

  bool TopEntry(std::uint32_t code, std::size_t args, DictValues& values) {
    switch (code) {
      case 0x107:  // FontMatrix
        return args >= 6;
      case 5:  // FontBBox
        return args >= 4;
      case 18:
        return PrivateOperands(args, values);
      case 0x118: {  // MultipleMaster: only its design count is checked
        if (args < 5) return false;
        const DictOperand designs = Number(0);
        return !designs.real && designs.value >= 2 && designs.value <= 16;
      }
      case 0x11E: {  // ROS
        if (args < 3) return false;
        std::uint64_t registry = 0;
        if (!Take(registry)) return false;
        values.registry = static_cast<std::uint32_t>(registry);
        return true;
      }
      case 0x106: {
        if (args < 1) return false;
        std::uint64_t type = 0;
        if (!Take(type)) return false;
        values.charstringType = static_cast<std::int32_t>(type);
        return true;
      }
      case 15:
        return args >= 1 && Take(values.charset);
      case 16:
        return args >= 1 && Take(values.encoding);
      case 17:
        return args >= 1 && Take(values.charstrings);
      case 0x124:
        return args >= 1 && Take(values.fdArray);
      case 0x125:
        return args >= 1 && Take(values.fdSelect);
      // Entries the library stores but the charstrings do not depend on:
      // each needs an operand.
      case 0:
      case 1:
      case 0x100:
      case 2:
      case 3:
      case 4:
      case 0x101:
      case 0x102:
      case 0x103:
      case 0x104:
      case 0x105:
      case 13:
      case 0x108:
      case 0x114:
      case 0x115:
      case 0x11F:
      case 0x120:
      case 0x121:
      case 0x122:
      case 0x123:
      case 0x126:
        return args >= 1;
      default:
        return true;
    }
  }

  bool PrivateEntry(std::uint32_t code, std::size_t args, DictValues& values, bool& blend) {
    const bool cff2 = kind_ == DictKind::Cff2Private;
    switch (code) {
      case 6:
      case 7:
      case 8:
      case 9:
      case 0x10C:
      case 0x10D:  // delta arrays, may be empty
        return true;
      case 19:
        return args >= 1 && Take(values.subrs);
      case 0x109:
      case 0x10A:
      case 0x10B:
      case 10:
      case 11:
      case 0x111:
      case 0x112:
        return args >= 1;
      case 0x10E:
      case 0x10F:
      case 0x110:
      case 0x113:
      case 20:
      case 21:
        return cff2 || args >= 1;
      case 22: {  // vsindex
        if (!cff2) return true;
        if (args < 1 || usedBlend_) return false;
        std::uint64_t index = 0;
        if (!Take(index)) return false;
        values.vsindex = static_cast<std::uint32_t>(index);
        return true;
      }
      case 23:
        if (!cff2) return true;
        if (args < 1) return false;
        blend = true;
        return Blend(values);
      default:
        return true;
    }
  }

  // A blend while the face loads: no design vector is set yet, so each
  // result is its default, rounded through 16.16 to a 16-bit integer.
  bool Blend(const DictValues& values) {
    if (!variations_ || values.vsindex >= variations_->size()) return false;
    const CffVariationData& data = (*variations_)[values.vsindex];
    if (!data.usable) return false;
    const DictOperand count = Number(stack_.size() - 1);
    if (count.real) return false;
    const auto blends = static_cast<std::uint32_t>(count.value);
    if (blends > stackSize_) return false;
    const std::uint64_t operands = std::uint64_t{blends} * (data.regions + 1);
    const std::size_t held = stack_.size() - 1;
    if (operands > held) return false;
    const std::size_t base = held - static_cast<std::size_t>(operands);
    for (std::uint32_t i = 0; i < blends; ++i) {
      const DictOperand value = Number(base + i);
      DictOperand result;
      result.blended = true;
      result.real = value.real;
      result.value = static_cast<std::int16_t>(value.value & 0xFFFF);
      stack_[base + i] = result;
    }
    stack_.resize(base + blends);
    usedBlend_ = true;
    return true;
  }

  const TableReader& reader_;
  std::span<const std::uint8_t> table_;
  DictKind kind_;
  const std::vector<CffVariationData>* variations_;
  std::uint32_t stackSize_ = 0;
  std::uint64_t limit_ = 0;
  std::vector<DictOperand> stack_;
  bool usedBlend_ = false;
};

// A variation store at offset: each item variation data's regions.
bool ReadVariationStore(TableReader& reader, std::uint64_t offset,
                        std::vector<CffVariationData>& data, std::uint32_t& axes) {
  if (offset == 0) return true;
  std::uint64_t at = 0;
  std::uint32_t format = 0, regionListOffset = 0, dataCount = 0, regionCount = 0;
  if (!TableOffset(0, offset, at) || !reader.Seek(at) || !reader.Skip(2)) return false;
  const std::uint64_t store = reader.Position();
  if (!reader.Read(2, format) || format != 1 || !reader.Read(4, regionListOffset) ||
      !reader.Read(2, dataCount) || !reader.Fits(std::uint64_t{dataCount} * 4))
    return false;
  std::vector<std::uint32_t> dataOffsets(dataCount);
  for (std::uint32_t& dataOffset : dataOffsets) reader.Read(4, dataOffset);
  if (!reader.Seek(store + regionListOffset) || !reader.Read(2, axes) ||
      !reader.Read(2, regionCount) || !reader.Fits(std::uint64_t{regionCount} * axes * 6))
    return false;
  data.resize(dataCount);
  for (std::uint32_t i = 0; i < dataCount; ++i) {
    std::uint32_t indices = 0;
    if (!reader.Seek(store + dataOffsets[i]) || !reader.Skip(4) || !reader.Read(2, indices) ||
        !reader.Fits(std::uint64_t{indices} * 2))
      return false;
    data[i].regions = indices;
    for (std::uint32_t k = 0; k < indices; ++k) {
      std::uint32_t region = 0;
      reader.Read(2, region);
      if (region >= regionCount) data[i].usable = false;
    }
  }
  return true;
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
  if (fdFormat_ == 0)
    fd = table_[fdData_.at + glyph];
  else
    fd = glyph < fdOfGlyph_.size() ? fdOfGlyph_[glyph] : 0;
  // A glyph whose subfont does not exist fails before its charstring runs.
  if (fd < subfonts_.size()) out.push_back(fd);
  for (std::uint32_t other : fdUncertain_)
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

std::optional<CffTables> CffTables::Read(std::span<const std::uint8_t> table, bool cff2) {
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
  if (!DictParser(reader, table, cff2 ? DictKind::Cff2Top : DictKind::Top, nullptr)
           .Run(topDict, top))
    return std::nullopt;
  const bool cid = top.registry != kNoRegistry;

  // A subfont's Private DICT and local subroutines. A CFF Font DICT with
  // ROS of its own gets neither.
  const auto loadSubfont = [&](const DictValues& dict, CffSubfont& subfont) -> bool {
    if (!cff2 && dict.registry != kNoRegistry) return true;
    if (dict.privateOffset == 0 || dict.privateSize == 0) return true;
    if (!reader.Seek(dict.privateOffset) || !reader.Fits(dict.privateSize)) return false;
    DictValues priv;
    if (!DictParser(reader, table, cff2 ? DictKind::Cff2Private : DictKind::Private,
                    &tables.variationData_)
             .Run({dict.privateOffset, dict.privateSize}, priv))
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
  std::uint64_t at = 0;
  if (!TableOffset(0, top.charstrings, at) || !reader.Seek(at)) return std::nullopt;
  const std::optional<CffIndex> charstrings = ReadIndex(reader, cff2);
  if (!charstrings) return std::nullopt;
  tables.charstrings_ = *charstrings;

  if (cid || cff2) {
    if (!ReadVariationStore(reader, top.variationStore, tables.variationData_, tables.axes_))
      return std::nullopt;
    if (!TableOffset(0, top.fdArray, at) || !reader.Seek(at)) return std::nullopt;
    const std::optional<CffIndex> fonts = ReadIndex(reader, cff2);
    if (!fonts) return std::nullopt;
    if (fonts->count <= kMostFontDicts) {
      tables.keyed_ = fonts->count > 0;
      for (std::uint32_t i = 0; i < fonts->count; ++i) {
        DictValues dict;
        const CffBytes bytes = AccessElement(reader, *fonts, i, scanned);
        CffSubfont subfont;
        if (!DictParser(reader, table, cff2 ? DictKind::Cff2Font : DictKind::Top, nullptr)
                 .Run(bytes, dict) ||
            !loadSubfont(dict, subfont))
          return std::nullopt;
        tables.subfonts_.push_back(std::move(subfont));
      }
      // CFF2 leaves the FDSelect out when there is one Font DICT.
      if (!cff2 || fonts->count > 1) {
        std::uint32_t format = 0, ranges = 0;
        if (!TableOffset(0, top.fdSelect, at) || !reader.Seek(at) || !reader.Read(1, format))
          return std::nullopt;
        tables.fdSelect_ = true;
        tables.fdFormat_ = static_cast<std::uint8_t>(format);
        if (format == 0) {
          tables.fdData_ = {reader.Position(), charstrings->count};
        } else if (format == 3) {
          if (!reader.Read(2, ranges) || ranges == 0) return std::nullopt;
          tables.fdData_ = {reader.Position(), std::uint64_t{ranges} * 3 + 2};
        } else {
          return std::nullopt;
        }
        if (!reader.Fits(tables.fdData_.size)) return std::nullopt;
        if (format == 3) {
          // The library scans the ranges in order for the first whose end
          // lies past the glyph, and caches the range it found: a glyph in
          // a range out of order may get either subfont.
          const std::uint64_t p = tables.fdData_.at;
          const std::uint32_t first = reader.At(p, 2);
          std::uint32_t reached = first;
          bool ordered = true;
          std::vector<bool> named(kMostFontDicts, false);
          for (std::uint32_t r = 0; r < ranges; ++r) {
            const std::uint32_t start = reader.At(p + 3 * r, 2);
            const std::uint8_t fd = table[p + 3 * r + 2];
            const std::uint32_t end = reader.At(p + 3 * r + 3, 2);
            if (end < start) ordered = false;
            named[fd] = true;
            if (end > reached) {
              tables.fdOfGlyph_.resize(end, 0);
              std::fill(tables.fdOfGlyph_.begin() + reached, tables.fdOfGlyph_.begin() + end, fd);
              reached = end;
            }
          }
          if (!ordered)
            for (std::uint32_t fd = 0; fd < kMostFontDicts; ++fd)
              if (named[fd]) tables.fdUncertain_.push_back(fd);
        }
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
    const auto name = [&](std::uint64_t glyph, std::uint32_t sid) {
      if (sid < kStandardSids && tables.glyphOfSid_[sid] < 0)
        tables.glyphOfSid_[sid] = static_cast<std::int32_t>(glyph);
    };
    name(0, 0);
    if (top.charset > 2) {
      std::uint32_t format = 0;
      if (!TableOffset(0, top.charset, at) || !reader.Seek(at) || !reader.Read(1, format))
        return std::nullopt;
      if (format == 0) {
        if (!reader.Fits((glyphs - 1) * 2)) return std::nullopt;
        for (std::uint64_t g = 1; g < glyphs; ++g) {
          std::uint32_t sid = 0;
          reader.Read(2, sid);
          name(g, sid);
        }
      } else if (format == 1 || format == 2) {
        for (std::uint64_t g = 1; g < glyphs;) {
          std::uint32_t sid = 0, left = 0;
          if (!reader.Read(2, sid) || !reader.Read(format == 2 ? 2 : 1, left)) return std::nullopt;
          if (sid > 0xFFFF - left) left = 0xFFFF - sid;
          const std::uint64_t covered = std::min<std::uint64_t>(left + 1, glyphs - g);
          for (std::uint64_t i = 0; i < covered && sid + i < kStandardSids; ++i)
            name(g + i, static_cast<std::uint32_t>(sid + i));
          g += covered;
        }
      } else {
        return std::nullopt;
      }
    } else {
      // Predefined charsets; of the expert ones only the glyphs holding
      // standard strings matter.
      static constexpr std::pair<std::uint8_t, std::uint8_t> kExpert[] = {
          {1, 1}, {12, 13}, {13, 14}, {14, 15}, {15, 99}, {26, 27}, {27, 28}, {46, 109}, {47, 110}};
      static constexpr std::pair<std::uint8_t, std::uint8_t> kExpertSubset[] = {
          {1, 1}, {8, 13}, {9, 14}, {10, 15}, {11, 99}, {22, 27}, {23, 28}, {41, 109}, {42, 110}};
      const std::uint64_t most = top.charset == 0   ? kIsoAdobeGlyphs
                                 : top.charset == 1 ? kExpertGlyphs
                                                    : kExpertSubsetGlyphs;
      if (glyphs > most) return std::nullopt;
      if (top.charset == 0) {
        for (std::uint64_t g = 1; g < glyphs; ++g) name(g, static_cast<std::uint32_t>(g));
      } else {
        for (const auto& [glyph, sid] :
             top.charset == 1 ? std::span(kExpert) : std::span(kExpertSubset))
          if (glyph < glyphs) name(glyph, sid);
      }
    }
    // The encoding is read too: a damaged one refuses the face.
    if (!cid && top.encoding > 1) {
      std::uint32_t format = 0, count = 0;
      if (!TableOffset(0, top.encoding, at) || !reader.Seek(at) || !reader.Read(1, format) ||
          !reader.Read(1, count))
        return std::nullopt;
      if ((format & 0x7F) > 1 || !reader.Skip((format & 0x7F) == 0 ? count : 2 * count))
        return std::nullopt;
      if (format & 0x80) {
        if (!reader.Read(1, count) || !reader.Skip(3 * count)) return std::nullopt;
      }
    }
  }
  return tables;
}

}  // namespace platform
