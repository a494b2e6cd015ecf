#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/sys/TextCodec.h"

namespace {

using platform::Cp932ToUtf8;
using platform::Utf8ToCp932;

struct Pair {
  const char* cp932;
  const char* utf8;
};

// Both directions on texts that code page 932 holds: kana, kanji, half-width
// katakana (one byte), a trail byte 0x5C, the vendor rows and full-width signs.
const Pair kPairs[] = {
    {"abc 123", "abc 123"},
    {"\x82\xA0\x82\xA2", "あい"},
    {"\x83\x5C\x83\x74\x83\x67", "ソフト"},
    {"\xB1\xB2\xB3", "ｱｲｳ"},
    {"\x87\x40\x87\x41", "①②"},
    {"\xFA\x40", "ⅰ"},
    {"\x81\x60\x81\x7C", "～－"},
    {"\x92\x86\x97\xA7\x90\xA8\x97\xCD", "中立勢力"},
    {"", ""},
};

TEST(TextCodecTest, ConvertsBothWays) {
  for (const auto& pair : kPairs) {
    EXPECT_EQ(Cp932ToUtf8(pair.cp932), pair.utf8);
    EXPECT_EQ(Utf8ToCp932(pair.utf8), pair.cp932);
  }
}

TEST(TextCodecTest, LongTextsConvertWhole) {
  std::string cp932, utf8;
  for (int i = 0; i < 3000; ++i) {
    cp932 +=
        "\x83\x5C"
        "a";
    utf8 += "ソa";
  }
  EXPECT_EQ(Cp932ToUtf8(cp932), utf8);
  EXPECT_EQ(Utf8ToCp932(utf8), cp932);
}

TEST(TextCodecTest, BadSequencesBecomeQuestionMarksAndTheRestSurvives) {
  const std::pair<std::string, std::string> toUtf8[] = {
      {"a\x82", "a?"},              // a lead byte cut off at the end
      {"\x82 a\x82\xA0", "? aあ"},  // a lead byte before a byte that cannot trail
      {"\x82"
       "a",
       "Ｂ"},  // but "a" can: 0x82 0x61 is one character
      {"x\xFD"
       "y",
       "x?y"},              // a byte that starts nothing
      {"\x85\x40z", "?z"},  // an unassigned pair
  };
  for (const auto& [in, out] : toUtf8) EXPECT_EQ(Cp932ToUtf8(in), out) << in;

  const std::pair<std::string, std::string> toCp932[] = {
      {"a😀b", "a?b"},               // no code page 932 form
      {"\xC3(あ", "?(\x82\xA0"},    // invalid UTF-8 then valid text
      {"\xE3\x81(", "?("},          // a broken character gives one mark
      {"あ\xE3\x81", "\x82\xA0?"},  // cut off at the end
  };
  for (const auto& [in, out] : toCp932) EXPECT_EQ(Utf8ToCp932(in), out) << in;
}

TEST(TextCodecTest, LeadBytesAreRecognised) {
  for (int c = 0; c < 256; ++c) {
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    EXPECT_EQ(platform::IsCp932LeadByte(static_cast<unsigned char>(c)), lead) << c;
  }
}

TEST(TextCodecTest, APrefixKeepsTwoByteCharactersWhole) {
  const std::string text =
      "a\x82\xA0"
      "b\x82\xA2";  // a, two-byte, b, two-byte
  const struct {
    std::size_t most;
    std::string_view prefix;
  } cases[] = {{0, ""},
               {1, "a"},
               {2, "a"},
               {3, "a\x82\xA0"},
               {4,
                "a\x82\xA0"
                "b"},
               {5,
                "a\x82\xA0"
                "b"},
               {6, text},
               {100, text}};
  for (const auto& c : cases) EXPECT_EQ(platform::Cp932Prefix(text, c.most), c.prefix) << c.most;
}

TEST(TextCodecTest, ThreadsConvertIndependently) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 500; ++i) {
        if (Cp932ToUtf8("\x83\x5C\x82\xA0") != "ソあ") ++failures[t];
        if (Utf8ToCp932("中立") != "\x92\x86\x97\xA7") ++failures[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int count : failures) EXPECT_EQ(count, 0);
}

}  // namespace
