#pragma once

// Readers for the file formats of a scenario's assets, written for the
// scenario tests: they report what a file holds, or why it is malformed,
// without any of the engine's loaders (so that the bundled files are checked
// against the formats themselves).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace scenariotest {

struct ChipRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// An atlas index ("imagedata*.dat"): the colour key and the chips in file
// order. error is empty when the index is well formed.
struct AtlasIndex {
  std::uint32_t colourKey = 0;
  std::vector<std::pair<std::string, ChipRect>> chips;
  bool endMarker = false;
  std::string error;
};
AtlasIndex ReadAtlasIndex(const std::string& bytes);

// Width, height and bits per pixel of a Windows bitmap; nothing when the
// bytes are no bitmap.
struct BitmapSize {
  std::int32_t width = 0, height = 0, bits = 0;
};
std::optional<BitmapSize> ReadBitmapSize(const std::string& bytes);

// A battle map: size and the records of every cell. error is empty when the
// cells end exactly with the data.
struct MapRecord {
  std::uint8_t kind = 0;  // 0 floor, 1 object, else a marker
  std::string name;
};
struct BattleMapFile {
  int width = 0, height = 0;
  std::vector<std::vector<MapRecord>> cells;  // row by row
  std::string error;
};
BattleMapFile ReadBattleMap(const std::string& bytes);

// True for a RIFF WAVE file whose format chunk says PCM and which has a
// data chunk.
bool IsPcmWave(const std::string& bytes);
bool IsOggVorbis(const std::string& bytes);
bool IsMp3(const std::string& bytes);
bool IsStandardMidi(const std::string& bytes);
// A Windows cursor file with at least one image.
bool IsCursorFile(const std::string& bytes);
bool IsPng(const std::string& bytes);

// Every byte sequence is code page 932 (ASCII, half-width katakana or a
// lead byte with a valid trail byte); counts the two-byte characters.
bool IsCodePage932(const std::string& bytes, int* doubleByteCount);

}  // namespace scenariotest
