/*
 * Encodes numbers, flags and texts as a save's bytes and decodes them again. Numbers all pass
 * through four-byte units, read by ReadFour and written by WriteSaveInt, while texts run byte by
 * byte up to their 0. The stream carries no field names or lengths, so fields must be read in
 * exactly the order they were written; one skipped field shifts all that follow. The header
 * functions at the end show this pairing.
 */
#include "script/save/SaveStream.h"

#include <array>
#include <atomic>
#include <ctime>

#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "platform/gdi/TextChars.h"
#include "platform/window/MessageBox.h"
#include "script/save/LoadException.h"

namespace {

std::array<std::uint8_t, 4> ReadFour(std::istream& in) {
  std::array<std::uint8_t, 4> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), 4);
  if (!in || in.gcount() != 4) throw LoadException("");
  return bytes;
}

// Each byte is widened to unsigned before its shift, since a plain byte promotes to int and 0x80
// << 24 would reach the sign bit. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
std::uint32_t LittleEndian(const std::array<std::uint8_t, 4>& b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool SaveableByte(unsigned char byte) {
  return byte >= 0x20;
}

bool SaveableBytes(std::string_view text) {
  for (char byte : text) {
    // char may be signed: without the cast, a Japanese lead byte such as 0x82 would be negative
    // and count as a control byte.
    if (!SaveableByte(static_cast<unsigned char>(byte))) return false;
  }
  return true;
}

}  // namespace

void ReadSaveInt(std::istream& in, std::int32_t& value) {
  value = static_cast<std::int32_t>(LittleEndian(ReadFour(in)));
}

void ReadSaveDword(std::istream& in, std::uint32_t& value) {
  value = LittleEndian(ReadFour(in));
}

// All four bytes are consumed to keep the stream aligned, so a stored 256 reads as 0.
void ReadSaveByte(std::istream& in, std::uint8_t& value) {
  value = ReadFour(in)[0];
}

void ReadSaveFlag(std::istream& in, bool& value) {
  std::uint8_t byte = 0;
  ReadSaveByte(in, byte);
  value = byte != 0;
}

void ReadSaveString(std::istream& in, std::string& text) {
  std::string read;
  // A text of 254 bytes still has its 0 consumed here. With 255 bytes and no 0 the loop ends by
  // size, and the next field starts at the byte after them.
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
  // Shifting the unsigned form keeps negatives well defined: -2 becomes FE FF FF FF.
  auto bits = static_cast<std::uint32_t>(value);
  const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8 & 0xFF),
                         static_cast<char>(bits >> 16 & 0xFF), static_cast<char>(bits >> 24)};
  out.write(bytes, 4);
}

void WriteSaveByte(std::ostream& out, std::uint8_t value) {
  WriteSaveInt(out, value);
}

bool IsSaveableText(std::string_view text) {
  return text.size() <= kSaveStringWritable && SaveableBytes(text);
}

std::string_view CutSaveText(std::string_view text) {
  if (text.size() <= kSaveStringWritable) return text;
  std::size_t end = 0;
  // Walks from the start because a trail byte cannot be recognised by looking backwards. With 253
  // single bytes and then a two-byte character, next would be 255, so the cut falls at 253.
  while (end < text.size()) {
    const std::size_t next = end + platform::CharLength(text, end);
    if (next > kSaveStringWritable) break;
    end = next;
  }
  return text.substr(0, end);
}

void WriteSaveString(std::ostream& out, std::string_view text) {
  if (text.size() > kSaveStringWritable) {
    static std::atomic<bool> reported{false};
    // DebugMode is tested first, so a cut made while it is off does not use up the single report.
    if (DebugMode && !reported.exchange(true)) {
      platform::ShowMessage(Sjis("セーブできない長さの文字列を切り詰めました: ") +
                            std::string(CutSaveText(text.substr(0, 32))));
    }
    text = CutSaveText(text);
  }
  // Tested after the cut: a control byte in the dropped tail does not blank the text.
  if (SaveableBytes(text)) out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.put('\0');
}

void WriteSaveTagged(std::ostream& out, std::string_view tag, std::int32_t value) {
  WriteSaveString(out, tag);
  WriteSaveInt(out, value);
}

SaveTime LocalSaveTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  SaveTime time;
  // std::tm counts years from 1900 and months from 0.
  time.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  time.month = static_cast<std::uint16_t>(local.tm_mon + 1);
  time.dayOfWeek = static_cast<std::uint16_t>(local.tm_wday);
  time.day = static_cast<std::uint16_t>(local.tm_mday);
  time.hour = static_cast<std::uint16_t>(local.tm_hour);
  time.minute = static_cast<std::uint16_t>(local.tm_min);
  time.second = static_cast<std::uint16_t>(local.tm_sec);
  return time;
}

void WriteSaveHeader(std::ostream& out, std::int32_t difficulty, std::string_view scenario,
                     std::string_view leader, std::int32_t turn, const SaveTime& time) {
  WriteSaveInt(out, difficulty);
  WriteSaveString(out, scenario);
  WriteSaveString(out, leader);
  WriteSaveInt(out, turn);
  WriteSaveInt(out, time.month);
  WriteSaveInt(out, time.day);
  WriteSaveInt(out, time.hour);
  WriteSaveInt(out, time.minute);
}

// Fields are filled as they are read, so a throw partway leaves the earlier ones already replaced.
void ReadSaveHeader(std::istream& in, std::int32_t& difficulty, std::string& scenario,
                    std::string& leader, std::int32_t& turn, SaveTime& time) {
  ReadSaveInt(in, difficulty);
  ReadSaveString(in, scenario);
  ReadSaveString(in, leader);
  ReadSaveInt(in, turn);
  // The order here is the stored order and must match WriteSaveHeader.
  std::uint16_t* parts[] = {&time.month, &time.day, &time.hour, &time.minute};
  for (std::uint16_t* part : parts) {
    std::int32_t value = 0;
    ReadSaveInt(in, value);
    *part = static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
  }
}
