/*
 * Reads scenario asset files held whole in a string, giving either a structure of their contents
 * or a yes or no about their format. The readers share little-endian helpers that check no bounds,
 * so a length test has to come before a field is read. The atlas and map readers walk forward with
 * one offset and stop at the first fault, returning what they had read so far with an error text.
 * The yes-or-no tests look at signatures and a few fields and decode no sound or picture.
 */
#include "AssetFormats.h"

#include <cstring>

namespace scenariotest {

namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
  // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended and
  // filling the higher bits with ones.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

bool StartsWith(const std::string& b, const char* magic) {
  // Text shorter than the magic compares unequal, so no length test is needed first. The magic is
  // measured by strlen and so must hold no zero byte.
  return b.compare(0, std::strlen(magic), magic) == 0;
}

}  // namespace

AtlasIndex ReadAtlasIndex(const std::string& bytes) {
  AtlasIndex index;
  if (bytes.size() < 12) {
    index.error = "shorter than its header";
    return index;
  }
  // Only the low 24 bits are the colour; the top byte is dropped.
  index.colourKey = U32(bytes, 8) & 0xFFFFFF;
  std::size_t at = 12;
  while (at < bytes.size()) {
    std::size_t zero = bytes.find('\0', at);
    if (zero == std::string::npos) {
      index.error = "a chip name runs to the end of the file";
      return index;
    }
    std::string name = bytes.substr(at, zero - at);
    if (name.size() > 103) {
      index.error = "chip name longer than 103 bytes: " + name;
      return index;
    }
    // Steps over the name's zero byte. A chip named "a" at offset 12 has its zero at 13 and its
    // rectangle at 14 to 29, so the next name starts at 30.
    at = zero + 1;
    // The marker is tested before the rectangle, since it has none.
    if (name == "________") {
      index.endMarker = true;
      if (at != bytes.size()) index.error = "bytes after the end marker";
      return index;
    }
    if (at + 16 > bytes.size()) {
      index.error = "chip " + name + " has no complete rectangle";
      return index;
    }
    ChipRect rect{static_cast<std::int32_t>(U32(bytes, at)),
                  static_cast<std::int32_t>(U32(bytes, at + 4)),
                  static_cast<std::int32_t>(U32(bytes, at + 8)),
                  static_cast<std::int32_t>(U32(bytes, at + 12))};
    at += 16;
    index.chips.emplace_back(name, rect);
  }
  index.error = "no end marker";
  return index;
}

std::optional<BitmapSize> ReadBitmapSize(const std::string& bytes) {
  if (bytes.size() < 30 || !StartsWith(bytes, "BM")) return std::nullopt;
  BitmapSize size;
  size.width = static_cast<std::int32_t>(U32(bytes, 18));
  std::int32_t height = static_cast<std::int32_t>(U32(bytes, 22));
  // A negative height in a Windows bitmap means that its rows are stored from the top down; the
  // size is the same.
  size.height = height < 0 ? -height : height;
  size.bits = U16(bytes, 28);
  std::uint32_t offset = U32(bytes, 10);
  // The pixels must lie wholly within the file. The product is taken in 64 bits so that large
  // sides do not overflow 32, and padding at the ends of rows is not counted.
  std::uint64_t need =
      offset + static_cast<std::uint64_t>(size.width) * size.height * size.bits / 8;
  if (need > bytes.size()) return std::nullopt;
  return size;
}

