#pragma once

// The data-file scramble: a reversible byte shift under a 28-byte key stored
// in a 32-byte header ("01 02 03 04" and the key). Save files are always
// scrambled; script files after the debug option "encode".

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t ScrambleHeaderSize = 32;
inline constexpr std::size_t ScrambleKeySize = 28;

// The first 32 bytes of buffer are the header (filled here); the payload runs
// from offset 32 to length - 1 and is transformed in place. A new key is drawn
// from the engine's random generator for every call.
void ScrambleData(std::uint8_t* buffer, std::size_t length);

// When the buffer is at least 32 bytes long and begins with the magic bytes,
// turns the payload back, moves it to the start and returns length - 32;
// otherwise leaves the buffer alone and returns length.
std::size_t DescrambleData(std::uint8_t* buffer, std::size_t length);

// The key as a scrambled file's header stores it (bytes 4 to 31).
using ScrambleKey = std::array<std::uint8_t, ScrambleKeySize>;

// Turns back, in place, length bytes that lie in a scrambled file from
// fileOffset on (at or after the header): the key's index is the offset in
// the file, so a file can be turned back a piece at a time as it is read.
void DescramblePiece(const ScrambleKey& key, std::uint64_t fileOffset, std::uint8_t* bytes,
                     std::size_t length);

// True when the bytes begin with the scramble's magic.
bool IsScrambled(const std::uint8_t* buffer, std::size_t length);
