/*
 * Checks the number-to-text and joining helpers, which return strings of their own. Results must
 * not depend on later calls, on length or on the bytes they hold.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/TextHelpers.h"

namespace {

// The smallest value is the edge case, as its positive counterpart does not fit 32 bits.
TEST(TextHelpersTest, IntToStrWritesDecimalWithSign) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {-42, "-42"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(IntToStr(value), text);
}

TEST(TextHelpersTest, ResultsStayValidWhateverFollows) {
  // Callers used to get one of eight shared buffers; a result must not change
  // under later calls.
  std::vector<std::string> results;
  // Twelve results are kept, more than eight, so a reused buffer would show up as a changed early
  // entry.
  for (int i = 0; i < 12; ++i) results.push_back(IntToStr(i * 11));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(results[i], std::to_string(i * 11));
}

TEST(TextHelpersTest, JoinedTextsHaveNoLengthLimit) {
  const std::string a(1500, 'a');
  const std::string b(900, 'b');
  const std::string joined = ConcatStr(a, b);
  EXPECT_EQ(joined.size(), 2400u);
  EXPECT_EQ(joined, a + b);

  const std::string list = ConcatStrList({a, "-", b, "-", a});
  // Two texts of 1500, one of 900 and two dashes make 3902.
  EXPECT_EQ(list.size(), 3902u);
  EXPECT_EQ(list, a + "-" + b + "-" + a);
}

// Joining works on bytes: 0x5C must pass through and not be taken for a backslash.
TEST(TextHelpersTest, JoiningKeepsCodePage932BytesAndEmptyParts) {
  const std::string sjis = "\x83\x5C\x83\x74\x83\x67";  // a trail byte 0x5C included
  EXPECT_EQ(ConcatStr(sjis, ""), sjis);
  EXPECT_EQ(ConcatStr("", sjis), sjis);
  EXPECT_EQ(ConcatStrList({}), "");
  EXPECT_EQ(ConcatStrList({"x", "", sjis, "y"}), "x" + sjis + "y");
}

}  // namespace
