#pragma once

// The battle-map file: a width byte and a height byte in 32-pixel cells,
// then the cells in row order, each either the byte 0xFF alone (empty) or
// records of a kind byte, name bytes and a separator (0xFE: another record
// of the same cell follows; 0xFF: the cell ends). Kind 0 is a floor chip,
// 1 an object chip, any other value a marker.

#include <cstdint>
#include <string>
#include <vector>
#include "platform/memory/MemoryShares.h"

struct MapRecord {
  std::uint8_t kind = 0;
  std::string name;  // code page 932, at most 255 bytes
  bool operator==(const MapRecord&) const = default;
};

struct MapFileData {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // width * height cells in row order; an empty list is an empty cell.
  std::vector<std::vector<MapRecord>> cells;
  // Records read but not kept: past the most a cell or the map keeps.
  std::size_t ignoredRecords = 0;
};

namespace MapFileLimits {
inline constexpr std::size_t kNameMax = 255;
inline constexpr std::uint8_t kNext = 0xFE;
inline constexpr std::uint8_t kEnd = 0xFF;
// The largest map file read: the records the map keeps (below) with names
// of some 60 bytes; a drawn map of the largest size (255 x 255 cells) with
// short chip names takes under 2 MB. A larger file is refused from its size
// before a byte of it is read.
inline constexpr std::size_t kMostFileBytes = std::size_t{4} << 20;
// The records a cell keeps: a cell of a drawn map holds a floor, an object
// or two and a marker; a dungeon floor's cell, besides its floor and wall,
// one marker for each monster placed in it (one a placing pass, ten passes
// at most).
inline constexpr std::size_t kMostRecordsInCell = 64;
// The records the map keeps: the maps' share of the whole over what a
// record and the object made of it hold (69,905: a floor and a few more
// for each cell of the largest map; a drawn map of 100 x 100 cells holds
// some 20,000).
inline constexpr std::size_t kMostRecords = memshare::kMaps / memshare::kBytesPerMapRecord;
}  // namespace MapFileLimits

// Reads a whole map. A map of width or height 0, data that ends before the
// last cell is complete, or a name longer than 255 bytes is refused: false,
// with the reason in error. Bytes after the last cell are ignored. Records
// past the first kMostRecordsInCell of their cell, or past the first
// kMostRecords of the map, are read over and not kept (counted in
// ignoredRecords): the map is kept as far as those bounds hold, in file
// order, the same on every load.
bool ParseMapFile(const std::vector<std::uint8_t>& bytes, MapFileData& out, std::string& error);
