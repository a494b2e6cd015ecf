#include "core/files/Scramble.h"

#include <cstring>

#include "core/Random.h"

namespace {

constexpr std::uint8_t kMagic[4] = {0x01, 0x02, 0x03, 0x04};

}  // namespace

bool IsScrambled(const std::uint8_t* buffer, std::size_t length) {
  return buffer != nullptr && length >= sizeof kMagic &&
         std::memcmp(buffer, kMagic, sizeof kMagic) == 0;
}

void ScrambleData(std::uint8_t* buffer, std::size_t length) {
  // The caller reserves the header; a buffer too short to hold it is left
  // alone rather than written past its end.
  if (buffer == nullptr || length < ScrambleHeaderSize) return;
  std::memcpy(buffer, kMagic, sizeof kMagic);
  std::uint8_t* key = buffer + sizeof kMagic;
  for (std::size_t i = 0; i < ScrambleKeySize; ++i) {
    // Keys 8..119, drawn from the engine's generator.
    key[i] = static_cast<std::uint8_t>(static_cast<int>(Rand() / 32768.0 * 112) + 8);
  }
  // The key index is the absolute offset, so any prefix can be turned back
  // without the rest of the file.
  for (std::size_t o = ScrambleHeaderSize; o < length; ++o) {
    buffer[o] = static_cast<std::uint8_t>(buffer[o] + key[o % ScrambleKeySize]);
  }
}

void DescramblePiece(const ScrambleKey& key, std::uint64_t fileOffset, std::uint8_t* bytes,
                     std::size_t length) {
  std::size_t k = static_cast<std::size_t>(fileOffset % ScrambleKeySize);
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<std::uint8_t>(bytes[i] - key[k]);
    if (++k == ScrambleKeySize) k = 0;
  }
}

std::size_t DescrambleData(std::uint8_t* buffer, std::size_t length) {
  if (length < ScrambleHeaderSize || !IsScrambled(buffer, length)) return length;
  ScrambleKey key;
  std::memcpy(key.data(), buffer + sizeof kMagic, ScrambleKeySize);
  DescramblePiece(key, ScrambleHeaderSize, buffer + ScrambleHeaderSize,
                  length - ScrambleHeaderSize);
  std::memmove(buffer, buffer + ScrambleHeaderSize, length - ScrambleHeaderSize);
  return length - ScrambleHeaderSize;
}
