#include "platform/sys/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::TerminalText;
using platform::TerminalTextFromCp932;

struct Case {
  const char* in;
  const char* out;
};

TEST(TerminalTextTest, ControlBytesAreShownEscapedAndTheRestKept) {
  const Case cases[] = {
      {"\x1b]0;title\x07\x1b"
       "c",
       "\\x1b]0;title\\x07\\x1bc"},  // a title set, a reset
      {"over\rwrite", "over\\x0dwrite"},
      {"rub\x7fout", "rub\\x7fout"},
      {"nul\x01\x1f", "nul\\x01\\x1f"},
      {"two\nlines\tand a tab", "two\nlines\tand a tab"},  // a message's lines stay lines
      {"\xc2\x85next \xc2\x9b"
       "2J",
       "\\u0085next \\u009b2J"},                 // C1 controls in UTF-8
      {"\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},  // past C1: kept
      {"raw \x9b"
       "2J and \xff",
       "raw \\x9b2J and \\xff"},           // bytes that are not UTF-8
      {"cut \xe3\x81", "cut \\xe3\\x81"},  // a character cut short
      {"ソフト \\ yen", "ソフト \\ yen"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalText(c.in), c.out) << c.in;
}

TEST(TerminalTextTest, Cp932IsConvertedBeforeItIsEscaped) {
  // Trail bytes in 0x40..0x7E look like ASCII ("\", "A", "|") but belong to
  // their character: "ソ" 83 5C, "ア" 83 41, "表" 95 5C, "―" 81 5C, "×" 81 7E.
  const Case cases[] = {
      {"\x83\x5c\x83\x41\x95\x5c\x81\x5c\x81\x7e", "ソア表―×"},
      {"\x83\x5c\x1b[2J\x95\x5c\x07", "ソ\\x1b[2J表\\x07"},
      // A lead byte before a control byte is no character: the control byte
      // is still one of its own.
      {"\x83\x1b"
       "c",
       "?\\x1bc"},
      {"file\\name\r\n", "file\\name\\x0d\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalTextFromCp932(c.in), c.out) << c.in;
}

}  // namespace
