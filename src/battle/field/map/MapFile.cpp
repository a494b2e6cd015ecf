/*
 * Decodes the bytes of a battle map into lists of records per cell, walking once through the data
 * with a single read position. The result is built aside and handed over only when the last cell
 * is complete.
 */
#include "battle/field/map/MapFile.h"

bool ParseMapFile(const std::vector<std::uint8_t>& bytes, MapFileData& out, std::string& error) {
  // Emptied first, so a refused map leaves no cells behind.
  out = MapFileData{};
  if (bytes.size() < 2) {
    error = "the map is shorter than its size bytes";
    return false;
  }
  const std::int32_t width = bytes[0];
  const std::int32_t height = bytes[1];
  if (width == 0 || height == 0) {
    error = "the map has no cells";
    return false;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::vector<MapRecord>> cells(count);
  std::size_t pos = 2;
  const std::size_t size = bytes.size();
  std::size_t kept = 0;
  std::size_t ignored = 0;
  for (std::size_t cell = 0; cell < count; ++cell) {
    if (pos >= size) {
      error = "the map ends inside its cells";
      return false;
    }
    // Bytes 02 01 FF 00 41 FF make a 2 x 1 map: an empty cell, then a floor chip named "A".
    if (bytes[pos] == MapFileLimits::kEnd) {
      ++pos;
      continue;
    }
    while (true) {
      if (pos >= size) {
        error = "the map ends inside a cell";
        return false;
      }
      const std::uint8_t kind = bytes[pos++];
      const std::size_t nameStart = pos;
      while (pos < size && bytes[pos] != MapFileLimits::kNext && bytes[pos] != MapFileLimits::kEnd)
        ++pos;
      if (pos >= size) {
        error = "the map ends inside a name";
        return false;
      }
      if (pos - nameStart > MapFileLimits::kNameMax) {
        error = "a name of the map is longer than 255 bytes";
        return false;
      }
      // A record over the bounds is still walked through, which keeps the position right for the
      // next one.
      if (cells[cell].size() < MapFileLimits::kMostRecordsInCell &&
          kept < MapFileLimits::kMostRecords) {
        cells[cell].push_back(
            {kind, std::string(reinterpret_cast<const char*>(bytes.data() + nameStart),
                               pos - nameStart)});
        ++kept;
      } else {
        ++ignored;
      }
      // Steps past the separator either way; after 0xFE the loop reads another record of this
      // cell.
      if (bytes[pos++] == MapFileLimits::kEnd) break;
    }
  }
  out.width = width;
  out.height = height;
  out.cells = std::move(cells);
  out.ignoredRecords = ignored;
  return true;
}
