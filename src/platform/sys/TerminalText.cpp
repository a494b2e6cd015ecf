/*
 * Copies UTF-8 text character by character, writing control codes and undecodable bytes as hex
 * escapes.
 */
#include "platform/sys/TerminalText.h"

#include <cstdint>

#include "platform/sys/TextCodec.h"

namespace platform {

namespace {

bool IsShownEscaped(std::uint32_t code) {
  if (code == '\n' || code == '\t') return false;
  return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F);
}

void AppendEscaped(std::string& out, std::uint32_t value, bool wide) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += wide ? "\\u00" : "\\x";
  out += kDigits[(value >> 4) & 0xF];
  out += kDigits[value & 0xF];
}

}  // namespace

std::string TerminalText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::uint32_t code = 0;
    const std::size_t length = Utf8CharacterAt(utf8, i, code);
    if (length == 0) {
      // Not UTF-8: the byte alone, whatever it is.
      AppendEscaped(out, static_cast<unsigned char>(utf8[i]), false);
      // Stepping a single byte lets decoding resume at the next one, so a valid character after a
      // broken one survives.
      ++i;
      continue;
    }
    if (IsShownEscaped(code)) {
      AppendEscaped(out, code, code >= 0x80);
    } else {
      out.append(utf8, i, length);
    }
    i += length;
  }
  return out;
}

std::string TerminalTextFromCp932(const std::string& cp932) {
  return TerminalText(Cp932ToUtf8(cp932));
}

}  // namespace platform
