// Value statements: every form, each from a small script.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/loop/Options.h"
#include "script/ScriptTestSupport.h"
#include "script/tree/ScriptDatabase.h"

namespace {

using scripttest::Cp;
using scripttest::Parse;
using scripttest::Show;

class ValueStatementTest : public scripttest::ScriptTest {};

struct ValueCase {
  const char* head;   // "unit u", "context", ...
  const char* body;   // UTF-8, between the braces
  const char* key;    // the key to look at
  const char* shown;  // Show() of what the key holds (UTF-8)
  const char* error;  // the expected message (UTF-8); "" for none
  bool lenient = false;
};

// A head of one word, such as "context", is its own tag, so it is looked up as kind "context", tag
// "context"; "unit u" gives "u".
std::string TagOf(const std::string& head) {
  auto space = head.find(' ');
  return space == std::string::npos ? head : head.substr(space + 1);
}

std::string KindOf(const std::string& head) {
  // Without a space find gives npos, and substr then returns the whole head.
  return head.substr(0, head.find(' '));
}

// A plain value is stored before its line end is checked, so cases with this message still show
// one: "x = - 5" keeps "-" and then complains about the 5.
const char* const kNotOnItsLine =
    "データ文が改行で区切られていません\nデータ名が演算子を含んでる可能性があります";

// The same text is read differently depending on its key and kind. A plain "age = 20" fills both
// text and number, the counted "brave = 5" only the number, and the counted list "consti = 5"
// takes 5 as a name with no count. A lone "@" gives an empty value or list, but beside other items
// of a value list it is kept as an item. List statements that fail leave no key behind, whereas
// single values may already be stored.
TEST_F(ValueStatementTest, StoresEachFormAsTheKeyDecides) {
  const std::vector<ValueCase> cases = {
      // Plain values: one token that ends its line.
      {"unit u", "name = taro\nage = 20", "name", "taro:0", ""},
      {"unit u", "name = taro\nage = 20", "age", "20:20", ""},
      {"unit u", "name = 太郎", "name", "太郎:0", ""},
      {"unit u", "name = @", "name", ":0", ""},
      {"unit u", "x = -5", "x", "-5:-5", ""},
      {"unit u", "x = -2147483640", "x", "-2147483640:0", ""},
      {"unit u", "x = 5\nx = 7", "x", "5:5", ""},
      {"unit u", "x = - 5", "x", "-:0", kNotOnItsLine},
      {"unit u", "name = taro;", "name", "taro:0", kNotOnItsLine},
      {"unit u", "name = a-b", "name", "a:0", kNotOnItsLine},
      {"unit u", "name = taro // note", "name", "taro:0", kNotOnItsLine},
      {"unit u", "name = taro; more words\nage = 3", "name", "taro:0", "", true},
      {"unit u", "name = taro; more words\nage = 3", "age", "3:3", "", true},
      // Counted values.
      {"unit u", "brave = 5", "brave", ":5", ""},
      {"unit u", "fkey = sword", "fkey", "sword:0", ""},
      {"unit u", "fkey = sword*3", "fkey", "sword:3", ""},
      {"unit u", "fkey = @*2", "fkey", ":2", ""},
      {"unit u", "fkey = @", "fkey", ":0", ""},
      {"unit u", "fkey = 3*2", "fkey", "<none>", "数値の次にデータは指定できません"},
      {"unit u", "fkey = a*x", "fkey", "<none>", "データ文で数量を示す部分が数値ではありません"},
      {"unit u", "fkey = a b", "fkey", "a:0", "データ文が改行で区切られてません"},
      {"unit u", "fkey sword", "fkey", "<none>", "データ文で = を書き忘れてます"},
      // Texts.
      {"unit u", "text = Hello world;", "text", "Hello world:0", ""},
      {"unit u", "text = 第一行\n  第二行;", "text", "第一行第二行:0", ""},
      {"unit u", "text = ;", "text", ":0", ""},
      {"unit u", "text = a   b\t c ;", "text", "a b c:0", ""},
      {"unit u", "text = a,b=c;d = 1", "text", "a,b=c:0", ""},
      {"unit u", "text = a,b=c;d = 1", "d", "1:1", ""},
      {"unit u", "text = never ended", "text", "<none>", "データ文が不正です"},
      // Value lists.
      {"unit u", "skill = fire,ice", "skill", "[fire:0 | ice:0]", ""},
      {"unit u", "skill = fire , ice", "skill", "[fire:0 | ice:0]", ""},
      {"unit u", "skill = fire,\n  ice", "skill", "[fire:0 | ice:0]", ""},
      {"unit u", "skill =\n  fire", "skill", "[fire:0]", ""},
      {"unit u", "skill = 1, x", "skill", "[1:1 | x:0]", ""},
      {"unit u", "skill = @", "skill", "[]", ""},
      {"unit u", "skill = @, fire", "skill", "[@:0 | fire:0]", ""},
      {"unit u", "skill@scen1 = fire", "skill@scen1", "[fire:0]", ""},
      {"unit u", "skill = fire ice", "skill", "<none>", "データ文の区切りが不正です"},
      // Repeated lists.
      {"unit u", "member = soldier*3, captain", "member",
       "[soldier:0 | soldier:0 | soldier:0 | captain:0]", ""},
      {"unit u", "member = a*0, b", "member", "[b:0]", ""},
      {"unit u", "member = a*-2, b", "member", "[b:0]", ""},
      {"unit u", "member = 5*2", "member", "[5:5 | 5:5]", ""},
      {"unit u", "member = @", "member", "[]", ""},
      {"unit u", "member = a*x", "member", "<none>",
       "データ文で数量を示す部分が数値ではありません"},
      {"unit u", "member = a b", "member", "<none>", "データ文の区切りが不正です"},
      {"unit u", "member = a*2 b", "member", "<none>", "データ文の区切りが不正です"},
      // Name sets.
      {"unit u", "friend = b, a, b", "friend", "{a, b}", ""},
      {"unit u", "friend = @", "friend", "{}", ""},
      {"unit u", "friend = a b", "friend", "<none>", "データ文の区切りが不正です"},
      // Counted lists.
      {"unit u", "consti = hp*10, mp", "consti", "[hp:10 | mp:0]", ""},
      {"unit u", "consti = 5", "consti", "[5:0]", ""},
      {"unit u", "consti = @", "consti", "[]", ""},
      {"unit u", "consti = hp*x", "consti", "<none>",
       "データ文で数量を示す部分が数値ではありません"},
      {"unit u", "consti = hp*2 mp", "consti", "<none>", "データ文の区切りが不正です"},
      // Terminated lists.
      {"power p", "power = a,\n  b ;", "power", "[a:0 | b:0]", ""},
      {"power p", "spot = x,y;", "spot", "[x:0 | y:0]", ""},
      {"power p", "power = ;", "power", "[]", ""},
      {"power p", "power = @;", "power", "[]", ""},
      {"power p", "roam = a b;", "roam", "<none>", "データ文の区切りが不正です"},
      {"power p", "roam = a b c;", "roam", "[a:0]", "", true},
      {"power p", "roam = a,\n  b", "roam", "<none>", "データ文の区切りが不正です"},
      // Kinds that fix the form of every statement.
      {"context", "max_unit = 10", "max_unit", "[10:10]", ""},
      {"context", "pair = a*2, b", "pair", "[a:0 | a:0 | b:0]", ""},
      {"context", "name = x;", "name", "<none>", "データ文の区切りが不正です"},
      {"context", "max_unit", "max_unit", "<none>", "データ文で = を書き忘れてます"},
      {"workspace", "list = a, b", "list", "[a:0 | b:0]", ""},
      {"detail", "note = 説明 文;", "note", "説明 文:0", ""},
      {"attribute", "poi = 猛毒*1", "poi", "猛毒:1", ""},
      {"attribute", "skill = 3", "skill", ":3", ""},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.head) + " { " + c.body + " }");
    // The option is global, so every case sets it, and a lenient case cannot affect the ones after
    // it.
    OldMode = c.lenient;
    // A new database each time matters because the first value of a key wins: leftovers from an
    // earlier case would hide the value under test.
    ScriptDatabase database;
    // The line feed before the closing brace ends the last statement's line; without it a plain
    // value would be reported as not ending there.
    auto outcome = Parse(database, std::string(c.head) + " {\n" + c.body + "\n}\n");
    EXPECT_EQ(outcome.message.value_or(""), Cp(c.error));
    EXPECT_EQ(Show(database.FindElement(KindOf(c.head), TagOf(c.head), c.key)), Cp(c.shown));
  }
}

