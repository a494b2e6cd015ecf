/*
 * Turns the family-name records of a face's name table into UTF-8 strings. ReadFamilyNames walks
 * the records in order, charges the budget for each family text, and hands the text to Decode,
 * which picks a converter by platform and encoding. A record that is unreadable, too long or
 * repeated is skipped; only a refused budget ends the reading with nullopt, dropping the names
 * found so far.
 */
#include "platform/gdi/fontfile/FamilyNames.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/sys/TextCodec.h"

namespace platform {

namespace {

constexpr std::uint32_t kFamily = 1;
constexpr std::uint32_t kTypographicFamily = 16;
constexpr std::uint32_t kWwsFamily = 21;

// Expects a code below 0x110000 that is no surrogate, which FromUtf16 ensures. U+3042 comes out as
// E3 81 82.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16 big-endian; a unit that is no character ends the name there.
std::string FromUtf16(FontBytes text) {
  std::string out;
  // An odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    std::uint32_t code = Be16(text.data() + i);
    // A high surrogate with no full unit after it falls to the branch below and ends the name.
    if (code >= 0xD800 && code < 0xDC00 && i + 3 < text.size()) {
      const std::uint32_t low = Be16(text.data() + i + 2);
      if (low < 0xDC00 || low >= 0xE000) break;
      // D842 DFB7 gives 0x10000 + (0x42 << 10) + 0x3B7 = 0x20BB7.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (code >= 0xD800 && code < 0xE000) {
      break;
    }
    if (code == 0) break;
    AppendUtf8(out, code);
  }
  return out;
}

// Shift JIS, as some fonts keep it in 16-bit units whose high byte is zero
// for a one-byte character.
std::string FromShiftJis(FontBytes text) {
  std::string bytes;
  // No Shift JIS character contains a zero byte, so dropping zeros loses only the padding: 00 41
  // 82 A0 becomes 41 82 A0.
  for (std::uint8_t c : text)
    if (c != 0) bytes += static_cast<char>(c);
  return Cp932ToUtf8(bytes);
}

// The name as UTF-8 when its platform and encoding are ones the engine reads.
std::optional<std::string> Decode(std::uint32_t platform, std::uint32_t encoding, FontBytes text) {
  if (platform == 0 || (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10)))
    return FromUtf16(text);
  if ((platform == 3 && encoding == 2) || (platform == 1 && encoding == 1))
    return FromShiftJis(text);
  // Mac Roman agrees with UTF-8 only below 0x80, so a text with any higher byte is left unread.
  if (platform == 1 && encoding == 0 &&
      std::all_of(text.begin(), text.end(), [](std::uint8_t c) { return c < 0x80; }))
    return std::string(text.begin(), text.end());
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::string>> ReadFamilyNames(FontBytes name, WeighingBudget& budget) {
  std::vector<std::string> names;
  const FontBytes head = BytesAt(name, 0, 6);
  // A table too short for its header yields no names rather than nullopt, which the weigher takes
  // as a spent budget.
  if (head.empty()) return names;
  const std::uint32_t count = Be16(head.data() + 2);
  const std::uint64_t strings = Be16(head.data() + 4);
  // The names kept, to tell a name given again at the cost of its letters.
  std::set<std::string, std::less<>> kept;
  for (std::uint32_t i = 0; i < count && names.size() < kMostFamilyNames; ++i) {
    const FontBytes record = BytesAt(name, 6 + 12 * std::uint64_t{i}, 12);
    // Records lie one after another, so once one passes the table's end all later ones do.
    if (record.empty()) break;
    const std::uint32_t id = Be16(record.data() + 6);
    if (id != kFamily && id != kTypographicFamily && id != kWwsFamily) continue;
    const FontBytes text =
        BytesAt(name, strings + Be16(record.data() + 10), Be16(record.data() + 8));
    // Empty also when the text lies outside the table. Each UTF-16 unit yields at least one UTF-8
    // byte, so a text past 512 bytes could not fit 256 unless cut short.
    if (text.empty() || text.size() > 2 * kMostFamilyNameBytes) continue;
    if (!budget.Take(kStepsPerFamilyRecord + text.size() * kStepsPerNameByteDecoded))
      return std::nullopt;
    std::optional<std::string> decoded = Decode(Be16(record.data()), Be16(record.data() + 2), text);
    if (!decoded || decoded->empty() || decoded->size() > kMostFamilyNameBytes) continue;
    if (kept.insert(*decoded).second) names.push_back(std::move(*decoded));
  }
  return names;
}

}  // namespace platform
