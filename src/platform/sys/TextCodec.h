#pragma once

// Conversions between the engine's code page 932 text and UTF-8, used only
// where text leaves the engine (fonts, window title, standard error, file
// names on disk).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Invalid sequences become "?".
std::string Cp932ToUtf8(const std::string& text);
// Characters without a code page 932 form become "?".
std::string Utf8ToCp932(const std::string& text);

// The length of the valid UTF-8 character that starts at text[i] (1 to 4),
// its code point in code; 0 when the bytes there are no valid character (an
// overlong form, a surrogate, a sequence cut short).
std::size_t Utf8CharacterAt(std::string_view text, std::size_t i, std::uint32_t& code);

// True when the byte starts a two-byte code page 932 character.
inline bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The text's first `most` bytes at most, cut at a character's start (a
// two-byte character is kept whole or left out).
inline std::string_view Cp932Prefix(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text;
  std::size_t end = 0;
  while (end < most) {
    const std::size_t next = end + (IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1);
    if (next > most) break;
    end = next;
  }
  return text.substr(0, end);
}

}  // namespace platform
