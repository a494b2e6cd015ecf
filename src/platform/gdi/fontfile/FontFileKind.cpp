#include "platform/gdi/fontfile/FontFileKind.h"

#include <string_view>

namespace platform {

namespace {

bool StartsWith(FontBytes bytes, std::string_view text) {
  return bytes.size() >= text.size() &&
         std::equal(text.begin(), text.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// A Macintosh resource fork: its data and its map, one after the other.
bool IsResourceFork(FontBytes bytes) {
  if (bytes.size() < 16) return false;
  const std::uint64_t dataAt = Be32(bytes.data()), mapAt = Be32(bytes.data() + 4);
  const std::uint64_t dataBytes = Be32(bytes.data() + 8), mapBytes = Be32(bytes.data() + 12);
  return mapAt != 0 && dataAt + dataBytes == mapAt && mapBytes >= 28;
}

}  // namespace

std::string OtherFontKind(FontBytes start, std::uint64_t size) {
  struct Signature {
    std::string_view bytes;
    const char* kind;
  };
  static constexpr Signature kSignatures[] = {
      {"wOF2", "WOFF2"},
      {"typ1", "Type 1"},
      {"%!PS-AdobeFont", "Type 1"},
      {"%!FontType1", "Type 1"},
      {std::string_view("\x80\x01", 2), "Type 1"},
      {"%!PS-Adobe-3.0 Resource-CIDFont", "CID"},
      {"%!PS-TrueTypeFont", "Type 42"},
      {"STARTFONT", "BDF"},
      {"\x01"
       "fcp",
       "PCF"},
      {"\x1F\x8B", "gzip"},
      {"\x1F\x9D", "compress"},
      {"MZ", "Windows FON"},
      {"PFR0", "PFR"},
      {std::string_view("\x00\x05\x16\x00", 4), "AppleSingle"},
      {std::string_view("\x00\x05\x16\x07", 4), "AppleDouble"},
  };
  for (const Signature& signature : kSignatures)
    if (StartsWith(start, signature.bytes)) return signature.kind;
  // A bare CFF font: its header's version 1.0, its size and its offsets' size.
  if (start.size() >= 4 && start[0] == 1 && start[1] == 0 && start[2] >= 4 && start[3] >= 1 &&
      start[3] <= 4)
    return "CFF";
  // A Windows bitmap font's own file: its version (2.0 or 3.0), then its
  // size, both little-endian.
  if (start.size() >= 6 && start[0] == 0 && (start[1] == 2 || start[1] == 3) &&
      (start[2] | start[3] << 8 | start[4] << 16 | std::uint64_t{start[5]} << 24) == size)
    return "Windows FNT";
  if (IsResourceFork(start)) return "Mac";
  return {};
}

}  // namespace platform
