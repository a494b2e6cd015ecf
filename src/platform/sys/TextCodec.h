#pragma once

// Conversions between the engine's code page 932 text and UTF-8, used only
// where text leaves the engine (fonts, window title, standard error, file
// names on disk).

#include <string>

namespace platform {

// Invalid sequences become "?".
std::string Cp932ToUtf8(const std::string& text);
// Characters without a code page 932 form become "?".
std::string Utf8ToCp932(const std::string& text);

// True when the byte starts a two-byte code page 932 character.
inline bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace platform
