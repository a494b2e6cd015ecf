#pragma once

// Reading the fields of an image file's headers: PNG and JPEG store theirs
// big-endian, BMP and the cursor file little-endian. The caller has made
// sure the bytes lie within the file.

#include <cstdint>

namespace platform {

inline std::uint32_t ReadBigEndian16(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 8) | p[1];
}
inline std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
  return (ReadBigEndian16(p) << 16) | ReadBigEndian16(p + 2);
}
inline std::uint32_t ReadLittleEndian16(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8);
}
inline std::uint32_t ReadLittleEndian32(const std::uint8_t* p) {
  return ReadLittleEndian16(p) | (ReadLittleEndian16(p + 2) << 16);
}

}  // namespace platform
