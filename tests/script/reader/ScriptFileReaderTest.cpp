// The structure and statement parser: structures, commands, statement
// blocks, comments, duplicates, passes, and every error message with its
// line.

#include "script/reader/ScriptFileReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/loop/Options.h"
#include "script/ScriptTestSupport.h"

namespace {

using scripttest::Cp;
using scripttest::Describe;
using scripttest::Parse;
using scripttest::Show;

class ScriptFileReaderTest : public scripttest::ScriptTest {};

// Fetches the commands and control statements of a definition, which the database keeps under the
// key "block". The result refers into the database, so the database must outlive it. A missing
// definition and an empty block both give an empty list; tests that care about the difference must
// look up the definition as well.
const ScriptList& Block(const ScriptDatabase& database, const char* kind, const char* tag) {
  // Static because a reference is returned: a local list would be gone before the caller read it.
  static const ScriptList none;
  auto* block = dynamic_cast<const ScriptBlock*>(database.FindElement(kind, tag, "block"));
  return block ? block->items : none;
}

// A statement list as text: «f(args)», «if[cond]{then}else{else}»,
// «rif[...]», «elif[...]» for the if of an «else if», «while[cond]{...}»,
// «battle{...}».
std::string ShowList(const ScriptList& list) {
  // A space goes before every statement but the first, and an empty list gives an empty string, so
  // an empty body prints as {}.
  std::string text;
  for (const auto& statement : list) {
    if (!text.empty()) text += " ";
    if (auto* call = dynamic_cast<const ScriptFunc*>(statement.get())) {
      text += call->name + "(";
      for (std::size_t i = 0; i < call->args.size(); ++i) {
        // The parentheses keep the conditional to the separator alone; without them the call to
        // Describe would belong to its second branch, and arguments after the first would print as
        // bare commas.
        text += (i ? ", " : "") + Describe(call->args[i].get());
      }
      text += ")";
    } else if (auto* branch = dynamic_cast<const ScriptIF*>(statement.get())) {
      // An else-if is a statement inside the outer else_ list, so a chain prints nested: if (a) {}
      // else if (b) { f2() } gives if['a']{}else{elif['b']{f2()}}. The elseIf flag is all that
      // tells it from an if written inside an else block.
      text += (branch->repeat   ? "rif["
               : branch->elseIf ? "elif["
                                : "if[") +
              Describe(branch->condition.get()) + "]{" + ShowList(branch->then) + "}";
      // An else with an empty body prints like no else at all, so this text cannot tell the two
      // apart.
      if (!branch->else_.empty()) text += "else{" + ShowList(branch->else_) + "}";
    } else if (auto* loop = dynamic_cast<const ScriptWhile*>(statement.get())) {
      text += "while[" + Describe(loop->condition.get()) + "]{" + ShowList(loop->body) + "}";
    } else if (auto* battle = dynamic_cast<const ScriptBattle*>(statement.get())) {
      text += "battle{" + ShowList(battle->statements) + "}";
    } else {
      text += "?";
    }
  }
  return text;
}

// One script that must fail. The line is the reader's count when it gives up, which may lie below
// the start of the faulty construct. The lenient flag comes last with a default, so that only rows
// needing OldMode have to name it.
struct ErrorCase {
  const char* script;  // UTF-8
  const char* message;
  std::int32_t line;
  bool lenient = false;
};

TEST_F(ScriptFileReaderTest, ReportsEachErrorWithItsLine) {
  const std::vector<ErrorCase> cases = {
      {"units a {\n}", "構造体の種類名が不正です", 1},
      {"unit a {\n}\n}", "構造体の種類名が不正です", 3},
      {"\nunit@x a {\n}", "構造体の種類名が不正です", 2},
      {"detail x {\n}",
       "detail構造体（タグ不要）の書き始めが不正です。\n{ の書き忘れかもしれません", 1},
      {"workspace\nx", "detail構造体（タグ不要）の書き始めが不正です。\n{ の書き忘れかもしれません",
       2},
      {"context x {\n}",
       "ユニーク構造体（タグ不要）の書き始めが不正です。\n{ の書き忘れかもしれません", 1},
      {"sound = 1", "ユニーク構造体（タグ不要）の書き始めが不正です。\n{ の書き忘れかもしれません",
       1},
      {"attribute x\ny",
       "ユニーク構造体（タグ不要）の書き始めが不正です。\n{ の書き忘れかもしれません", 2, true},
      {"unit a {\n}\n\nunit a {\n}", "構造体のタグ名が重複しています", 4},
      {"world a {\n}\nevent a {\n}", "構造体のタグ名が重複しています", 3},
      {"context {\n}\ncontext {\n}", "構造体のタグ名が重複しています", 3},
      {"unit a b {\n}", "構造体の書き始めが不正です", 1},
      {"unit a\n;", "構造体の書き始めが不正です", 2},
      {"unit a : b c {\n}", "構造体の書き始めが不正です。{ の書き忘れかもしれません", 1},
      {"unit a : {\n x = 1\n}", "構造体の書き始めが不正です。{ の書き忘れかもしれません", 2},
      {"unit a {\n x y\n}", "データ文が不正です。又は関数の書き方が不正です", 2},
      {"event e {\n msg(a);\n next()\n}", "データ文が不正です。又は関数の書き方が不正です", 3},
      {"event e {\n while (a) {\n }\n else {\n }\n}",
       "データ文が不正です。又は関数の書き方が不正です", 4},
      // The look-ahead for "else" takes a comment for a statement.
      {"event e {\n if (a) {\n }\n // note\n else {\n }\n}",
       "データ文が不正です。又は関数の書き方が不正です", 5},
      {"sound {\n se(a)\n}", "データ文が不正です。又は関数の書き方が不正です", 2},
      {"sound {\n if (a) {\n }\n}", "データ文が不正です。又は関数の書き方が不正です", 2},
      {"sound {\n battle {\n }\n}", "データ文が不正です。又は関数の書き方が不正です", 2},
      {"event e {\n msg(3 4)\n}", "関数の引数が不正です", 2},
      {"event e {\n msg(a,\n b", "関数の引数が不正です", 3},
      {"event e {\n msg(,a)\n}", "関数の引数が空文になってます", 2},
      {"event e {\n msg(a,,b)\n}", "関数の引数が空文になってます", 2},
      {"event e {\n if (1) {\n }\n}", "if文の条件式が不正です", 2},
      {"event e {\n if a {\n }\n}", "if文の条件式が不正です", 2},
      {"event e {\n rif (a b) {\n }\n}", "if文の条件式が不正です", 2},
      {"event e {\n if (a) {\n } else if (1) {\n }\n}", "if文の条件式が不正です", 3},
      {"event e {\n if (a)\n x = 1\n}", "if文の始めで { を書き忘れてます", 3},
      {"event e {\n while () {\n }\n}", "while文の条件式が不正です", 2},
      {"event e {\n while (a) go()\n}", "while文の始めで { を書き忘れてます", 2},
      {"event e {\n battle (a) {\n }\n}", "battle文の始めで { を書き忘れてます", 2},
      {"event e {\n if (a) {\n } else rif (b) {\n }\n}", "else文の次が不正です", 3},
      {"event e {\n if (a) {\n } else x\n}", "else文の次が不正です", 3},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.script);
    OldMode = c.lenient;
    ScriptDatabase database;
    auto outcome = Parse(database, c.script);
    // The fallback text makes a script that parses without error fail the comparison visibly.
    EXPECT_EQ(outcome.message.value_or("<none>"), Cp(c.message));
    EXPECT_EQ(outcome.line, c.line);
  }
}

