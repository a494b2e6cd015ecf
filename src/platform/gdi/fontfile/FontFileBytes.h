#pragma once

// Reading a font file's big-endian fields, within the bytes at hand, and
// writing them.

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

using FontBytes = std::span<const std::uint8_t>;

inline std::uint32_t Be16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 8 | p[1];
}

inline std::uint32_t Be32(const std::uint8_t* p) {
  return Be16(p) << 16 | Be16(p + 2);
}

constexpr std::uint32_t FontTag(const char (&t)[5]) {
  return std::uint32_t{static_cast<std::uint8_t>(t[0])} << 24 |
         std::uint32_t{static_cast<std::uint8_t>(t[1])} << 16 |
         std::uint32_t{static_cast<std::uint8_t>(t[2])} << 8 |
         std::uint32_t{static_cast<std::uint8_t>(t[3])};
}

// The bytes from at, count of them; empty when they do not all lie within.
inline FontBytes BytesAt(FontBytes bytes, std::uint64_t at, std::uint64_t count) {
  if (at > bytes.size() || count > bytes.size() - at) return {};
  return bytes.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
}

// Writing big-endian fields into a buffer already as large as they need.
inline void PutBe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value >> 8);
  out[at + 1] = static_cast<std::uint8_t>(value);
}

inline void PutBe32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  PutBe16(out, at, value >> 16);
  PutBe16(out, at + 2, value);
}

// Tables start on four-byte boundaries.
inline std::uint64_t PaddedToFour(std::uint64_t bytes) {
  return (bytes + 3) & ~std::uint64_t{3};
}

}  // namespace platform
