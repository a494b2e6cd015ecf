/*
 * Checks the store that parsed scripts end up in, where a kind leads to tags, a tag to keys and a
 * key to one element. Typically a test parses a short script into a fresh database, looks elements
 * up again and compares them as text. Several tests are about lifetime: items are held by shared
 * pointers, so copied lists must stay whole after the database is cleared or destroyed, while
 * plain pointers from a lookup end with it. The expression test installs a runtime that nodes
 * reach through a global setting, so it has to take it out again before it ends.
 */
#include "script/tree/ScriptDatabase.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/ScriptTestSupport.h"
#include "script/reader/ScriptFileReader.h"

namespace {

using scripttest::Parse;
using scripttest::Show;

class ScriptDatabaseTest : public scripttest::ScriptTest {};

TEST_F(ScriptDatabaseTest, FreshDatabaseHoldsExactlyTheTwentyEmptyKinds) {
  ScriptDatabase database;
  std::vector<std::string> kinds;
  for (const auto& [kind, tags] : database.Kinds()) {
    kinds.push_back(kind);
    EXPECT_TRUE(tags.empty()) << kind;
  }
  // The kinds exist before anything is parsed and come out in byte order, so a new kind has to be
  // put at its sorted place here.
  EXPECT_EQ(kinds,
            (std::vector<std::string>{
                "attribute", "class",  "context", "detail", "dungeon",  "event",    "field",
                "movetype",  "object", "power",   "race",   "scenario", "skill",    "skillset",
                "sound",     "spot",   "story",   "unit",   "voice",    "workspace"}));
  EXPECT_EQ(database.FindKind("world"), nullptr);
  // The lookup compares names exactly; it does not fold case.
  EXPECT_EQ(database.FindKind("Unit"), nullptr);
  EXPECT_NE(database.FindKind("unit"), nullptr);
}

TEST_F(ScriptDatabaseTest, TellsUniqueKinds) {
  for (const char* kind : {"workspace", "context", "sound", "attribute", "detail"}) {
    EXPECT_TRUE(IsUniqueScriptKind(kind)) << kind;
  }
  // "world" is no kind at all, and the question is still answered with false rather than refused.
  for (const char* kind : {"unit", "scenario", "event", "skill", "world"}) {
    EXPECT_FALSE(IsUniqueScriptKind(kind)) << kind;
  }
  EXPECT_TRUE(IsScriptKind("dungeon"));
  EXPECT_FALSE(IsScriptKind("fight"));
}

TEST_F(ScriptDatabaseTest, KeyKeepsItsFirstElement) {
  ScriptKeyMap definition;
  EXPECT_TRUE(StoreFirst(definition, "x", std::make_unique<ScriptData>("5", 5)));
  // A second store under the same key reports false and changes nothing, so the caller can tell a
  // duplicate from a new key.
  EXPECT_FALSE(StoreFirst(definition, "x", std::make_unique<ScriptData>("7", 7)));
  EXPECT_EQ(Show(FindKey(definition, "x")), "5:5");
  EXPECT_EQ(FindKey(definition, "y"), nullptr);
}

TEST_F(ScriptDatabaseTest, MapsOrderTextsByBytes) {
  ScriptDatabase database;
  ASSERT_FALSE(Parse(database,
                     "unit b {\n}\nunit B {\n}\nunit ab {\n}\nunit a {\n}\n"
                     "unit 太郎 {\n}\n")
                   .message);
  std::vector<std::string> tags;
  for (const auto& [tag, keys] : *database.FindKind("unit")) tags.push_back(tag);
  // Capitals come before small letters, a prefix before the longer tag, and the Japanese tag last
  // because its first byte is above ASCII. That order needs bytes compared as unsigned values.
  EXPECT_EQ(tags, (std::vector<std::string>{"B", "a", "ab", "b", scripttest::Cp("太郎")}));
}

TEST_F(ScriptDatabaseTest, RepeatedItemLivesAsLongAsItsLastHolder) {
  std::weak_ptr<ScriptElement> item;
  ScriptBlock copy;
  {
    ScriptDatabase database;
    ASSERT_FALSE(Parse(database, "unit u {\n member = a*3\n skill = x, y\n}\n").message);
    auto* member = dynamic_cast<const ScriptBlock*>(database.FindElement("unit", "u", "member"));
    ASSERT_NE(member, nullptr);
    // A weak pointer watches the item without holding it, so it can tell when the last of the
    // block's holders has let go.
    item = member->items.front();
    auto* skill = dynamic_cast<const ScriptBlock*>(database.FindElement("unit", "u", "skill"));
    // Copying the block copies its shared pointers, so the copy holds x and y itself. The pointers
    // member and skill still belong to the database and must not be used after Clear.
    copy = *skill;
    database.Clear();
    // Clear empties the kinds but keeps them, so FindKind still returns a map here.
    EXPECT_TRUE(database.FindKind("unit")->empty());
    EXPECT_TRUE(item.expired());
  }
  // A copy handed out earlier still reads its items.
  EXPECT_EQ(Show(&copy), "[x:0 | y:0]");
}

TEST_F(ScriptDatabaseTest, StatementsHandedOutOutliveTheirDatabase) {
  // An event's statements (conditions and arguments included) copied out of
  // the database stay whole after the database is gone and its memory has
  // been reused by another one.
  ScriptList statements;
  {
    auto database = std::make_unique<ScriptDatabase>();
    ASSERT_FALSE(Parse(*database,
                       "event e {\n if (turn > 3 && isAlive(taro)) {\n"
                       "  msg(hello world, 7)\n }\n member = a*2\n}\n")
                     .message);
    // An event's statements lie under the key "block".
    auto* block = dynamic_cast<const ScriptBlock*>(database->FindElement("event", "e", "block"));
    ASSERT_NE(block, nullptr);
    // The list is taken by value for its shared pointers; block itself ends with the database at
    // the closing brace.
    statements = block->items;
  }
  // Parsing again gives the memory of the first database a chance to be reused and overwritten, so
  // that statements which still depended on it would show damage below.
  for (int i = 0; i < 3; ++i) {
    ScriptDatabase other;
    ASSERT_FALSE(Parse(other, "event f {\n if (x == 1) {\n  g(y)\n }\n}\n").message);
  }
  // The member line does not count as a statement; the list holds just the if.
  ASSERT_EQ(statements.size(), 1u);
  auto* branch = dynamic_cast<const ScriptIF*>(statements[0].get());
  ASSERT_NE(branch, nullptr);
  // Names come back in lower case, so isAlive is found as isalive.
  EXPECT_EQ(scripttest::Describe(branch->condition.get()), "(('turn' > 3) && isalive('taro'))");
  ASSERT_EQ(branch->then.size(), 1u);
  auto* call = dynamic_cast<const ScriptFunc*>(branch->then[0].get());
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->name, "msg");
  ASSERT_EQ(call->args.size(), 2u);
  // The space inside an argument is dropped, while the comma separates arguments.
  EXPECT_EQ(scripttest::Describe(call->args[0].get()), "'helloworld'");
  EXPECT_EQ(scripttest::Describe(call->args[1].get()), "7");
}

