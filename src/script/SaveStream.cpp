/*
 * Turns the fields of a save file into values and back. The number readers fetch through ReadFour,
 * the text reader goes byte by byte, and each assigns its destination last, so a LoadException
 * leaves the old value in place. SaveableByte is the shared test for text bytes on both sides.
 */
#include "script/SaveStream.h"

#include <array>

#include "script/LoadException.h"

namespace {

std::array<std::uint8_t, 4> ReadFour(std::istream& in) {
  std::array<std::uint8_t, 4> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), 4);
  if (!in || in.gcount() != 4) throw LoadException("");
  return bytes;
}

std::uint32_t LittleEndian(const std::array<std::uint8_t, 4>& b) {
  // The first byte is the lowest: 10 27 00 00 in hex gives 0x2710, which is 10000.
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool SaveableByte(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x7F;
}

}  // namespace

void ReadSaveInt(std::istream& in, std::int32_t& value) {
  value = static_cast<std::int32_t>(LittleEndian(ReadFour(in)));
}

void ReadSaveDword(std::istream& in, std::uint32_t& value) {
  value = LittleEndian(ReadFour(in));
}

void ReadSaveByte(std::istream& in, std::uint8_t& value) {
  value = ReadFour(in)[0];
}

void ReadSaveString(std::istream& in, std::string& text) {
  std::string read;
  while (read.size() < kSaveStringMax) {
    char byte = 0;
    in.read(&byte, 1);
    if (!in || in.gcount() != 1) throw LoadException("");
    if (byte == 0) break;
    if (!SaveableByte(static_cast<unsigned char>(byte))) throw LoadException("");
    read.push_back(byte);
  }
  text = std::move(read);
}

void WriteSaveInt(std::ostream& out, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  // Works on the unsigned bits, so a negative number goes out as its two's complement: -2 becomes
  // FE FF FF FF.
  const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                         static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24)};
  out.write(bytes, 4);
}

void WriteSaveByte(std::ostream& out, std::uint8_t value) {
  WriteSaveInt(out, value);
}

bool IsSaveableText(std::string_view text) {
  for (char byte : text) {
    if (!SaveableByte(static_cast<unsigned char>(byte))) return false;
  }
  return true;
}

void WriteSaveString(std::ostream& out, std::string_view text) {
  // A refused text still gets its 0 byte, so the fields after it keep their place.
  if (IsSaveableText(text)) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.put('\0');
}
