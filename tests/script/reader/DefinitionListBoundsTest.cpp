// The lists of definitions the world copies into its records or walks each
// turn are kept to their world limits as they are read: the first items up
// to the bound, the rest of the line read and left out, with no error; the
// copies left out do not count against the reader's repeat bound, and debug
// mode names the list and where it stands.

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "core/WorldLimits.h"
#include "core/loop/Options.h"
#include "script/ScriptTestSupport.h"
#include "script/tree/ScriptDatabase.h"

namespace {

using scripttest::Cp;
using scripttest::Parse;

class DefinitionListBoundsTest : public scripttest::ScriptTest {};

// "prefix0, prefix1, ..." of n names.
std::string Names(const char* prefix, std::size_t n) {
  std::string names;
  for (std::size_t i = 0; i < n; ++i) names += (i ? ", " : "") + (prefix + std::to_string(i));
  return names;
}

std::size_t Held(const ScriptElement* element) {
  if (const auto* block = dynamic_cast<const ScriptBlock*>(element)) return block->items.size();
  if (const auto* set = dynamic_cast<const ScriptSet*>(element)) return set->names.size();
  return 0;
}

std::string FirstText(const ScriptElement* element) {
  const auto* block = dynamic_cast<const ScriptBlock*>(element);
  if (block == nullptr || block->items.empty()) return {};
  const auto* item = dynamic_cast<const ScriptData*>(block->items.front().get());
  return item != nullptr ? item->text : std::string();
}

TEST_F(DefinitionListBoundsTest, ListsTheWorldCopiesKeepTheirBound) {
  struct Case {
    std::string script;
    const char* kind;
    const char* tag;
    const char* key;
    std::size_t held;
  };
  const std::string fiveByMillions =
      "soldier*800000, swordsman*800000, archer*800000, priest*800000, knight*800000";
  const Case cases[] = {
      {"power p {\n merce = soldier*1500, swordsman, archer, priest, knight\n}\n", "power", "p",
       "merce", kMostMercenaries},
      {"power p {\n merce = " + fiveByMillions + "\n}\n", "power", "p", "merce", kMostMercenaries},
      {"unit u {\n merce = " + fiveByMillions + "\n}\n", "unit", "u", "merce", kMostMercenaries},
      {"class c {\n merce@s1 = wolf*5000\n}\n", "class", "c", "merce@s1", kMostMercenaries},
      {"spot s {\n monster = wolf*5000\n}\n", "spot", "s", "monster", kMostMercenaries},
      {"power p {\n staff = " + Names("r", 1500) + "\n}\n", "power", "p", "staff", kMostStaff},
      {"unit u {\n friend = " + Names("f", 1500) + "\n}\n", "unit", "u", "friend", kMostFriends},
      {"class c {\n skill = " + Names("k", 1500) + "\n}\n", "class", "c", "skill",
       kMostListedSkills},
      {"skillset k {\n member = fire*5000\n}\n", "skillset", "k", "member", kMostListedSkills},
      {"unit u {\n item = herb*5000\n}\n", "unit", "u", "item", kMostListedItems},
      {"scenario s {\n item_hold = herb*4000000, speed_ring\n}\n", "scenario", "s", "item_hold",
       kMostListedItems},
      {"scenario s {\n item_sale = herb*4000000, bronze_sword\n}\n", "scenario", "s", "item_sale",
       kMostListedItems},
      {"scenario s {\n spot = " + Names("t", 3000) + ";\n}\n", "scenario", "s", "spot", kMostSpots},
      {"scenario s {\n power = " + Names("p", 300) + ";\n}\n", "scenario", "s", "power",
       kMostPowers},
      {"power p {\n member = " + Names("t", 3000) + "\n}\n", "power", "p", "member", kMostSpots},
      // Lists within their bounds, and lists no world limit holds, stay whole.
      {"power p {\n merce = soldier*999, knight\n}\n", "power", "p", "merce", 1000},
      {"spot s {\n member = soldier*200000\n}\n", "spot", "s", "member", 200000},
      {"unit u {\n staff = a, b, a\n}\n", "unit", "u", "staff", 2},
  };
  for (const Case& c : cases) {
    ScriptDatabase database;
    const auto outcome = Parse(database, c.script);
    ASSERT_FALSE(outcome.message.has_value()) << c.kind << " " << c.key;
    const ScriptElement* list = database.FindElement(c.kind, c.tag, c.key);
    EXPECT_EQ(Held(list), c.held) << c.kind << " " << c.key;
  }

  // The first items are the ones kept: a list of a thousand and a half
  // soldiers and four others keeps soldiers only.
  ScriptDatabase database;
  ASSERT_FALSE(Parse(database, cases[0].script).message.has_value());
  EXPECT_EQ(FirstText(database.FindElement("power", "p", "merce")), "soldier");
  const auto* set = dynamic_cast<const ScriptSet*>(database.FindElement("power", "p", "staff"));
  EXPECT_EQ(set, nullptr);
  ScriptDatabase staff;
  ASSERT_FALSE(Parse(staff, cases[5].script).message.has_value());
  set = dynamic_cast<const ScriptSet*>(staff.FindElement("power", "p", "staff"));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->names.count("r999"), 1u);
  EXPECT_EQ(set->names.count("r1000"), 0u);
}

TEST_F(DefinitionListBoundsTest, CopiesLeftOutDoNotSpendTheRepeatBound) {
  // Four million copies left out of a hiring list, then four million kept
  // in a list no world limit holds: within the reader's bound together.
  ScriptDatabase database;
  const auto outcome = Parse(database,
                             "power p {\n merce = soldier*4000000\n}\n"
                             "spot s {\n member = soldier*4000000\n}\n");
  ASSERT_FALSE(outcome.message.has_value());
  EXPECT_EQ(Held(database.FindElement("spot", "s", "member")), 4000000u);
  // What is kept is counted: past the bound the reading stops as before.
  ScriptDatabase more;
  EXPECT_EQ(Parse(more,
                  "spot s {\n member = soldier*4000000\n}\n"
                  "spot t {\n member = soldier*200000\n}\n")
                .message.value_or(""),
            Cp("データ文の数量が大きすぎます"));
}

TEST_F(DefinitionListBoundsTest, DebugModeNamesTheListCutAndWhereItStands) {
  DebugMode = true;
  testing::internal::CaptureStderr();
  ScriptDatabase database;
  const auto outcome = Parse(database, "power altea {\n\n merce = soldier*1500, knight\n}\n");
  const std::string told = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(outcome.message.has_value());
  // The message reaches the error stream in UTF-8.
  for (const std::string& part :
       {std::string("データ文のリストが長すぎます"), std::string("power altea merce"),
        std::string("1000"), std::string("501"), std::string("3行目")}) {
    EXPECT_NE(told.find(part), std::string::npos) << part << "\n" << told;
  }
  // Outside debug mode nothing is said.
  DebugMode = false;
  testing::internal::CaptureStderr();
  ScriptDatabase quiet;
  ASSERT_FALSE(Parse(quiet, "power altea {\n merce = soldier*1500\n}\n").message.has_value());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
