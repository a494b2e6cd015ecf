// Definition lookup over one fixture scenario read by the real loader:
// instance names, "super" chains and their limit, per-scenario keys, the unit
// to class fallback, the three list modes and sets.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "core/loop/Options.h"
#include "script/GameData.h"
#include "script/reader/ScriptLoader.h"
#include "support/Fixtures.h"
#include "support/MeteredWork.h"

namespace {

using scripttest::Show;

// The brackets make an empty list show as "[]", and commas part the items, so a and b show as
// "[a,b]".
std::string Texts(const ScriptBlock& list) {
  std::string joined;
  for (const std::string& text : ListTexts(list)) joined += (joined.empty() ? "" : ",") + text;
  return "[" + joined + "]";
}

// A value shows as its text, a colon and its number: "10:10" is the number 10, and ":0" is the
// empty value that a failed lookup gives.
std::string Value(const ScriptData& value) {
  return Show(&value);
}

std::string Names(const ScriptSet& set) {
  return Show(&set);
}

std::string Bool(bool value) {
  return value ? "true" : "false";
}

class GameDataLookupTest : public scripttest::ScriptTest {
 protected:
  // ScenarioFolder has to be set before LoadAllScripts, which reads the fixture's scripts from
  // there. Setting it after the base set-up makes this folder the one that counts.
  void SetUp() override {
    ScriptTest::SetUp();
    ScenarioFolder = (testsupport::SourceDir() / "tests" / "fixtures" / "gamedata").string() + "/";
    LoadAllScripts(data_.Database());
  }

