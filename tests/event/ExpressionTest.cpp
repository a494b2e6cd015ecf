// Expression rules: arithmetic, the order in which operands are read, the
// text comparison, short circuits, and the faults of division.

#include <climits>
#include <memory>

#include <gtest/gtest.h>

#include "EventFixture.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/expr/ExpresHelpers.h"
#include "script/tree/ExpresElement.h"

namespace eventtest {
namespace {

using Node = std::unique_ptr<ExpresElement>;

Node Num(std::int32_t value) {
  return std::make_unique<ExpresNum>(value);
}
Node Word(const std::string& text) {
  return std::make_unique<ExpresString>(text);
}
// Takes ownership of both operands, so a tree can be evaluated repeatedly but its parts cannot be
// shared with another.
Node Bin(const std::string& op, Node left, Node right) {
  return std::make_unique<ExpresBin>(op, std::move(left), std::move(right));
}
Node Call(const std::string& name) {
  return std::make_unique<ExpresFunc>(name);
}

// Logs which battle query a condition function read.
class OrderBattle : public BattleQueries {
 public:
  std::int32_t FrameCount() const override {
    log->push_back("time");
    return 1;
  }
  std::int32_t RemainingTime() const override {
    log->push_back("limit");
    return 2;
  }
  // Must be set before an expression reads a query, since both overrides write through it
  // unchecked.
  std::vector<std::string>* log = nullptr;
};

class ExpressionTest : public EventTest {
 protected:
  std::int32_t Value(const Node& node) { return runner.Evaluator().Value(*node); }
};

struct ArithmeticCase {
  const char* op;
  std::int32_t left;
  std::int32_t right;
  std::int32_t result;
};

TEST_F(ExpressionTest, ArithmeticAsTheScriptsExpectIt) {
  const ArithmeticCase cases[] = {{"%", 10, 25, 3},
                                  {"%", 3, 50, 2},
                                  {"%", -7, 10, 0},
                                  {"/", 7, 2, 3},
                                  {"/", -7, 2, -3},
                                  {"+", INT_MAX, 1, INT_MIN},
                                  {"-", INT_MIN, 1, INT_MAX},
                                  {"*", 65536, 65536, 0},
                                  {"<=", 2, 2, 1},
                                  {"<", 2, 2, 0},
                                  {">=", 1, 2, 0},
                                  {">", 3, 2, 1},
                                  {"==", 4, 4, 1},
                                  {"!=", 4, 4, 0},
                                  {"&&", 2, 3, 1},
                                  {"||", 0, 0, 0},
                                  {"??", 1, 1, 0}};
  for (const ArithmeticCase& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.left) + " " + std::to_string(c.right));
    EXPECT_EQ(Value(Bin(c.op, Num(c.left), Num(c.right))), c.result);
  }
}

TEST_F(ExpressionTest, DivisionWithoutAResultRaisesAScriptError) {
  // Neither pair has a 32-bit quotient: the first divides by zero, and INT_MIN / -1 would be
  // 2147483648, one more than INT_MAX.
  for (auto [left, right] : {std::pair{5, 0}, std::pair{INT_MIN, -1}}) {
    try {
      Value(Bin("/", Num(left), Num(right)));
      ADD_FAILURE() << "no error for " << left << " / " << right;
    } catch (const GameException& e) {
      EXPECT_EQ(std::string(e.what()), "/" + ScriptErrorText::Function());
    }
  }
}

TEST_F(ExpressionTest, LessThanReadsItsRightOperandFirstAndTheOthersTheirLeft) {
  std::vector<std::string> log;
  OrderBattle battle;
  battle.log = &log;
  // The runner is handed the address of a local object, so the pointer is reset at the end of the
  // test, before that object goes out of scope.
  runner.SetBattleQueries(&battle);
  Value(Bin("<", Call("gettime"), Call("getlimit")));
  Value(Bin("<=", Call("gettime"), Call("getlimit")));
  Value(Bin(">", Call("gettime"), Call("getlimit")));
  Value(Bin("+", Call("gettime"), Call("getlimit")));
  // Read the log in pairs, one per expression: "<" and "<=" read getlimit, their right operand,
  // first, while ">" and "+" read gettime first.
  EXPECT_EQ(log, (std::vector<std::string>{"limit", "time", "limit", "time", "time", "limit",
                                           "time", "limit"}));
  log.clear();
  // The left operand settles both results. Evaluating gettime would add an entry to the cleared
  // log, so an empty log proves it was skipped.
  EXPECT_EQ(Value(Bin("&&", Num(0), Call("gettime"))), 0);
  EXPECT_EQ(Value(Bin("||", Num(1), Call("gettime"))), 1);
  EXPECT_TRUE(log.empty());
  runner.SetBattleQueries(nullptr);
}

