// Stepping through code page 932 text by character.

#include <gtest/gtest.h>

#include "platform/gdi/TextChars.h"

namespace {

TEST(GdiTextChars, TwoByteCharactersAreSteppedOverByTheirLeadByte) {
  struct Case {
    std::string text;
    std::vector<std::size_t> starts;
  } cases[] = {
      {"", {}},
      {"abc", {0, 1, 2}},
      {"a\x82\xA0"
       "b",
       {0, 1, 3}},             // a, hiragana a, b
      {"\x83\x5C\\", {0, 2}},  // a katakana whose trail byte is "\", then "\"
      {"\x81\x94"
       "#",
       {0, 2}},                      // trail byte 0x94 then a real "#"
      {"\x82\x24$", {0, 2}},         // trail byte "$" is not a "$"
      {"\xE0\x40\xFC\x40", {0, 2}},  // lead bytes at both ends of the upper range
      {"\xA0\xDF", {0, 1}},          // half-width kana are one byte
      {"ab\x82", {0, 1, 2}},         // a lead byte at the very end stands alone
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::CharStarts(c.text), c.starts) << c.text.size();
  }
  EXPECT_EQ(platform::CharLength("ab", 2), 0u);
  EXPECT_EQ(platform::CharLength("ab\x82", 2), 1u);
  EXPECT_EQ(platform::CharLength("\x82\xA0", 0), 2u);
}

}  // namespace