// A head may spread over several lines, and the word after the colon is stored as the element
// "super". The kinds world and fight are filed under event, which is why the lookups below ask for
// event and why no kind named world exists afterwards.
TEST_F(ScriptFileReaderTest, ReadsStructureHeads) {
  ScriptDatabase database;
  auto outcome = Parse(database,
                       "unit taro : base {\n}\n"
                       "unit jiro : { {\n}\n"
                       "world opening {\n}\n"
                       "fight clash {\n}\n"
                       "context {\n}\n"
                       "unit\n  saburo\n  {\n}\n");
  ASSERT_FALSE(outcome.message) << *outcome.message;
  EXPECT_EQ(Show(database.FindElement("unit", "taro", "super")), "base:0");
  // Whatever follows the colon is taken as the name, even a brace; the second brace then opens the
  // structure.
  EXPECT_EQ(Show(database.FindElement("unit", "jiro", "super")), "{:0");
  EXPECT_NE(database.FindDefinition("event", "opening"), nullptr);
  EXPECT_NE(database.FindDefinition("event", "clash"), nullptr);
  EXPECT_NE(database.FindDefinition("unit", "saburo"), nullptr);
  // Every tagged definition has its statement block; unique ones do not.
  EXPECT_NE(dynamic_cast<const ScriptBlock*>(database.FindElement("unit", "taro", "block")),
            nullptr);
  // A structure without a tag is stored with its kind as its tag, hence context twice. An empty
  // one holds no elements, not even a block.
  ASSERT_NE(database.FindDefinition("context", "context"), nullptr);
  EXPECT_TRUE(database.FindDefinition("context", "context")->empty());
  EXPECT_EQ(database.FindKind("world"), nullptr);
}

