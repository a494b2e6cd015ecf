#pragma once

// The field encodings every section of a save file is built from. Integers
// are 4 bytes little-endian; a byte (and a flag) is stored as a 4-byte
// integer of which only the lowest byte is read; a text is its bytes and a
// 0 byte, every byte in 0x20..0x7F, at most 255 bytes of text. A reader
// throws LoadException at the end of the data, on a stream error and on a
// forbidden byte, before writing its destination.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

inline constexpr std::size_t kSaveStringMax = 255;

void ReadSaveInt(std::istream& in, std::int32_t& value);
void ReadSaveDword(std::istream& in, std::uint32_t& value);
void ReadSaveByte(std::istream& in, std::uint8_t& value);
void ReadSaveString(std::istream& in, std::string& text);

void WriteSaveInt(std::ostream& out, std::int32_t value);
void WriteSaveByte(std::ostream& out, std::uint8_t value);
// A text holding a byte outside 0x20..0x7F is written as the empty text.
void WriteSaveString(std::ostream& out, std::string_view text);
// Whether the text is written as itself (every byte in 0x20..0x7F).
bool IsSaveableText(std::string_view text);
