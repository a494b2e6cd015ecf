// The windows' fixed text arrays refuse to be filled past their end.

#include <gtest/gtest.h>

#include "ui/frame/FixedTexts.h"

namespace {

TEST(FixedTextsTest, FillingStopsAtTheEnd) {
  FixedTexts<31> slots;  // a save list
  for (int i = 0; i < 40; ++i) EXPECT_EQ(slots.Append("slot" + std::to_string(i)), i < 31);
  EXPECT_EQ(slots.Count(), 31u);
  EXPECT_EQ(slots.At(30), "slot30");
  EXPECT_EQ(slots.At(31), "");
  EXPECT_EQ(slots.At(1000000), "");
  EXPECT_FALSE(slots.Set(31, "past"));
  EXPECT_FALSE(slots.Set(static_cast<std::size_t>(-1), "wrapped"));
  EXPECT_TRUE(slots.Set(5, "five"));
  EXPECT_EQ(slots.At(5), "five");
  slots.Clear();
  EXPECT_EQ(slots.Count(), 0u);
  EXPECT_EQ(slots.At(5), "");
  EXPECT_TRUE(slots.Set(9, "nine"));
  EXPECT_EQ(slots.Count(), 10u);
}

}  // namespace