// Blanks and line breaks inside an argument vanish and the pieces are joined, so "Hello world"
// becomes 'Helloworld'. Command names are lowered, and a comma before the closing parenthesis adds
// no argument, though an empty argument elsewhere is an error. Here @ stays '@', while an operand
// @ in a condition becomes an empty word.
TEST_F(ScriptFileReaderTest, ReadsCommands) {
  ScriptDatabase database;
  auto outcome = Parse(database,
                       "event e {\n"
                       "  msg(Hello world)\n"
                       "  msg(a, 3) MSG(b)\n"
                       "  msg() msg(a,)\n"
                       "  talk(x y, -2, @, 太郎)\n"
                       "  msg(line\n  break)\n"
                       "}\n");
  ASSERT_FALSE(outcome.message) << *outcome.message;
  EXPECT_EQ(ShowList(Block(database, "event", "e")),
            Cp("msg('Helloworld') msg('a', 3) msg('b') msg() msg('a') "
               "talk('xy', -2, '@', '太郎') msg('linebreak')"));
}

// Most of the risk is in what a closing brace ends. In the chain of a, b and c, the brace after
// f3() closes the c branch together with the else lists around it, so f4() must land beside the
// outermost if and not inside one of them.
TEST_F(ScriptFileReaderTest, BuildsStatementBlocks) {
  struct BlockCase {
    const char* body;
    const char* shown;
  };
  const std::vector<BlockCase> cases = {
      {"if (a) {\n f1()\n} else if (b) {\n f2()\n} else {\n f3()\n}\nf4()",
       "if['a']{f1()}else{elif['b']{f2()}else{f3()}} f4()"},
      {"if (a) {\n} else if (b) {\n f2()\n}\nf4()", "if['a']{}else{elif['b']{f2()}} f4()"},
      {"if (a) {\n} else if (b) {\n} else if (c) {\n f3()\n}\nf4()",
       "if['a']{}else{elif['b']{}else{elif['c']{f3()}}} f4()"},
      // The same tree written nested: an if of its own inside the else.
      {"if (a) {\n} else {\n if (b) {\n f2()\n }\n}\nf4()", "if['a']{}else{if['b']{f2()}} f4()"},
      {"if (a) { f1() }\nf2()", "if['a']{f1()} f2()"},
      {"rif (a == 1) {\n f()\n}", "rif[('a' == 1)]{f()}"},
      {"if (a) {\n if (b) {\n f1()\n } else {\n f2()\n }\n} else {\n f3()\n}",
       "if['a']{if['b']{f1()}else{f2()}}else{f3()}"},
      {"while (x < 3) {\n battle {\n if (y) {\n go()\n }\n }\n}\nend()",
       "while[('x' < 3)]{battle{if['y']{go()}}} end()"},
      {"if (a) {\n}\n\nelse\n{\n f()\n}", "if['a']{}else{f()}"},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.body);
    ScriptDatabase database;
    auto outcome = Parse(database, std::string("event e {\n") + c.body + "\n}\nevent next {\n}\n");
    ASSERT_FALSE(outcome.message) << *outcome.message;
    EXPECT_EQ(ShowList(Block(database, "event", "e")), c.shown);
    // The structure ended where it should: the next one is defined.
    EXPECT_NE(database.FindDefinition("event", "next"), nullptr);
  }
}

