#include "platform/gdi/fontfile/CffDictParser.h"

#include <cstdlib>
#include <string>

namespace platform::cff {

namespace {

// Operand stacks of the DICT parser: a CFF Top or Font DICT, a CFF Private
// DICT, and any DICT of CFF2 (whose maxstack the library always makes 513).
constexpr std::uint32_t kTopDictStack = 96;
constexpr std::uint32_t kPrivateDictStack = 97;
constexpr std::uint32_t kCff2DictStack = 513;
constexpr std::uint32_t kCff2PrivateStack = 514;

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

  // A real number's value from its nibbles (digits, point, exponents,
  // minus); what is not a number reads as 0.
  double Real(std::uint64_t p) const {
    std::string text;
    for (++p; p < limit_; ++p) {
      const std::uint32_t byte = table_[p];
      for (const std::uint32_t nibble : {byte >> 4, byte & 0xF}) {
        if (nibble == 0xF) return std::strtod(text.c_str(), nullptr);
        static constexpr const char* kNibbles[] = {"0", "1", "2", "3", "4",  "5", "6", "7",
                                                   "8", "9", ".", "E", "E-", "",  "-"};
        text += kNibbles[nibble];
      }
    }
    return std::strtod(text.c_str(), nullptr);
  }

  double Value(std::size_t i) const {
    const DictOperand operand = Number(i);
    if (operand.real) return Real(operand.at);
    return static_cast<double>(operand.value);
  }

  // The FontMatrix: its first four operands.
  bool TakeMatrix(std::size_t args, DictValues& values) {
    if (args < 6) return false;
    values.hasFontMatrix = true;
    for (std::size_t i = 0; i < 4; ++i) values.fontMatrix[i] = Value(i);
    return true;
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
        if (code == 0x107) return TakeMatrix(args, values);
        if (code == 17 || code == 0x124 || code == 0x125 || code == 24 || code == 25) {
          if (args < 1) return false;
          if (code == 17) return Take(values.charstrings);
          if (code == 0x124) return Take(values.fdArray);
          if (code == 0x125) return Take(values.fdSelect);
          if (code == 24) return Take(values.variationStore);
        }
        return true;
      case DictKind::Cff2Font:
        if (code == 0x107) return TakeMatrix(args, values);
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
        return TakeMatrix(args, values);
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

}  // namespace

bool ParseDict(const TableReader& reader, std::span<const std::uint8_t> table, DictKind kind,
               const std::vector<CffVariationData>* variations, CffBytes dict, DictValues& values) {
  return DictParser(reader, table, kind, variations).Run(dict, values);
}

}  // namespace platform::cff