BattleMapFile ReadBattleMap(const std::string& bytes) {
  BattleMapFile map;
  if (bytes.size() < 2) {
    map.error = "no size";
    return map;
  }
  map.width = static_cast<unsigned char>(bytes[0]);
  map.height = static_cast<unsigned char>(bytes[1]);
  if (map.width == 0 || map.height == 0) {
    map.error = "zero size";
    return map;
  }
  std::size_t at = 2;
  const std::size_t cellCount = static_cast<std::size_t>(map.width) * map.height;
  while (map.cells.size() < cellCount) {
    if (at >= bytes.size()) {
      map.error = "the data ends inside the cells";
      return map;
    }
    std::vector<MapRecord> cell;
    // A cell that begins with 0xFF holds no records, but it still takes its place in the grid.
    if (static_cast<unsigned char>(bytes[at]) == 0xFF) {
      ++at;
      map.cells.push_back(cell);
      continue;
    }
    for (;;) {
      if (at >= bytes.size()) {
        map.error = "the data ends inside a record";
        return map;
      }
      MapRecord record;
      record.kind = static_cast<std::uint8_t>(bytes[at++]);
      // 0xFE ends a record with another to follow, 0xFF ends the cell's last one. The bytes 00 'g'
      // FE 01 'w' FF make one cell with floor "g" and object "w". Neither byte occurs in code page
      // 932 text as IsCodePage932 accepts it, so a Japanese name is not cut.
      std::size_t end = bytes.find_first_of(std::string("\xFE\xFF", 2), at);
      if (end == std::string::npos) {
        map.error = "a record name runs to the end of the data";
        return map;
      }
      record.name = bytes.substr(at, end - at);
      if (record.name.size() > 255) {
        map.error = "a record name is longer than 255 bytes";
        return map;
      }
      const bool cellEnds = static_cast<unsigned char>(bytes[end]) == 0xFF;
      at = end + 1;
      cell.push_back(record);
      if (cellEnds) break;
    }
    map.cells.push_back(cell);
  }
  if (at != bytes.size()) map.error = "bytes after the last cell";
  return map;
}

bool IsPcmWave(const std::string& bytes) {
  if (bytes.size() < 12 || !StartsWith(bytes, "RIFF") || bytes.compare(8, 4, "WAVE") != 0) {
    return false;
  }
  bool pcm = false, data = false;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    std::string id = bytes.substr(at, 4);
    std::uint32_t size = U32(bytes, at + 4);
    if (id == "fmt " && at + 10 <= bytes.size()) pcm = U16(bytes, at + 8) == 1;
    if (id == "data") data = size > 0 && at + 8 + size <= bytes.size();
    // Chunks start on even offsets: one of 5 bytes takes 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return pcm && data;
}

bool IsOggVorbis(const std::string& bytes) {
  return StartsWith(bytes, "OggS") && bytes.find("vorbis") != std::string::npos;
}

bool IsMp3(const std::string& bytes) {
  std::size_t at = 0;
  if (StartsWith(bytes, "ID3") && bytes.size() > 10) {
    // The tag's length has 7 bits to the byte, highest first, and leaves out the 10-byte tag
    // header. Length bytes 00 00 02 01 give 2 * 128 + 1 = 257, so the sound is looked for at 267.
    at = 10 + ((bytes[6] & 0x7F) << 21 | (bytes[7] & 0x7F) << 14 | (bytes[8] & 0x7F) << 7 |
               (bytes[9] & 0x7F));
  }
  return at + 2 < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF &&
         (static_cast<unsigned char>(bytes[at + 1]) & 0xE0) == 0xE0;
}

bool IsStandardMidi(const std::string& bytes) {
  // The header length 6 is stored with its high byte first, so the little-endian read gives
  // 0x06000000. The first track then follows at 8 + 6 = 14.
  return bytes.size() > 22 && StartsWith(bytes, "MThd") && U32(bytes, 4) == 0x06000000u &&
         bytes.find("MTrk") == 14;
}

bool IsCursorFile(const std::string& bytes) {
  // Type 2 marks a cursor, where 1 would be an icon. The first directory entry starts at 6 and
  // keeps its image's offset 12 bytes in, at 18; 40 bytes is the size of a bitmap info header.
  return bytes.size() > 22 && U16(bytes, 0) == 0 && U16(bytes, 2) == 2 && U16(bytes, 4) >= 1 &&
         U32(bytes, 18) + 40 <= bytes.size();
}

bool IsPng(const std::string& bytes) {
  return StartsWith(bytes, "\x89PNG\r\n\x1a\n");
}

bool IsCodePage932(const std::string& bytes, int* doubleByteCount) {
  int doubles = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) continue;
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (!lead || i + 1 >= bytes.size()) return false;
    const unsigned char t = static_cast<unsigned char>(bytes[i + 1]);
    if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    ++doubles;
    // Skips the trail byte, which may look like ASCII or a lead byte and must not be judged by
    // itself.
    ++i;
  }
  // Written on success alone: after a false answer the caller's number is unchanged.
  if (doubleByteCount) *doubleByteCount = doubles;
  return true;
}

}  // namespace scenariotest
