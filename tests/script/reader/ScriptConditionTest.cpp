/*
 * Checks how one parenthesised condition becomes an expression tree: which operators bind first,
 * which forms are refused, and where the tokeniser stands afterwards. Text goes into a
 * ScriptTokenizer, ParseCondition returns an owned tree or null, and Describe prints it fully
 * parenthesised, so that the grouping shows in a plain string.
 */
#include "script/reader/ScriptCondition.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/ScriptTestSupport.h"
#include "script/reader/ScriptTokenizer.h"

namespace {

using scripttest::Describe;

std::string ParseToText(const std::string& text) {
  ScriptTokenizer tokens;
  tokens.Reset(text);
  return Describe(ParseCondition(tokens).get());
}

struct ConditionCase {
  const char* input;
  const char* tree;  // "null" when the condition must fail
};

// Spacing matters for some operators: (a>b) parses without blanks, (a+b) is refused. A lone word
// is a condition but a lone number is not, so (x) gives 'x' while (1) gives null.
TEST(ScriptConditionTest, BuildsTreesByPrecedenceAndGrouping) {
  const std::vector<ConditionCase> cases = {
      {"(x)", "'x'"},
      {"(1 == 1)", "(1 == 1)"},
      {"(a == 1 && b != 2 || c)", "((('a' == 1) && ('b' != 2)) || 'c')"},
      {"(a + b * c)", "('a' + ('b' * 'c'))"},
      {"(a * b + c)", "(('a' * 'b') + 'c')"},
      {"(a - b - c)", "(('a' - 'b') - 'c')"},
      {"(a / b % c)", "(('a' / 'b') % 'c')"},
      {"(a < b || c >= d && e <= f)", "(('a' < 'b') || (('c' >= 'd') && ('e' <= 'f')))"},
      {"(a>b)", "('a' > 'b')"},
      {"((1 + 2) * 3)", "((1 + 2) * 3)"},
      {"((1 + 2) * 3 == x)", "(((1 + 2) * 3) == 'x')"},
      // An operator written before a group is reduced only at the end.
      {"(2 * (3) + 4)", "(2 * (3 + 4))"},
      {"(1 == x && (y) || z)", "((1 == 'x') && ('y' || 'z'))"},
      {"(x == -1)", "('x' == -1)"},
      {"(-x == 1)", "('-x' == 1)"},
      {"(@ == 1)", "('' == 1)"},
      {"(!a)", "'!a'"},
      // Calls: the name lowered, one token per argument.
      {"(isAlive(taro) && count > 3)", "(isalive('taro') && ('count' > 3))"},
      {"(getTurn() >= 10)", "(getturn() >= 10)"},
      {"(f(a, 3))", "f('a', 3)"},
      {"(f(@, -2,))", "f('@', -2)"},
      {"(F(x) == G(y))", "(f('x') == g('y'))"},
      // A condition may span lines; "//" inside it is an operand.
      {"(a ==\n  b)", "('a' == 'b')"},
      {"(a // b)", "null"},
      // Malformed forms.
      {"(a+b)", "null"},
      {"(a b)", "null"},
      {"(1)", "null"},
      {"(-1)", "null"},
      {"()", "null"},
      {"(a == (1))", "null"},
      {"(f(a b))", "null"},
      {"(f(1 + 2))", "null"},
      {"(a ==)", "null"},
      {"(== a)", "null"},
      {"a == 1)", "null"},
      {"(a == 1", "null"},
      {"(f(a,", "null"},
      {"", "null"},
  };
  for (const ConditionCase& c : cases) {
    EXPECT_EQ(ParseToText(c.input), c.tree) << c.input;
  }
}

TEST(ScriptConditionTest, StopsJustAfterTheClosingParenthesis) {
  ScriptTokenizer tokens;
  tokens.Reset("((a) || b) {\n");
  // The group around a closes first; only the parenthesis matching the opening one ends the
  // condition, which leaves the brace as the next token.
  ASSERT_NE(ParseCondition(tokens), nullptr);
  EXPECT_EQ(tokens.Next(), "{");
}

TEST(ScriptConditionTest, ConsecutiveConditionsShareNothing) {
  ScriptTokenizer tokens;
  tokens.Reset("(a b c) (d == e)");
  // The refused condition is still read through its closing parenthesis, otherwise the next call
  // would not start at (d == e).
  EXPECT_EQ(ParseCondition(tokens), nullptr);
  EXPECT_EQ(Describe(ParseCondition(tokens).get()), "('d' == 'e')");
  tokens.Reset("(a == 1) (b)");
  auto first = ParseCondition(tokens);
  auto second = ParseCondition(tokens);
  // The first tree is printed only after the second parse, so it must not depend on parser state
  // that the second call reuses.
  EXPECT_EQ(Describe(first.get()), "('a' == 1)");
  EXPECT_EQ(Describe(second.get()), "'b'");
}

// The chain groups to the left, each operator adding a level: two operators give ((a + a) + a),
// three levels counting the words. MaxConditionDepth - 1 operators therefore reach the limit
// exactly, and one more passes it.
TEST(ScriptConditionTest, RefusesTreesDeeperThanTheLimit) {
  auto chain = [](int operators) {
    std::string text = "(a";
    for (int i = 0; i < operators; ++i) text += " + a";
    return text + ")";
  };
  // The tokeniser reads the caller's text in place: keep it alive.
  const std::string deepest = chain(MaxConditionDepth - 1);
  const std::string tooDeep = chain(MaxConditionDepth);
  const std::string parentheses = std::string(100000, '(') + "x" + std::string(100000, ')');
  ScriptTokenizer tokens;
  tokens.Reset(deepest);
  EXPECT_NE(ParseCondition(tokens), nullptr);
  tokens.Reset(tooDeep);
  EXPECT_EQ(ParseCondition(tokens), nullptr);
  // Groups build no nodes: deep parentheses alone are no depth.
  tokens.Reset(parentheses);
  EXPECT_EQ(Describe(ParseCondition(tokens).get()), "'x'");
}

}  // namespace