  GameData data_;
};

// The query takes the game data as const, so a case can only look things up; the scenario name is
// set for it beforehand by the loop that runs the table.
struct LookupCase {
  const char* what;
  const char* scenario;
  std::function<std::string(const GameData&)> query;
  const char* expected;
};

// The order of the arguments differs between the lookups, and since they are all texts the
// compiler does not catch a swap. GetProperty takes name, key, kind; HasProperty takes kind, key,
// name; GetPropertyList takes key, kind, name; GetInheritedPropertyList and CollectPropertyList
// take name, kind, key; GetScenarioPropertyList takes kind, name, key.
TEST_F(GameDataLookupTest, AnswersEveryQueryOfTheTable) {
  // A key of std::nullopt asks whether the definition itself exists. A lookup that runs into a
  // missing parent, or into a loop of parents, ends as if the key were absent instead of failing
  // or running on.
  const std::vector<LookupCase> cases = {
      // Instance names are cut at their first "+".
      {"instance number", "", [](auto& d) { return Value(d.GetProperty("A+7", "x", "unit")); },
       "1:1"},
      {"temporary instance", "", [](auto& d) { return Value(d.GetProperty("A+tmp", "x", "unit")); },
       "1:1"},
      {"two suffixes", "", [](auto& d) { return Value(d.GetProperty("A+7+2", "x", "unit")); },
       "1:1"},
      {"empty name exists", "",
       [](auto& d) { return Bool(d.HasProperty("unit", std::nullopt, "")); }, "false"},
      {"instance exists", "",
       [](auto& d) { return Bool(d.HasProperty("unit", std::nullopt, "A+1")); }, "true"},
      {"unknown name", "", [](auto& d) { return Bool(d.HasProperty("unit", std::nullopt, "Z")); },
       "false"},
      {"unknown kind", "", [](auto& d) { return Bool(d.HasProperty("units", std::nullopt, "A")); },
       "false"},
      // Parents.
      {"inherited value", "", [](auto& d) { return Value(d.GetProperty("A", "y", "unit")); },
       "2:2"},
      {"inherited key is held", "", [](auto& d) { return Bool(d.HasProperty("unit", "y", "A")); },
       "true"},
      {"own key only", "", [](auto& d) { return Bool(d.HasOwnProperty("unit", "y", "A")); },
       "false"},
      {"own key present", "", [](auto& d) { return Bool(d.HasOwnProperty("unit", "own", "A+3")); },
       "true"},
      {"own value skips parents", "",
       [](auto& d) { return Value(d.GetOwnProperty("A", "y", "unit")); }, ":0"},
      {"missing parent", "", [](auto& d) { return Value(d.GetProperty("orphan", "q", "unit")); },
       ":0"},
      {"missing parent, own key", "",
       [](auto& d) { return Value(d.GetProperty("orphan", "z", "unit")); }, "3:3"},
      {"loop of parents, absent key", "",
       [](auto& d) { return Bool(d.HasProperty("unit", "q", "loop1")); }, "false"},
      {"loop of parents, parent's key", "",
       [](auto& d) { return Value(d.GetProperty("loop1", "w", "unit")); }, "4:4"},
      // Per-scenario keys.
      {"scenario key of a parent wins", "s1",
       [](auto& d) { return Value(d.GetScenarioProperty("sc", "x", "unit")); }, "2:2"},
      {"plain lookup ignores scenario keys", "s1",
       [](auto& d) { return Value(d.GetProperty("sc", "x", "unit")); }, "1:1"},
      {"other scenario reads the plain key", "s2",
       [](auto& d) { return Value(d.GetScenarioProperty("sc", "x", "unit")); }, "1:1"},
      {"scenario lookup of a plain-only key", "s1",
       [](auto& d) { return Value(d.GetScenarioProperty("sc+2", "v", "unit")); }, "5:5"},
      {"scenario key held", "s1",
       [](auto& d) { return Bool(d.HasScenarioProperty("unit", "x", "sc")); }, "true"},
      {"scenario key not held", "s2",
       [](auto& d) { return Bool(d.HasScenarioProperty("unit", "q", "sc")); }, "false"},
      // Unit and class.
      {"unit value first", "",
       [](auto& d) { return Value(d.GetUnitOrClassProperty("soldier", "hp")); }, "10:10"},
      {"class fills in", "",
       [](auto& d) { return Value(d.GetUnitOrClassProperty("soldier+3", "mp")); }, "5:5"},
      {"neither", "", [](auto& d) { return Value(d.GetUnitOrClassProperty("soldier", "q")); },
       ":0"},
      // List modes.
      {"mode 0", "",
       [](auto& d) {
         // LA has a list of its own, so modes 0 and 1 both stop there with [a]. Mode 2 goes on up
         // the chain and appends what the parents hold, which gives [a,b,c,d].
         return Texts(d.GetPropertyList("member", "unit", "LA", ListMode::FirstHolder));
       },
       "[a]"},
      {"mode 1", "",
       [](auto& d) { return Texts(d.GetInheritedPropertyList("LA", "unit", "member")); }, "[a]"},
      {"mode 2", "", [](auto& d) { return Texts(d.CollectPropertyList("LA+1", "unit", "member")); },
       "[a,b,c,d]"},
      {"mode 0, empty own list", "",
       [](auto& d) {
         // LE's own list is present but empty, which is where modes 0 and 1 part. Mode 0 stops at
         // the first definition that has the key and gives []; mode 1 passes over the empty list
         // to the parent's [b,c]; mode 2 joins everything above to [b,c,d].
         return Texts(d.GetPropertyList("member", "unit", "LE", ListMode::FirstHolder));
       },
       "[]"},
      {"mode 1, empty own list", "",
       [](auto& d) { return Texts(d.GetInheritedPropertyList("LE", "unit", "member")); }, "[b,c]"},
      {"mode 2, empty own list", "",
       [](auto& d) { return Texts(d.CollectPropertyList("LE", "unit", "member")); }, "[b,c,d]"},
      {"list of an unknown name", "",
       [](auto& d) { return Texts(d.CollectPropertyList("LZ", "unit", "member")); }, "[]"},
      {"scenario list", "s1",
       [](auto& d) { return Texts(d.GetScenarioPropertyList("unit", "LS", "member")); }, "[z]"},
      {"scenario list, other scenario", "s2",
       [](auto& d) { return Texts(d.GetScenarioPropertyList("unit", "LS", "member")); }, "[b,c]"},
      {"multi of a scenario", "", [](auto& d) { return Texts(d.GetScenarioMulti("s2")); }, "[a,b]"},
      {"no multi", "", [](auto& d) { return Texts(d.GetScenarioMulti("s1")); }, "[]"},
      // Sets.
      {"inherited set", "", [](auto& d) { return Names(d.GetPropertySet("SA", "friend", "unit")); },
       "{p, q}"},
      {"scenario set", "s1",
       [](auto& d) { return Names(d.GetScenarioPropertySet("SA", "unit", "friend")); }, "{r}"},
      {"scenario set, other scenario", "s2",
       [](auto& d) { return Names(d.GetScenarioPropertySet("SA", "unit", "friend")); }, "{p, q}"},
      {"class friend", "", [](auto& d) { return Bool(d.ClassHasFriend("cf")); }, "true"},
      {"class friend is not inherited", "", [](auto& d) { return Bool(d.ClassHasFriend("cnf")); },
       "false"},
      {"class scenario friend", "s1", [](auto& d) { return Bool(d.ClassHasFriend("cfs")); },
       "true"},
      {"class scenario friend, other scenario", "s2",
       [](auto& d) { return Bool(d.ClassHasFriend("cfs")); }, "false"},
  };
  // The cases share one database, and the scenario name is set anew before each, so none depends
  // on the case before it. This also shows that an answer given under s1 is not carried over to
  // s2.
  for (const LookupCase& c : cases) {
    data_.SetScenarioName(c.scenario);
    EXPECT_EQ(c.query(data_), c.expected) << c.what;
  }
}

TEST_F(GameDataLookupTest, ListsShareTheirItemsWithTheDatabase) {
  ScriptBlock list = data_.GetPropertyList("member", "unit", "LB", ListMode::FirstHolder);
  // FindElement gives the element stored in the database itself, whereas GetPropertyList returned
  // a block by value. Equal item addresses therefore mean that the copy shares the items and did
  // not duplicate them.
  auto* stored =
      dynamic_cast<const ScriptBlock*>(data_.Database().FindElement("unit", "LB", "member"));
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].get(), stored->items[0].get());
  // The copy keeps its items when the database is emptied.
  data_.Database().Clear();
  // Only the copy may be read from here on, as the stored block went with the database.
  EXPECT_EQ(ListItem(list, 1).text, "c");
}

