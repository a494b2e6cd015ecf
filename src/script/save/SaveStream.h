#pragma once

// The field encodings every section of a save file is built from. Integers
// are 4 bytes little-endian; a byte (and a flag) is stored as a 4-byte
// integer of which only the lowest byte is read; a text is its bytes and a
// 0 byte, at most 254 bytes of text. A reader throws LoadException at the
// end of the data, on a stream error and on a control byte, before writing
// its destination.
//
// Texts keep their code page 932 bytes (0x80..0xFF): a Japanese name saves
// and loads as itself instead of as the empty text that would end a list
// early. A text of 255 bytes or more would be read back as two fields, so
// the writer cuts it after its last whole character within 254 bytes (debug
// mode says so once): one long text never stops a save.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "core/WorldLimits.h"
#include "script/save/SaveReadBounds.h"

// The longest text a writer accepts: one that the reader ends at its 0 byte.
inline constexpr std::size_t kSaveStringWritable = kMostSavedTextBytes;
// How many text bytes a reader takes as one field at most.
inline constexpr std::size_t kSaveStringMax = kSaveStringWritable + 1;

void ReadSaveInt(std::istream& in, std::int32_t& value);
void ReadSaveDword(std::istream& in, std::uint32_t& value);
void ReadSaveByte(std::istream& in, std::uint8_t& value);
void ReadSaveString(std::istream& in, std::string& text);
// A flag: a byte field, true when its lowest byte is not 0.
void ReadSaveFlag(std::istream& in, bool& value);

void WriteSaveInt(std::ostream& out, std::int32_t value);
void WriteSaveByte(std::ostream& out, std::uint8_t value);
// A text holding a control byte (below 0x20) is written as the empty text;
// one longer than kSaveStringWritable is cut (CutSaveText).
void WriteSaveString(std::ostream& out, std::string_view text);
// The longest start of the text, ending at a whole code page 932 character,
// of at most kSaveStringWritable bytes.
std::string_view CutSaveText(std::string_view text);
// A tagged item: the tag, then its number.
void WriteSaveTagged(std::ostream& out, std::string_view tag, std::int32_t value);
// Whether the text is written as itself (no control byte, not too long).
bool IsSaveableText(std::string_view text);
// Writes the texts, then the empty text that ends a list. Entries that
// would not come back as themselves (empty, or written as the empty text)
// are left out: they would end the list early.
template <class Texts>
void WriteSaveList(std::ostream& out, const Texts& texts) {
  for (const auto& text : texts) {
    if (!text.empty() && IsSaveableText(text)) WriteSaveString(out, text);
  }
  WriteSaveString(out, "");
}
// Reads texts until the empty text, handing each to add. Each is a record's
// list entry and takes its text and room (what the kept entry takes besides
// its text: a string's, a node's) from the stream's bound on the records'
// lists (SaveBound::RecordBytes) before it is kept.
template <class Add>
void ReadSaveList(std::istream& in, std::size_t room, Add add) {
  std::string text;
  for (ReadSaveString(in, text); !text.empty(); ReadSaveString(in, text)) {
    TakeSaveBound(in, SaveBound::RecordBytes, text.size() + room);
    add(text);
  }
}

// The local time a save header carries; month, day, hour and minute are
// stored, the rest is left as it was by a reader.
struct SaveTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t dayOfWeek = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
};
// The local time now.
SaveTime LocalSaveTime();

// The first fields of every save: difficulty, scenario, leader, turn,
// month, day, hour, minute.
void WriteSaveHeader(std::ostream& out, std::int32_t difficulty, std::string_view scenario,
                     std::string_view leader, std::int32_t turn, const SaveTime& time);
void ReadSaveHeader(std::istream& in, std::int32_t& difficulty, std::string& scenario,
                    std::string& leader, std::int32_t& turn, SaveTime& time);

// The text that ends each top-level section (variables, units, spots,
// powers).
inline constexpr std::string_view kSaveSectionEnd = "----------";