TEST_F(ScriptDatabaseTest, NodesFromTheHeapAndFromTheParseMix) {
  // A definition the parser made takes a value made with new beside its
  // own; both are released with it.
  ScriptDatabase database;
  ASSERT_FALSE(Parse(database, "unit u {\n name = taro\n}\n").message);
  // The iterator is used unchecked because the parse above has just made the definition u.
  ScriptKeyMap& unit = database.EditKind("unit")->find("u")->second;
  EXPECT_TRUE(StoreFirst(unit, "added", std::make_unique<ScriptData>("x", 1)));
  auto block = std::make_unique<ScriptBlock>();
  block->items.push_back(std::make_shared<ScriptData>("y", 2));
  EXPECT_TRUE(StoreFirst(unit, "list", std::move(block)));
  EXPECT_EQ(Show(database.FindElement("unit", "u", "name")), "taro:0");
  EXPECT_EQ(Show(database.FindElement("unit", "u", "added")), "x:1");
  EXPECT_EQ(Show(database.FindElement("unit", "u", "list")), "[y:2]");
  // Releases the parser's nodes and those made with new or make_shared out of the same definition,
  // so each must be freed in the way it was made.
  database.Clear();
  EXPECT_EQ(database.FindDefinition("unit", "u"), nullptr);
}

TEST_F(ScriptDatabaseTest, DeepNestingParsesAndReleasesWithoutRecursion) {
  // 200000 nested blocks, and an «else if» chain as long: both nest one list
  // per level.
  constexpr int kDepth = 200000;
  std::string nested = "event e {\n";
  for (int i = 0; i < kDepth; ++i) nested += "if (a) {\n";
  nested += "f()\n";
  for (int i = 0; i < kDepth; ++i) nested += "}\n";
  // The second event shows that the parser closed every level and went on, instead of stopping
  // quietly inside the nest.
  nested += "}\nevent after {\n}\n";
  std::string chain = "event e {\nif (a) {\n}";
  for (int i = 0; i < kDepth; ++i) chain += " else if (b) {\n}";
  chain += " else {\n}\n}\nevent after {\n}\n";
  for (const std::string* text : {&nested, &chain}) {
    auto database = std::make_unique<ScriptDatabase>();
    ScriptFileReader reader(*database);
    reader.BeginPass(false);
    EXPECT_FALSE(reader.ParseText(*text));
    EXPECT_NE(database->FindDefinition("event", "after"), nullptr);
    // The release is half of the test: a destructor that called itself for each nested list would
    // fail here.
    database.reset();
  }
}

// Gives answers a node could not give by itself, ten times the number or the word in angle
// brackets, so a right result proves that the call went through the runtime. The game reference is
// ignored.
class RecordingRuntime : public ExpresRuntime {
 public:
  std::int32_t GetValue(const ExpresElement& node, GameManager&) override {
    auto* number = dynamic_cast<const ExpresNum*>(&node);
    return number ? number->value * 10 : -1;
  }
  std::string GetString(const ExpresElement& node, GameManager&) override {
    auto* word = dynamic_cast<const ExpresString*>(&node);
    return word ? "<" + word->text + ">" : "";
  }
  bool IsString(const ExpresElement& node) override {
    return dynamic_cast<const ExpresString*>(&node) != nullptr;
  }
};

TEST_F(ScriptDatabaseTest, ExpressionNodesEvaluateThroughTheInstalledRuntime) {
  ExpresNum number(4);
  ExpresString word("w");
  // Never read: without a runtime the node refuses before it looks.
  alignas(16) static unsigned char noGameStorage[16];
  GameManager& noGame = *reinterpret_cast<GameManager*>(noGameStorage);
  // Clears the setting first, so that the refusals below do not depend on what ran before.
  SetExpresRuntime(nullptr);
  EXPECT_THROW(number.GetValue(noGame), std::logic_error);
  EXPECT_THROW(word.IsString(), std::logic_error);

  RecordingRuntime runtime;
  SetExpresRuntime(&runtime);
  EXPECT_EQ(number.GetValue(noGame), 40);
  EXPECT_EQ(word.GetString(noGame), "<w>");
  EXPECT_TRUE(word.IsString());
  EXPECT_FALSE(number.IsString());
  // The runtime is a local object; left installed, it would be a dangling pointer for the next
  // node evaluated.
  SetExpresRuntime(nullptr);
}

}  // namespace
