#pragma once

// Stepping through code page 932 text a character at a time: a lead byte
// (0x81-0x9F, 0xE0-0xFC) and the byte after it are one character, so a
// trail byte that happens to equal "\", "$", "#" or a newline is never taken
// for one. Text layout measures and breaks lines only at these boundaries.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/sys/TextCodec.h"

namespace platform {

// The length of the character starting at pos: 2 for a lead byte with a byte
// after it, 1 for any other byte (also a lead byte at the very end), 0 at or
// past the end.
inline std::size_t CharLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  if (IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) return 2;
  return 1;
}

// The offsets at which characters start, in order.
inline std::vector<std::size_t> CharStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) starts.push_back(pos);
  return starts;
}

}  // namespace platform
