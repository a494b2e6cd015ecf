// The field encodings of save files: integers, bytes and texts, and the
// reader's refusals.

#include <sstream>

#include <gtest/gtest.h>

#include "script/LoadException.h"
#include "script/SaveStream.h"

namespace {

// Built from numbers because a text made from a literal would end at its first zero byte.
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
  // A byte takes four bytes in the file, like an integer: 1 becomes 1, 0, 0, 0.
  EXPECT_EQ(out.str(), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08, 0, 0, 0x80, 1, 0, 0, 0}));

  // The appended field has 0xFF in its upper three bytes. ReadSaveByte reads all four but keeps
  // the lowest, so d becomes 1.
  std::istringstream in(out.str() + Bytes({1, 0xFF, 0xFF, 0xFF}));
  std::int32_t a = 0;
  std::uint32_t b = 0;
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
  std::istringstream in(Bytes({1, 2, 3}));
  std::int32_t value = 42;
  EXPECT_THROW(ReadSaveInt(in, value), LoadException);
  EXPECT_EQ(value, 42);
}

TEST(SaveStreamTest, TextsOutsideThePrintableRangeAreWrittenEmpty) {
  // One byte outside the range empties the whole text, leaving just the closing zero. 0x7F still
  // counts as inside; 0x80 and above do not.
  const std::pair<std::string, std::string> cases[] = {{"abc", Bytes({'a', 'b', 'c', 0})},
                                                       {"", Bytes({0})},
                                                       {"a\tb", Bytes({0})},
                                                       {"a\nb", Bytes({0})},
                                                       {"\x82\xa0", Bytes({0})},
                                                       {"\x7f", Bytes({0x7F, 0})}};
  for (const auto& [text, bytes] : cases) {
    std::ostringstream out;
    WriteSaveString(out, text);
    EXPECT_EQ(out.str(), bytes) << text;
  }
}

TEST(SaveStreamTest, ReadingTexts) {
  std::string text;
  std::istringstream ok(Bytes({'A', 0, 0x7F, 0}));
  ReadSaveString(ok, text);
  EXPECT_EQ(text, "A");
  ReadSaveString(ok, text);
  EXPECT_EQ(text, "\x7f");
  // The refused inputs are a line feed inside the text, a missing closing zero and a byte above
  // 0x7F.
  for (const std::string& bad : {Bytes({'A', 0x0A, 0}), Bytes({'A'}), Bytes({0x80, 0})}) {
    std::istringstream in(bad);
    text = "kept";
    EXPECT_THROW(ReadSaveString(in, text), LoadException);
    EXPECT_EQ(text, "kept");
  }
}

TEST(SaveStreamTest, LongTextStopsAfter255Bytes) {
  // No zero follows the 255 letters. The first read stops there without taking the next byte, so
  // the second starts at "B".
  std::istringstream in(std::string(255, 'A') + Bytes({'B', 0}));
  std::string first, second;
  ReadSaveString(in, first);
  ReadSaveString(in, second);
  EXPECT_EQ(first, std::string(255, 'A'));
  EXPECT_EQ(second, "B");
}

}  // namespace
