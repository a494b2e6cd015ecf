// The field encodings of save files: integers, bytes and texts, and the
// reader's refusals.

#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "script/save/LoadException.h"
#include "script/save/SaveException.h"
#include "script/save/SaveReadBounds.h"
#include "script/save/SaveStream.h"

namespace {

// Takes ints so that bytes from 0x80 up can be listed without a cast at each call, and pushes them
// one by one so that zero bytes stay in the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(SaveStreamTest, IntegersAreLittleEndian) {
  std::ostringstream out;
  WriteSaveInt(out, -1);
  WriteSaveInt(out, static_cast<std::int32_t>(0x80000008u));
  WriteSaveByte(out, 1);
  // A byte field takes four bytes in the file just as an integer does: the 1 comes out as 1, 0, 0,
  // 0, so the three writes give 12 bytes.
  EXPECT_EQ(out.str(), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0, 0, 0x80, 1, 0, 0, 0}));

  // The added field has its three high bytes set. The byte reader consumes all four but keeps the
  // low one, so d below is 1 and not an error.
  std::istringstream in(out.str() + Bytes({1, 0xFF, 0xFF, 0xFF}));
  std::int32_t a = 0;
  std::uint32_t b = 0;
  // Both start at a value found nowhere in the input, so a read that left them alone would show.
  std::uint8_t c = 9, d = 9;
  ReadSaveInt(in, a);
  ReadSaveDword(in, b);
  ReadSaveByte(in, c);
  ReadSaveByte(in, d);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 0x80000008u);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d, 1);
}

TEST(SaveStreamTest, ShortIntegerThrowsAndLeavesTheDestination) {
  // One byte less than an integer needs. The value must be complete before it is stored, or the 42
  // would be partly overwritten.
  std::istringstream in(Bytes({1, 2, 3}));
  std::int32_t value = 42;
  EXPECT_THROW(ReadSaveInt(in, value), LoadException);
  EXPECT_EQ(value, 42);
}

TEST(SaveStreamTest, TextsWithControlBytesAreWrittenEmpty) {
  // A tab or newline empties the whole text, not just that character, and the closing zero is
  // still written so that the next field stays in place. 0x7F and the bytes from 0x80 up pass
  // unchanged.
  const std::pair<std::string, std::string> cases[] = {{"abc", Bytes({'a', 'b', 'c', 0})},
                                                       {"", Bytes({0})},
                                                       {"a\tb", Bytes({0})},
                                                       {"a\nb", Bytes({0})},
                                                       {"\x82\xa0", Bytes({0x82, 0xA0, 0})},
                                                       {"\x7f", Bytes({0x7F, 0})}};
  for (const auto& [text, bytes] : cases) {
    std::ostringstream out;
    WriteSaveString(out, text);
    EXPECT_EQ(out.str(), bytes) << text;
  }
}

TEST(SaveStreamTest, ReadingTexts) {
  std::string text;
  // Two texts back to back: the first read must consume its zero byte, or the second would come
  // back empty.
  std::istringstream ok(Bytes({'A', 0, 0x7F, 0}));
  ReadSaveString(ok, text);
  EXPECT_EQ(text, "A");
  ReadSaveString(ok, text);
  EXPECT_EQ(text, "\x7f");
  // Three refusals: a newline inside a text, input that ends before the zero byte, and 0x1F, the
  // last value below the space. The destination keeps its former text in each case.
  for (const std::string& bad : {Bytes({'A', 0x0A, 0}), Bytes({'A'}), Bytes({0x1F, 0})}) {
    std::istringstream in(bad);
    text = "kept";
    EXPECT_THROW(ReadSaveString(in, text), LoadException);
    EXPECT_EQ(text, "kept");
  }
}

TEST(SaveStreamTest, LongTextStopsAfter255Bytes) {
  // No zero byte follows the 255 letters. The reader stops there without consuming the next byte,
  // so the rest is read as a text of its own.
  std::istringstream in(std::string(255, 'A') + Bytes({'B', 0}));
  std::string first, second;
  ReadSaveString(in, first);
  ReadSaveString(in, second);
  EXPECT_EQ(first, std::string(255, 'A'));
  EXPECT_EQ(second, "B");
}

TEST(SaveStreamTest, CodePage932TextsSurviveARoundTrip) {
  // "あいう" and a half-width katakana: bytes 0x80..0xFF inside a list.
  const std::vector<std::string> list = {"\x82\xa0\x82\xa2\x82\xa4", "\xb1", "x"};
  std::ostringstream out;
  WriteSaveList(out, list);
  std::istringstream in(out.str());
  std::vector<std::string> back;
  // The 32 is the room counted per entry against a bound; with no bounds attached to this stream
  // it limits nothing.
  ReadSaveList(in, 32, [&](const std::string& text) { back.push_back(text); });
  EXPECT_EQ(back, list);
}

