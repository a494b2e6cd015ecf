// The remembered answers of definition lookups: held to their bound however
// many names are asked about, and right after they were forgotten.

#include <gtest/gtest.h>

#include <string>

#include "script/ChainLookupMemo.h"
#include "script/tree/ScriptElement.h"
#include "support/MeteredWork.h"

namespace {

TEST(ChainLookupMemoTest, AskingAboutEverNewNamesKeepsTheMemoWithinItsBound) {
  // Names of 64 KB, each asked once: past the bound the memo starts afresh
  // instead of growing for as long as a script asks.
  ChainLookupMemo memo;
  const ScriptData answers[2];
  const std::string stem(std::size_t{1} << 16, 'n');
  const std::size_t names = 2 * ChainLookupMemo::kMostBytes / stem.size();
  for (std::size_t i = 0; i < names; ++i) {
    const std::string name = stem + std::to_string(i);
    const ScriptElement* found = nullptr;
    ASSERT_FALSE(memo.Find(1, ChainLookupMemo::Way::Plain, "unit", "key", name, found)) << i;
    memo.Remember(&answers[i % 2]);
    ASSERT_LE(memo.Bytes(), ChainLookupMemo::kMostBytes) << i;
    // What was just remembered answers, whether or not the memo started
    // afresh for it.
    ASSERT_TRUE(memo.Find(1, ChainLookupMemo::Way::Plain, "unit", "key", name, found)) << i;
    EXPECT_EQ(found, &answers[i % 2]) << i;
  }
  // The first names were forgotten on the way.
  const ScriptElement* found = nullptr;
  EXPECT_FALSE(memo.Find(1, ChainLookupMemo::Way::Plain, "unit", "key", stem + "0", found));
}

// Forgetting a memo frees each answer it holds: the lookup under a new
// stamp that forgets them is charged by what they held, far more for
// thousands of answers than for one.
TEST(ChainLookupMemoTest, ForgettingIsChargedByWhatTheMemoHeld) {
  const ScriptData answer;
  auto filled = [&answer](ChainLookupMemo& memo, std::size_t names) {
    for (std::size_t i = 0; i < names; ++i) {
      const ScriptElement* found = nullptr;
      memo.Find(1, ChainLookupMemo::Way::Plain, "unit", "key", "n" + std::to_string(i), found);
      memo.Remember(&answer);
    }
  };
  auto forgetting = [](ChainLookupMemo& memo) {
    return testsupport::ChargedUnits([&memo] {
      const ScriptElement* found = nullptr;
      memo.Find(2, ChainLookupMemo::Way::Plain, "unit", "key", "other", found);
    });
  };
  ChainLookupMemo one;
  filled(one, 1);
  ChainLookupMemo many;
  filled(many, 10'000);
  const std::int64_t small = forgetting(one);
  const std::int64_t large = forgetting(many);
  EXPECT_GE(large - small, 10'000);
  EXPECT_EQ(many.Bytes(), 0u);
  // Forgotten, the memo charges a lookup alone again.
  EXPECT_LT(forgetting(many), small);
}

}  // namespace