struct TextCase {
  const char* name;
  // Operands are built by functions because a node can only be moved, and each case needs a new
  // pair for "==" and another for "!=".
  Node (*left)();
  Node (*right)();
  std::int32_t equal;
};

TEST_F(ExpressionTest, TextComparisonCutsTheLoneStringSideAtItsPlus) {
  runner.SetLocalVar("a", "soldier+3");
  runner.SetLocalVar("b", "soldier+4");
  runner.SetLocalVar("c", "");
  // The cut applies to the "@" side only when the other side is a bare word. "@a" holds
  // "soldier+3" and becomes "soldier", which matches the word "soldier" but not the word
  // "soldier+3", as the bare word keeps its plus. With "@" on both sides nothing is cut, so
  // "soldier+3" and "soldier+4" differ.
  const TextCase cases[] = {
      {"local against a bare word with a plus", [] { return Word("@a"); },
       [] { return Word("soldier+3"); }, 0},
      {"local against the bare definition", [] { return Word("@a"); },
       [] { return Word("soldier"); }, 1},
      {"sides swapped", [] { return Word("soldier"); }, [] { return Word("@b"); }, 1},
      {"two locals are compared uncut", [] { return Word("@a"); }, [] { return Word("@b"); }, 0},
      {"a number literal reads as the empty text", [] { return Word("@c"); }, [] { return Num(0); },
       1},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Value(Bin("==", c.left(), c.right())), c.equal);
    EXPECT_EQ(Value(Bin("!=", c.left(), c.right())), 1 - c.equal);
  }
}

TEST_F(ExpressionTest, BareWordsCompareTheNumbersOfTheirVariablesAndCreateThem) {
  data.SetVar("x", 5, true);
  EXPECT_EQ(Value(Bin("==", Word("x"), Word("missing"))), 0);
  // Merely reading an unknown name in a comparison is enough to add it to the game data.
  EXPECT_TRUE(data.HasVar("missing"));
  data.SetVar("y", 5, true);
  // The names differ but both variables hold 5, so the match shows that numbers are compared and
  // not the words.
  EXPECT_EQ(Value(Bin("==", Word("x"), Word("y"))), 1);
}

TEST_F(ExpressionTest, NodesOfTheScriptLibraryEvaluateThroughTheInstalledRules) {
  const Node node = Bin("+", Num(2), Num(3));
  // SetUp installed this runner's evaluator as the global runtime for expression nodes.
  EXPECT_EQ(GetExpresRuntime(), &runner.Evaluator());
  // Only a word with the "@" prefix counts as a string here; a bare or empty one does not.
  EXPECT_TRUE(Word("@x")->IsString());
  EXPECT_FALSE(Word("x")->IsString());
  EXPECT_FALSE(Word("")->IsString());
  EXPECT_EQ(Value(node), 5);
}

TEST(ExpresHelpersTest, NamesAreCutAndLoweredByteWise) {
  // The cut is at the first plus, otherwise "soldier+3" would remain.
  EXPECT_EQ(StripPlusSuffix("soldier+3+x"), "soldier");
  EXPECT_EQ(StripPlusSuffix("soldier"), "soldier");
  // Just one leading "@" is removed, and one further on stays.
  EXPECT_EQ(StripAtPrefix("@@x"), "@x");
  EXPECT_EQ(StripAtPrefix("x@"), "x@");
  // Byte by byte, as the parser lowers statement names.
  EXPECT_EQ(ToLowerStatic("PlayBGM\x83\x40Z"), "playbgm\x83\x40z");
  EXPECT_DOUBLE_EQ(GetDistance(0, 0, 3, 4), 5.0);
}

// Lowered names and local lists are the caller's own: a second query does
// not change the first result a caller still holds.
TEST_F(ExpressionTest, QueryResultsSurviveTheNextQuery) {
  // Holding references is deliberate: if both calls shared one buffer, the first would now read
  // "beta". Results returned by value live as long as these references.
  const std::string& first = ToLowerStatic("ALPHA");
  const std::string& second = ToLowerStatic("BETA");
  EXPECT_EQ(first, "alpha");
  EXPECT_EQ(second, "beta");
  runner.locals.Replace("a", {"1", "2"});
  runner.locals.Replace("b", {"3"});
  const TextList& listA = runner.GetLocalList(*Word("@a"));
  const TextList& listB = runner.GetLocalList(*Word("@b"));
  EXPECT_EQ(listA, (TextList{"1", "2"}));
  EXPECT_EQ(listB, (TextList{"3"}));
  // A bare word becomes a list with itself as the single item, while an unset local gives an empty
  // list.
  EXPECT_EQ(runner.GetLocalList(*Word("plain")), (TextList{"plain"}));
  EXPECT_EQ(runner.GetLocalList(*Word("@missing")), TextList{});
}

}  // namespace
}  // namespace eventtest