TEST_F(ScriptFileReaderTest, CommentsOnlyWhereAStatementBegins) {
  ScriptDatabase database;
  auto outcome = Parse(database,
                       "// unit hidden {\n"
                       "/* unit hidden2 {\n"
                       "}  end*/ unit a {\n"
                       "  /+ x = 1\n"
                       "  y = //\n"
                       "  f(/*, //)\n"
                       "}\n");
  ASSERT_FALSE(outcome.message) << *outcome.message;
  EXPECT_EQ(database.FindDefinition("unit", "hidden"), nullptr);
  EXPECT_EQ(database.FindDefinition("unit", "hidden2"), nullptr);
  // Outside SwitchMode a line beginning with /+ is skipped like a comment, so x is never defined.
  EXPECT_EQ(Show(database.FindElement("unit", "a", "x")), "<none>");
  EXPECT_EQ(Show(database.FindElement("unit", "a", "y")), "//:0");
  EXPECT_EQ(ShowList(Block(database, "unit", "a")), "f('/*', '//')");
}

// With SwitchMode on, /+ introduces a normal statement, with or without a blank before the key.
TEST_F(ScriptFileReaderTest, SwitchModeReadsSlashPlusLines) {
  SwitchMode = true;
  ScriptDatabase database;
  auto outcome = Parse(database, "unit a {\n/+ x = 1\n/+y = 2\n}\n");
  ASSERT_FALSE(outcome.message) << *outcome.message;
  // Show prints the text and then the number: a numeric value carries its own number, a word such
  // as base carries 0.
  EXPECT_EQ(Show(database.FindElement("unit", "a", "x")), "1:1");
  EXPECT_EQ(Show(database.FindElement("unit", "a", "y")), "2:2");
}

TEST_F(ScriptFileReaderTest, UnclosedBlockCommentEndsTheFileQuietly) {
  ScriptDatabase database;
  auto outcome = Parse(database, "unit a {\n}\n/* unit b {\n}\n");
  // Running out of text inside the comment is no error; the rest of the file is simply not read as
  // script.
  EXPECT_FALSE(outcome.message);
  EXPECT_EQ(database.FindDefinition("unit", "b"), nullptr);
}

// How a word is read depends on the structure it stands in and, for cutin, on the token after it:
// a parenthesis makes a command, an equals sign a list.
TEST_F(ScriptFileReaderTest, ReservedWordsKeepTheirForm) {
  ScriptDatabase database;
  // «skill(...)» is no command: "skill" is a value-list key.
  auto outcome = Parse(database, "event e {\n skill(a)\n}\n");
  EXPECT_EQ(outcome.message.value_or(""), Cp("データ文で = を書き忘れてます"));
  // In the kinds that fix the form, "if" is only a key.
  ScriptDatabase context;
  ASSERT_FALSE(Parse(context, "context {\n if = a, b\n}\n").message);
  EXPECT_EQ(Show(context.FindElement("context", "context", "if")), "[a:0 | b:0]");
  // "cutin" is both a skill's list and the cut-in command: the call is the
  // command, the list stays a list.
  ScriptDatabase both;
  auto read = Parse(both,
                    "event e {\n cutin(lisette, 8, 1)\n cutin(x)\n}\n"
                    "skill s {\n cutin = type*1, stop\n}\n");
  ASSERT_FALSE(read.message) << *read.message;
  EXPECT_EQ(ShowList(Block(both, "event", "e")), "cutin('lisette', 8, 1) cutin('x')");
  // The star gives the item a number here, so type*1 is a single item numbered 1; in a list such
  // as merce it makes copies instead.
  EXPECT_EQ(Show(both.FindElement("skill", "s", "cutin")), "[type:1 | stop:0]");
}

