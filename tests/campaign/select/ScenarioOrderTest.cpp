// Which scenarios the selection screen offers, their order, and the
// decoding of the order offsets' names.

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "campaign/select/ScenarioOrder.h"
#include "core/Unset.h"
#include "script/tree/ScriptElement.h"

namespace {

using worldtest::Cp;

// Checks how scenarios are picked, grouped and sorted before the selection screen shows them. The
// script's scenarios are filtered by enable and by the sign of their sort key, then ordered by the
// key plus an offset. The offsets come from a list of encoded names and numbers, which
// BuildOrderOffsets decodes into a map that OrderedScenarios and ScenarioOrder take.
class ScenarioOrderTest : public worldtest::WorldTest {};

// Gives every item the number 0, so a test that needs a numeric value must replace that item
// afterwards.
ScriptBlock List(const std::vector<std::string>& texts) {
  ScriptBlock list;
  for (const auto& text : texts) list.items.push_back(std::make_shared<ScriptData>(text, 0));
  return list;
}

TEST(ScenarioNameDecoding, WrapsDigitsAndLettersKeepsUnderscoreAndShiftsTheRest) {
  const struct {
    std::string encoded;
    std::string decoded;
  } cases[] = {
      {"0Aa_", "9Zz_"},
      {"bdu2", "act1"},
      {"", ""},
      // Double-byte characters move down byte by byte as well.
      {"\x83\x42", "\x82\x41"},
      {std::string("\x00", 1), "\xFF"},
  };
  // The decoding lowers each character by one: "bdu2" becomes "act1". The first of a range wraps
  // to its last, '0' to '9' and 'A' to 'Z', and a zero byte wraps to 0xFF.
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeScenarioName(c.encoded), c.decoded) << c.encoded;
  }
}

TEST(OrderOffsets, TakesWholePairsAndTheFirstPairOfANameWins) {
  ScriptBlock list = List({"bdu2", "5", "bdu2", "9", "cfub", "-3", "ebohmjoh"});
  list.items[1] = std::make_shared<ScriptData>("5", 5);
  list.items[3] = std::make_shared<ScriptData>("9", 9);
  list.items[5] = std::make_shared<ScriptData>("-3", -3);
  // "bdu2" is listed with 5 and again with 9, and the 5 stays. The last name has no number after
  // it, so it yields no entry.
  const OrderOffsets offsets = BuildOrderOffsets(list);
  EXPECT_EQ(offsets, (OrderOffsets{{"act1", 5}, {"beta", -3}}));
}

TEST_F(ScenarioOrderTest, OnlyTheExactOffHidesAScenario) {
  Load(R"(
scenario a {
  enable = off
}
scenario b {
  enable = Off
}
scenario d {
}
scenario e : a {
}
)");
  // "Off" with a capital does not hide "b". "e" has no enable of its own but inherits the "off" of
  // "a" and is hidden with it.
  EXPECT_EQ(CollectScenarios(data_, ScenarioGroup::All), (std::vector<std::string>{"b", "d"}));
}

TEST_F(ScenarioOrderTest, SortKeysSplitTheGroupsAndAMissingKeyCountsAsZero) {
  Load(R"(
scenario a {
  sortkey = -1
}
scenario b {
}
scenario c {
  sortkey = high
}
scenario d {
  sortkey = 3
}
scenario e : a {
}
)");
  EXPECT_EQ(ScenarioSortKey(data_, "b"), 0);
  // A key that is no number gives Unset rather than 0, which is why "c" lands in the negative
  // group below.
  EXPECT_EQ(ScenarioSortKey(data_, "c"), Unset);
  // The key is the scenario's own: "e" does not inherit "a"'s.
  EXPECT_EQ(ScenarioSortKey(data_, "e"), 0);
  EXPECT_EQ(CollectScenarios(data_, ScenarioGroup::Negative), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(CollectScenarios(data_, ScenarioGroup::NonNegative),
            (std::vector<std::string>{"b", "d", "e"}));
}

TEST_F(ScenarioOrderTest, OrderIsKeyPlusOffsetThenNameWithPrefixesFirst) {
  Load(R"(
scenario ab {
  sortkey = 1
}
scenario a {
  sortkey = 1
}
scenario b {
  sortkey = 0
}
scenario z {
  sortkey = 5
}
)");
  EXPECT_EQ(OrderedScenarios(data_, ScenarioGroup::All, {}),
            (std::vector<std::string>{"b", "a", "ab", "z"}));
  // The sums are -5 for "z" (5 - 10) and 1 for "a", "ab" and "b" (0 + 1), so the tie is settled by
  // name, with "a" before its extension "ab".
  EXPECT_EQ(OrderedScenarios(data_, ScenarioGroup::All, {{"z", -10}, {"b", 1}}),
            (std::vector<std::string>{"z", "a", "ab", "b"}));
}

TEST_F(ScenarioOrderTest, AKeyAndOffsetNearTheLimitsDoNotOverflow) {
  Load(R"(
scenario big {
  sortkey = 2147483647
}
scenario small {
  sortkey = 0
}
)");
  const ScenarioOrder order(data_, {{"big", 2147483647}, {"small", -2147483647}});
  // 2147483647 twice is 4294967294, more than a signed 32-bit integer holds, so the sum has to be
  // formed in a wider type.
  EXPECT_EQ(order.Key("big"), 4294967294LL);
  EXPECT_TRUE(order("small", "big"));
  EXPECT_FALSE(order("big", "small"));
}

TEST_F(ScenarioOrderTest, NoScenarioOffersNothing) {
  Load("context {\n  discus = on\n}\n");
  EXPECT_TRUE(CollectScenarios(data_, ScenarioGroup::All).empty());
}

}  // namespace
