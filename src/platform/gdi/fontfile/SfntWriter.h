#pragma once

// Writes an sfnt font file (one face) or a collection (several) from the
// tables given: each table once however many faces list it, the table
// directories sorted by tag, every table on a four-byte boundary, and the
// tail last, as it is: the tables that lie within it where they lie in it.
// The copy is written in the tail's own memory, moved before it: with room
// for the rest reserved, the tail is never copied whole; without, it is
// moved once to memory of the copy's size.

#include <cstdint>
#include <vector>

#include "platform/gdi/fontfile/SfntFaces.h"

namespace platform {

struct FaceToWrite {
  std::uint32_t version = 0x00010000;
  // Tables with the same bytes (the same place in memory) are written once.
  std::vector<SfntTable> tables;
};

// tail: bytes to end the file with (their size a multiple of four).
std::vector<std::uint8_t> WriteSfnt(const std::vector<FaceToWrite>& faces,
                                    std::vector<std::uint8_t> tail = {});

}  // namespace platform
