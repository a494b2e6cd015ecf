#pragma once

// Reading a font file's big-endian fields, and exact reads of its parts
// that never reach past the file's end.

#include <cstdint>
#include <vector>

#include "platform/sys/Files.h"

namespace platform {

inline std::uint32_t Be16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 8 | p[1];
}

inline std::uint32_t Be32(const std::uint8_t* p) {
  return Be16(p) << 16 | Be16(p + 2);
}

// Reads exactly out.size() bytes at offset, all within the file.
bool ReadExactly(OpenedFile& file, std::uint64_t offset, std::vector<std::uint8_t>& out);

}  // namespace platform