// Running out of text drops any open structure and if without an error, and the next text starts
// again at the top level. If unit a were still open, the head of unit b would be read as a
// statement of it; the last check confirms that y did not end up in a.
TEST_F(ScriptFileReaderTest, StructureLeftOpenEndsWithItsFile) {
  ScriptDatabase database;
  ScriptFileReader reader(database);
  reader.BeginPass(false);
  EXPECT_FALSE(reader.ParseText("unit a {\n x = 1\n if (b) {\n"));
  EXPECT_FALSE(reader.ParseText("unit b {\n y = 2\n}\n"));
  EXPECT_EQ(Show(database.FindElement("unit", "a", "x")), "1:1");
  EXPECT_EQ(Show(database.FindElement("unit", "b", "y")), "2:2");
  EXPECT_EQ(database.FindElement("unit", "a", "y"), nullptr);
}

// A repeated head is an error within a pass, even from another file, but continues the definition
// in a later pass. BeginPass draws that line, so files belonging together must be read without
// calling it in between.
TEST_F(ScriptFileReaderTest, DuplicatesWithinAPassAndAcrossPasses) {
  ScriptDatabase database;
  ScriptFileReader reader(database);
  reader.BeginPass(false);
  ASSERT_FALSE(reader.ParseText("unit a {\n x = 1\n f()\n}\ncontext {\n c = 1\n}\n"));
  // Another file of the same pass.
  EXPECT_EQ(reader.ParseText("unit a {\n}\n").value_or(""), Cp("構造体のタグ名が重複しています"));
  // The two refused texts leave the earlier definitions in place; x, f() and c are still found at
  // the end of the test.
  EXPECT_EQ(reader.ParseText("context {\n}\n").value_or(""), Cp("構造体のタグ名が重複しています"));
  // «detail» and «workspace» merge in every case.
  ASSERT_FALSE(reader.ParseText("detail {\n a = x;\n}\ndetail {\n a = y;\n b = z;\n}\n"));
  // The first value wins: the second detail offers y for a, but a keeps x, while the new key b is
  // added.
  EXPECT_EQ(Show(database.FindElement("detail", "detail", "a")), "x:0");
  EXPECT_EQ(Show(database.FindElement("detail", "detail", "b")), "z:0");

  // A new pass: the same heads continue the definitions; keys keep their
  // first values, new keys are added, statements are dropped.
  reader.BeginPass(false);
  ASSERT_FALSE(
      reader.ParseText("unit a {\n x = 2\n y = 3\n g()\n}\ncontext {\n c = 2\n d = 4\n}\n"));
  EXPECT_EQ(Show(database.FindElement("unit", "a", "x")), "1:1");
  EXPECT_EQ(Show(database.FindElement("unit", "a", "y")), "3:3");
  EXPECT_EQ(ShowList(Block(database, "unit", "a")), "f()");
  // Values in a context are kept as a list even when there is one, hence the brackets that the
  // same value in a unit does not have.
  EXPECT_EQ(Show(database.FindElement("context", "context", "c")), "[1:1]");
  EXPECT_EQ(Show(database.FindElement("context", "context", "d")), "[4:4]");
}

// OldMode lets a repeated head continue its definition within one pass, by the rule that otherwise
// holds between passes: first values stay, new keys are added, later statements are dropped. It
// also passes over the stray word after context.
TEST_F(ScriptFileReaderTest, LenientModeMergesDuplicates) {
  OldMode = true;
  ScriptDatabase database;
  auto outcome = Parse(database,
                       "unit a {\n x = 1\n f()\n}\n"
                       "unit a : b {\n x = 2\n y = 3\n g()\n}\n"
                       "context {\n c = 1\n}\ncontext junk {\n c = 2\n d = 3\n}\n");
  ASSERT_FALSE(outcome.message) << *outcome.message;
  EXPECT_EQ(Show(database.FindElement("unit", "a", "x")), "1:1");
  EXPECT_EQ(Show(database.FindElement("unit", "a", "y")), "3:3");
  // The first head named no base, so the second may still supply one.
  EXPECT_EQ(Show(database.FindElement("unit", "a", "super")), "b:0");
  EXPECT_EQ(ShowList(Block(database, "unit", "a")), "f()");
  EXPECT_EQ(Show(database.FindElement("context", "context", "c")), "[1:1]");
  EXPECT_EQ(Show(database.FindElement("context", "context", "d")), "[3:3]");
}