// Each entry takes its text and room from the bound attached to the stream
// before it is handed over; a stream without bounds reads unbounded, and
// bounds attached within others stand for as long as they live.
TEST(SaveStreamTest, AListsEntriesTakeFromTheStreamsBound) {
  std::ostringstream out;
  WriteSaveList(out, std::vector<std::string>{"ab", "c"});
  const std::size_t room = 10;
  // An entry costs its text's length plus the room, without the zero byte: 12 for "ab" and 11 for
  // "c", 23 in all.
  const std::uint64_t whole = (2 + room) + (1 + room);
  const auto read = [&](std::istream& in) {
    std::vector<std::string> back;
    try {
      ReadSaveList(in, room, [&](const std::string& text) { back.push_back(text); });
    } catch (const SaveBoundExceeded&) {
      // Put into the same list as the entries, so that the comparison also shows how many were
      // handed over before the refusal.
      back.push_back("refused");
    }
    return back;
  };
  SaveReadBounds::Amounts most{};
  for (const std::uint64_t bound : {whole, whole - 1}) {
    std::istringstream in(out.str());
    most[static_cast<std::size_t>(SaveBound::RecordBytes)] = bound;
    const SaveReadBounds bounds(in, most);
    const std::vector<std::string> expected = {"ab", bound == whole ? "c" : "refused"};
    EXPECT_EQ(read(in), expected) << bound;
    // With a bound of 22, "ab" takes 12 and leaves 10, one short of what "c" needs. The refused
    // amount is not counted, so 12 stays taken.
    EXPECT_EQ(bounds.Taken(SaveBound::RecordBytes), bound == whole ? whole : 2 + room);
  }
  std::istringstream unbounded(out.str());
  EXPECT_EQ(read(unbounded), (std::vector<std::string>{"ab", "c"}));

  // The list is held twice: one copy for the read that the inner bounds refuse, one for the read
  // under the outer bounds.
  std::istringstream in(out.str() + out.str());
  most[static_cast<std::size_t>(SaveBound::RecordBytes)] = whole;
  const SaveReadBounds outer(in, most);
  {
    most[static_cast<std::size_t>(SaveBound::RecordBytes)] = 0;
    const SaveReadBounds inner(in, most);
    EXPECT_EQ(read(in), (std::vector<std::string>{"refused"}));
  }
  // The refused read stopped somewhere inside the first copy, so the position is set to the start
  // of the second.
  in.seekg(static_cast<std::streamoff>(out.str().size()));
  EXPECT_EQ(read(in), (std::vector<std::string>{"ab", "c"}));
  // Exactly one list's cost: what was tried while the inner bounds stood took nothing from the
  // outer ones.
  EXPECT_EQ(outer.Taken(SaveBound::RecordBytes), whole);
}

// The writer keeps at most 254 bytes, which with the zero byte make the 255 the reader takes at
// most. A 255-byte text would leave its zero unread, and the next field would start at that zero.
TEST(SaveStreamTest, TextsTooLongForTheReaderAreCutAtAWholeCharacter) {
  std::ostringstream out;
  WriteSaveString(out, std::string(254, 'A'));
  EXPECT_EQ(out.str().size(), 255u);
  const std::string kana = "\x82\xa0";  // "あ": two bytes
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {std::string(255, 'A'), std::string(254, 'A')},
      {std::string(1000, 'A'), std::string(254, 'A')},
      // 253 bytes and a two-byte character that would end at byte 255.
      {std::string(253, 'A') + kana, std::string(253, 'A')},
      {std::string(252, 'A') + kana + "B", std::string(252, 'A') + kana},
      {std::string(1, 'A') +
           [&] {
             std::string many;
             for (int i = 0; i < 200; ++i) many += kana;
             return many;
           }(),
       "A" +
           [&] {
             std::string many;
             // One letter and 126 characters make 253 bytes. One more character would end at byte
             // 255, past the 254 allowed, so the text stops a byte short of the limit.
             for (int i = 0; i < 126; ++i) many += kana;
             return many;
           }()},
  };
  for (const auto& c : cases) {
    std::ostringstream cut;
    WriteSaveString(cut, c.text);
    std::istringstream in(cut.str());
    std::string back;
    ReadSaveString(in, back);
    EXPECT_EQ(back, c.written) << c.text.size();
    // Nothing may be left over: a zero byte still in the stream would shift the fields after it.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
  }
}

TEST(SaveStreamTest, HeaderByteForByte) {
  SaveTime time;
  time.year = 2024;
  time.month = 5;
  time.day = 3;
  time.hour = 14;
  time.minute = 5;
  std::ostringstream out;
  WriteSaveHeader(out, 2, "s1", "p1", 12, time);
  EXPECT_EQ(out.str(), Bytes({2, 0, 0, 0, 's', '1', 0, 'p', '1', 0, 12, 0, 0, 0, 5,
                              0, 0, 0, 3, 0,   0,   0, 14,  0,   0, 0,  5, 0, 0, 0}));
  // Six four-byte integers and two closing zeros make 26, plus the two letters of each text. The
  // year is not among the fields written.
  EXPECT_EQ(out.str().size(), 26u + 2 + 2);

  std::istringstream in(out.str());
  std::int32_t difficulty = 0, turn = 0;
  std::string scenario, leader;
  SaveTime back;
  // A marker: the header holds no year, so the reader must leave this one as it is.
  back.year = 1999;
  ReadSaveHeader(in, difficulty, scenario, leader, turn, back);
  EXPECT_EQ(difficulty, 2);
  EXPECT_EQ(scenario, "s1");
  EXPECT_EQ(leader, "p1");
  EXPECT_EQ(turn, 12);
  EXPECT_EQ(back.month, 5);
  EXPECT_EQ(back.day, 3);
  EXPECT_EQ(back.hour, 14);
  EXPECT_EQ(back.minute, 5);
  EXPECT_EQ(back.year, 1999);
}

}  // namespace