TEST_F(GameDataLookupTest, ANameLongerThanAnyDefinitionsNamesNothingAndIsNotRead) {
  // Names the world keeps (a class a script gave, a power's name key) are
  // looked up at every frame; one longer than any tag or key of the
  // definitions is known to name nothing from its length.
  const std::string longName(1 << 20, 'A');
  // The name has 1,048,576 characters, so the bound of 100 units for all the lookups together
  // holds only if none of them goes through its characters, be it to hash, compare or copy them.
  // The long text is given both as a definition's name and as a key, since each has a length limit
  // of its own to be checked against.
  const std::int64_t charged = testsupport::ChargedUnits([&] {
    EXPECT_EQ(Value(data_.GetProperty(longName, "x", "unit")), Value(ScriptData()));
    EXPECT_FALSE(data_.HasProperty("unit", std::nullopt, longName));
    EXPECT_EQ(Value(data_.GetScenarioProperty("A", longName, "unit")), Value(ScriptData()));
    EXPECT_EQ(Texts(data_.GetScenarioPropertyList("unit", longName, "x")), "[]");
    EXPECT_EQ(data_.LookupPart(longName), "");
  });
  EXPECT_LT(charged, 100);
  // Only the part before a "+" names the definition, however long the
  // rest.
  EXPECT_EQ(Value(data_.GetProperty("A+" + longName, "x", "unit")),
            Value(data_.GetProperty("A", "x", "unit")));
  // LookupPart gives the name that a lookup would search for: the part before the first "+", or
  // the whole name when there is none. These checks stand outside the metered block, so the bound
  // above says nothing of their cost.
  EXPECT_EQ(data_.LookupPart("A+" + longName), "A");
  EXPECT_EQ(data_.LookupPart("B"), "B");
}

