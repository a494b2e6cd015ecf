#pragma once

// The battle-map file: a width byte and a height byte in 32-pixel cells,
// then the cells in row order, each either the byte 0xFF alone (empty) or
// records of a kind byte, name bytes and a separator (0xFE: another record
// of the same cell follows; 0xFF: the cell ends). Kind 0 is a floor chip,
// 1 an object chip, any other value a marker.

#include <cstdint>
#include <string>
#include <vector>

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
};

namespace MapFileLimits {
inline constexpr std::size_t kNameMax = 255;
inline constexpr std::uint8_t kNext = 0xFE;
inline constexpr std::uint8_t kEnd = 0xFF;
}  // namespace MapFileLimits

// Reads a whole map. A map of width or height 0, data that ends before the
// last cell is complete, or a name longer than 255 bytes is refused: false,
// with the reason in error. Bytes after the last cell are ignored.
bool ParseMapFile(const std::vector<std::uint8_t>& bytes, MapFileData& out, std::string& error);
