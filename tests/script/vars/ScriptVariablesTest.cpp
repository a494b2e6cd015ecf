// Script variables: several values per name in the order they were added,
// byte order of names, erasing, reading that creates, and erased values
// that stay readable until the event that erased them has ended.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/GameData.h"

namespace {

// «text:number» of every value of a name, joined with " | ".
std::string Values(GameData& data, const std::string& name) {
  std::string joined;
  for (const VarValue* value : data.GetVarList(name)) {
    if (!joined.empty()) joined += " | ";
    joined += value->text + ":" + std::to_string(value->number);
  }
  return joined;
}

TEST(ScriptVariablesTest, ANameHoldsSeveralValuesInOrder) {
  GameData data;
  data.SetVar("x", 5, false);
  data.SetVar("x", 6, false);
  data.SetVarString("x", "t", false);
  EXPECT_EQ(Values(data, "x"), ":5 | :6 | t:0");
  EXPECT_EQ(data.GetVar("x").number, 5);

  data.SetVarString("x", "a", true);
  EXPECT_EQ(Values(data, "x"), "a:0");
  data.SetVar("x", 9, true);
  EXPECT_EQ(Values(data, "x"), ":9");
}

TEST(ScriptVariablesTest, ReadingAMissingVariableCreatesIt) {
  GameData data;
  EXPECT_FALSE(data.HasVar("y"));
  VarValue& value = data.GetVar("y");
  EXPECT_EQ(value.text, "");
  EXPECT_EQ(value.number, 0);
  EXPECT_TRUE(data.HasVar("y"));
  // The reference is the stored value: writing through it changes the
  // variable.
  value.number = 4;
  EXPECT_EQ(Values(data, "y"), ":4");
  // Reading the list of a missing name creates nothing.
  EXPECT_TRUE(data.GetVarList("z").empty());
  EXPECT_FALSE(data.HasVar("z"));
}

TEST(ScriptVariablesTest, ErasingOneOrAllValues) {
  struct Case {
    const char* what;
    bool all;
    const char* text;  // nullptr: any value
    const char* left;
  };
  const Case cases[] = {
      {"first with text", false, "b", "a:0 | c:0 | b:0"},
      {"all with text", true, "b", "a:0 | c:0"},
      {"first of all", false, nullptr, "b:0 | c:0 | b:0"},
      {"all", true, nullptr, ""},
      {"no such text", false, "q", "a:0 | b:0 | c:0 | b:0"},
  };
  for (const Case& c : cases) {
    GameData data;
    for (const char* text : {"a", "b", "c", "b"}) data.SetVarString("x", text, false);
    data.SetVarString("w", "b", false);
    std::optional<std::string_view> text;
    if (c.text) text = c.text;
    if (c.all) {
      data.EraseVarValues("x", text);
    } else {
      data.EraseVarValue("x", text);
    }
    EXPECT_EQ(Values(data, "x"), c.left) << c.what;
    EXPECT_EQ(data.HasVar("x"), *c.left != '\0') << c.what;
    EXPECT_EQ(Values(data, "w"), "b:0") << c.what;  // other names untouched
  }
}

TEST(ScriptVariablesTest, FindsValuesByText) {
  GameData data;
  data.SetVarString("x", "a", false);
  data.SetVarString("x", "b", false);
  data.SetVarString("x", "a", false);
  data.GetVar("x").number = 1;
  const auto& found = data.FindVarValues("x", "a");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->number, 1);
  EXPECT_EQ(found[1]->number, 0);
  EXPECT_TRUE(data.FindVarValues("x", "c").empty());
}

TEST(ScriptVariablesTest, NamesAreOrderedByBytes) {
  GameData data;
  // A two-byte character (lead byte 0x82) sorts after every ASCII name, and
  // a prefix before the longer name.
  for (const char* name : {"\x82\xa0", "b", "B", "ab", "a"}) data.SetVar(name, 1, false);
  std::vector<std::string> names;
  for (const auto& entry : data.Variables().Entries()) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "ab", "b", "\x82\xa0"}));
}

TEST(ScriptVariablesTest, ErasedValuesStayReadableUntilReleased) {
  GameData data;
  data.SetVarString("x", "old", false);
  data.SetVarString("x", "kept", false);
  VarValue& held = data.GetVar("x");
  const std::vector<VarValue*> list = data.GetVarList("x");

  // A command of the running event replaces the variable and then erases
  // what is left of it; the event still holds the old values.
  data.SetVarString("x", "new", true);
  data.EraseVarValues("x", std::string_view("new"));
  EXPECT_FALSE(data.HasVar("x"));
  EXPECT_EQ(held.text, "old");
  EXPECT_EQ(list[1]->text, "kept");
  EXPECT_EQ(data.Variables().ErasedCount(), 3u);

  data.ReleaseErasedVariables();
  EXPECT_EQ(data.Variables().ErasedCount(), 0u);
  // Values that were not erased are not touched by the release.
  data.SetVar("y", 2, false);
  VarValue& live = data.GetVar("y");
  data.ReleaseErasedVariables();
  EXPECT_EQ(live.number, 2);
  EXPECT_EQ(data.Variables().ErasedCount(), 0u);
}

}  // namespace