// Conditions play no part here: while parsing, a value inside if, while or battle is stored under
// the event itself, however deep it stands. The closing brace of an inner block must not end the
// definition, or skill and y would be lost.
TEST_F(ValueStatementTest, ValuesInsideStatementBlocksGoToTheDefinition) {
  ScriptDatabase database;
  auto outcome = Parse(database,
                       "event e {\n"
                       "  if (a) {\n"
                       "    while (b) {\n"
                       "      x = 1\n"
                       "    }\n"
                       "    skill = fire\n"
                       "  }\n"
                       "  battle {\n"
                       "    y = 2\n"
                       "  }\n"
                       "}\n");
  ASSERT_FALSE(outcome.message) << *outcome.message;
  EXPECT_EQ(Show(database.FindElement("event", "e", "x")), "1:1");
  EXPECT_EQ(Show(database.FindElement("event", "e", "y")), "2:2");
  EXPECT_EQ(Show(database.FindElement("event", "e", "skill")), "[fire:0]");
}

TEST_F(ValueStatementTest, RepeatedItemIsOneSharedElement) {
  ScriptDatabase database;
  ASSERT_FALSE(Parse(database, "unit u {\n member = a*3, b\n}\n").message);
  // A missing key gives a null pointer and an element of another type makes the cast fail, so the
  // check below covers both.
  auto* block = dynamic_cast<const ScriptBlock*>(database.FindElement("unit", "u", "member"));
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->items.size(), 4u);
  // Compares the pointers, not the contents: "a*3" puts one element into the list three times, so
  // a change made through one place shows in all three.
  EXPECT_EQ(block->items[0], block->items[1]);
  EXPECT_EQ(block->items[1], block->items[2]);
  EXPECT_NE(block->items[2], block->items[3]);
  // The block alone holds the shared element (three times) and nothing else.
  EXPECT_EQ(block->items[0].use_count(), 3);
}

TEST_F(ValueStatementTest, HugeRepeatCountsAreRefused) {
  ScriptDatabase database;
  // 2000000000 still fits a 32-bit integer, so it is read as a proper number, and it is the size
  // of the list that is refused.
  auto outcome = Parse(database, "unit u {\n member = a*2000000000\n}\n");
  EXPECT_EQ(outcome.message.value_or(""), Cp("データ文の数量が大きすぎます"));
  // Nothing of the refused list is stored, not even a shortened one.
  EXPECT_EQ(database.FindElement("unit", "u", "member"), nullptr);
}

}  // namespace