TEST_F(ScriptFileReaderTest, BasePassKeepsTheScenariosOwnDefinitions) {
  ScriptDatabase database;
  ScriptFileReader reader(database);
  reader.BeginPass(false);
  ASSERT_FALSE(reader.ParseText(
      "unit a {\n x = 1\n}\nscenario mine {\n name = m\n}\ncontext {\n c = 1\n}\n"));
  // True marks the default folder's pass. It has to come after the scenario's own, because it
  // gives way to whatever is already defined: tagged structures are skipped whole, unique ones
  // only fill in missing keys. A skipped head still counts as seen, so the second unit a in this
  // pass is a duplicate although the first was not stored.
  reader.BeginPass(true);
  ASSERT_FALSE(reader.ParseText(
      "unit a {\n x = 2\n y = 2\n f()\n}\nunit b {\n x = 3\n}\n"
      "scenario mine {\n more = 1\n}\nscenario added {\n enable = on\n name = d\n}\n"
      "context {\n c = 2\n d = 2\n}\n"));
  // The scenario's unit stays exactly as it was.
  EXPECT_EQ(Show(database.FindElement("unit", "a", "x")), "1:1");
  EXPECT_EQ(database.FindElement("unit", "a", "y"), nullptr);
  EXPECT_EQ(ShowList(Block(database, "unit", "a")), "");
  EXPECT_EQ(Show(database.FindElement("unit", "b", "x")), "3:3");
  // Scenarios the default folder adds are switched off; the scenario's own
  // stays untouched.
  EXPECT_EQ(Show(database.FindElement("scenario", "added", "enable")), "off:0");
  EXPECT_EQ(Show(database.FindElement("scenario", "added", "name")), "d:0");
  EXPECT_EQ(database.FindElement("scenario", "mine", "enable"), nullptr);
  EXPECT_EQ(database.FindElement("scenario", "mine", "more"), nullptr);
  // Unique structures merge key by key.
  EXPECT_EQ(Show(database.FindElement("context", "context", "c")), "[1:1]");
  EXPECT_EQ(Show(database.FindElement("context", "context", "d")), "[2:2]");
  // Twice in the default folder is still a duplicate.
  EXPECT_EQ(reader.ParseText("unit a {\n}\n").value_or(""), Cp("構造体のタグ名が重複しています"));
}

TEST_F(ScriptFileReaderTest, DebugWordsRecordFilesAndReparseReplaces) {
  DebugMode = true;
  // A file is recorded when it defines a structure of a listed kind. The file with world w counts
  // because world is stored as event; power is not listed, so its file is left out.
  DebugWords = {"unit", "event"};
  ScriptDatabase database;
  ScriptFileReader reader(database);
  reader.BeginPass(false);
  ASSERT_FALSE(reader.ParseText("unit a {\n x = 1\n f()\n}\n", "s/u.dat"));
  ASSERT_FALSE(reader.ParseText("power p {\n}\n", "s/p.dat"));
  ASSERT_FALSE(reader.ParseText("world w {\n}\n", "s/w.dat"));
  EXPECT_EQ(database.ReparseFiles(), (std::set<std::string>{"s/u.dat", "s/w.dat"}));

  ScriptFileReader again(database);
  // In reparse mode a repeated head replaces the definition instead of continuing it: x and f()
  // disappear, and only y and g() remain. An ordinary new pass would have kept x and f() and
  // dropped g().
  again.SetReparseMode(true);
  again.BeginPass(false);
  ASSERT_FALSE(again.ParseText("unit a {\n y = 2\n g()\n}\ncontext {\n}\n", "s/u.dat"));
  EXPECT_EQ(database.FindElement("unit", "a", "x"), nullptr);
  EXPECT_EQ(Show(database.FindElement("unit", "a", "y")), "2:2");
  EXPECT_EQ(ShowList(Block(database, "unit", "a")), "g()");
}

}  // namespace