// A chain of 60 definitions, each naming the next as its parent.
std::string ChainScript(int keyAt) {
  // c0 is the youngest and c59 the root, which names no parent. With keyAt 50, only c50 holds
  // "deep", and a lookup from c0 has to visit 51 definitions to reach it.
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += "unit c" + std::to_string(i);
    if (i < 59) text += " : c" + std::to_string(i + 1);
    text += " {\n";
    if (i == keyAt) text += "deep = found\n";
    text += "}\n";
  }
  return text;
}

TEST(GameDataChainTest, FiftyDefinitionsAreSearchedAtMost) {
  struct ChainCase {
    int keyAt;  // index of the definition holding the key; c0 is the first
    bool found;
  };
  // From c0 the search covers c0 to c49, so a key in c49 is found and one in c50 is not. From c10
  // it covers c10 to c59, exactly fifty, so the key in c59 is found; a key in c0 is not, because a
  // lookup never goes down to children.
  for (ChainCase c : {ChainCase{0, true}, ChainCase{48, true}, ChainCase{49, true},
                      ChainCase{50, false}, ChainCase{59, false}}) {
    // A new object for each case, so that neither the definitions nor the remembered answers of
    // the last one play a part.
    GameData data;
    ASSERT_FALSE(scripttest::Parse(data.Database(), ChainScript(c.keyAt)).message);
    EXPECT_EQ(data.HasProperty("unit", "deep", "c0"), c.found) << c.keyAt;
    EXPECT_EQ(data.GetProperty("c0", "deep", "unit").text, c.found ? "found" : "") << c.keyAt;
    // The limit counts from where the lookup starts.
    EXPECT_EQ(data.HasProperty("unit", "deep", "c10"), c.keyAt >= 10) << c.keyAt;
  }
}

// Answers are remembered between lookups; definitions read later, and
// another scenario, must still show.
TEST(GameDataChainTest, LookupsSeeDefinitionsReadLaterAndTheScenario) {
  GameData data;
  // The parent is named by the "super" key here instead of after a colon, and b is not defined
  // yet.
  ASSERT_FALSE(scripttest::Parse(data.Database(), "unit a {\n  super = b\n}\n").message);
  data.SetScenarioName("s1");
  // These two lookups make "nothing found" the answer to be remembered. Reading b afterwards has
  // to drop it, or x would stay absent for good.
  EXPECT_FALSE(data.HasScenarioProperty("unit", "x", "a"));
  EXPECT_EQ(data.GetProperty("a+2", "x", "unit").text, "");
  ASSERT_FALSE(
      scripttest::Parse(data.Database(), "unit b {\n  x = one\n  x@s2 = two\n}\n").message);
  EXPECT_TRUE(data.HasScenarioProperty("unit", "x", "a"));
  EXPECT_EQ(data.GetProperty("a+2", "x", "unit").text, "one");
  EXPECT_EQ(data.GetScenarioProperty("a", "x", "unit").text, "one");
  // Under s1 the plain x answered "one", as b has no key for that scenario. Under s2 the key
  // "x@s2" takes precedence, so the same question must now give "two".
  data.SetScenarioName("s2");
  EXPECT_EQ(data.GetScenarioProperty("a", "x", "unit").text, "two");
  // Emptying the database has to drop the remembered answers too, since they would otherwise lead
  // to definitions that are gone.
  data.Database().Clear();
  EXPECT_FALSE(data.HasProperty("unit", "x", "a"));
}

}  // namespace
