/*
 * Pins down how script text in code page 932 is cut into tokens, and how the small helpers for
 * numbers, searching and lower case treat its bytes. A text goes in through Reset, and each call
 * of Next then takes one token, with the empty token marking the end. LineEnd and LineCount speak
 * of the token just read, so they are asked right after Next. PushBack holds a single token for
 * the following Next, while the mode passed to Next changes how far it reads.
 */
#include "script/reader/ScriptTokenizer.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Unset.h"
#include "script/ScriptTestSupport.h"

namespace {

using scripttest::Cp;

// Every token of a text in mode 0, up to the end.
std::vector<std::string> Tokens(const std::string& text) {
  ScriptTokenizer tokens;
  tokens.Reset(text);
  std::vector<std::string> result;
  // The empty token comes only at the end of the input, so it can serve as the loop's stop.
  for (std::string t = tokens.Next(); !t.empty(); t = tokens.Next()) result.push_back(t);
  return result;
}

// Tokens with their line-end flags, the end included (twice).
std::vector<std::pair<std::string, bool>> TokensWithFlags(const std::string& text) {
  ScriptTokenizer tokens;
  tokens.Reset(text);
  std::vector<std::pair<std::string, bool>> result;
  int ends = 0;
  // The end is read twice to show that reading past it is harmless and that its line-end flag is
  // given once, not again.
  while (ends < 2) {
    std::string t = tokens.Next();
    result.emplace_back(t, tokens.LineEnd());
    if (t.empty()) ++ends;
  }
  return result;
}

struct TokenCase {
  const char* input;  // UTF-8
  std::vector<const char*> expected;
};

TEST(ScriptTokenizerTest, CutsWordsIntoTokens) {
  // Comparison signs always stand alone, and pairs are joined only in the known order: "a<=b"
  // gives "<=", but "a=<b" gives "=" and "<". Plus, minus, "!" and a single "&" or "|" begin a
  // token and stick to what follows, so "a+b" is "a" and "+b", while "a + b" is three tokens.
  const std::vector<TokenCase> cases = {
      {"a==b;", {"a", "==", "b", ";"}},
      {"x=-1", {"x", "=", "-1"}},
      {"x = - 1", {"x", "=", "-", "1"}},
      {"if(a>=3&&b!=c)", {"if", "(", "a", ">=", "3", "&&", "b", "!=", "c", ")"}},
      {"a<b", {"a", "<", "b"}},
      {"a<=b", {"a", "<=", "b"}},
      {"a=<b", {"a", "=", "<", "b"}},
      {"a+b", {"a", "+b"}},
      {"a + b", {"a", "+", "b"}},
      {"x-1", {"x", "-1"}},
      {"+5 -5", {"+5", "-5"}},
      {"a+b+c", {"a", "+b", "+c"}},
      {"!a", {"!a"}},
      {"!(", {"!", "("}},
      {"a&b|c", {"a", "&b", "|c"}},
      {"a||b&&c", {"a", "||", "b", "&&", "c"}},
      {"end*/", {"end", "*/"}},
      {"a//b", {"a", "//", "b"}},
      {"/+unit", {"/+", "unit"}},
      {"/*x*/", {"/*", "x", "*/"}},
      {"a*b/c%d", {"a", "*", "b", "/", "c", "%", "d"}},
      {"unit a:b{c}", {"unit", "a", ":", "b", "{", "c", "}"}},
      {"f(1,2)", {"f", "(", "1", ",", "2", ")"}},
      {"@.$#\"'[]", {"@.$#\"'[]"}},
      {"name = 値;", {"name", "=", "値", ";"}},
      // Trail bytes equal to "|", "{", "}" and "\" stay inside their character.
      {"ポボマソ表", {"ポボマソ表"}},
      {"ポ|x", {"ポ", "|x"}},
      {"f(ボ,マ)", {"f", "(", "ボ", ",", "マ", ")"}},
      // The ideographic space is an ordinary character.
      {"a　b", {"a　b"}},
      {"\ta\r\n  b  \r\n\r\n", {"a", "b"}},
  };
  for (const TokenCase& c : cases) {
    std::vector<std::string> expected;
    // The expected tokens are converted like the input, so both sides are compared as bytes of the
    // same code page.
    for (const char* e : c.expected) expected.push_back(Cp(e));
    EXPECT_EQ(Tokens(Cp(c.input)), expected) << c.input;
  }
}

TEST(ScriptTokenizerTest, LeadByteAtTheEndOfTheInputStandsAlone) {
  // 0x83 normally takes the next byte with it. At the end there is none to take, and in the third
  // case the line feed is not swallowed as its second byte.
  EXPECT_EQ(Tokens("a\x83"), std::vector<std::string>{"a\x83"});
  EXPECT_EQ(Tokens("a;\x83"), (std::vector<std::string>{"a", ";", "\x83"}));
  EXPECT_EQ(Tokens("x\x83\n{"), (std::vector<std::string>{"x\x83", "{"}));
}

TEST(ScriptTokenizerTest, LineEndFlagMarksTokensAfterALineEnd) {
  using Flags = std::vector<std::pair<std::string, bool>>;
  // Two line ends in a row flag "b" just once, and "c", on the same line, is not flagged. The end
  // carries the flag of the last line feed. In the case below it is flagged even without one, as
  // though the last line had been closed.
  EXPECT_EQ(TokensWithFlags("a\n\nb c\n"),
            (Flags{{"a", false}, {"b", true}, {"c", false}, {"", true}, {"", false}}));
  // Blank lines before the first token, and no line feed after the last.
  EXPECT_EQ(TokensWithFlags("\n  \nx=1"),
            (Flags{{"x", true}, {"=", false}, {"1", false}, {"", true}, {"", false}}));
  EXPECT_EQ(TokensWithFlags(""), (Flags{{"", false}, {"", false}}));
  EXPECT_EQ(TokensWithFlags("\n"), (Flags{{"", true}, {"", false}}));
}

TEST(ScriptTokenizerTest, CarriageReturnsChangeNothing) {
  // The second text also lacks the closing line feed, so equal results show that this makes no
  // difference either.
  EXPECT_EQ(TokensWithFlags("x = 1\r\ny = a,b\r\n\r\nz;\r\n"),
            TokensWithFlags("x = 1\ny = a,b\n\nz;"));
}

TEST(ScriptTokenizerTest, CountsLines) {
  ScriptTokenizer tokens;
  tokens.Reset("a\n\n  \nb\nc");
  EXPECT_EQ(tokens.Next(), "a");
  EXPECT_EQ(tokens.LineCount(), 1);
  EXPECT_EQ(tokens.Next(), "b");
  EXPECT_EQ(tokens.LineCount(), 4);
  EXPECT_EQ(tokens.Next(), "c");
  EXPECT_EQ(tokens.Next(), "");
  EXPECT_EQ(tokens.LineCount(), 5);
  tokens.Reset("z");
  EXPECT_EQ(tokens.LineCount(), 0);
}

TEST(ScriptTokenizerTest, ModeOneReadsUpToASemicolon) {
  ScriptTokenizer tokens;
  // In this mode only spaces and semicolons separate, so "a,b" and "c=d" stay whole. The modes
  // share one position in the text: the last call, in the ordinary mode, goes on where this one
  // stopped.
  tokens.Reset("Hello world;a,b; c=d;e");
  EXPECT_EQ(tokens.Next(TokenMode::UpToSemicolon), "Hello");
  EXPECT_EQ(tokens.Next(TokenMode::UpToSemicolon), "world");
  EXPECT_EQ(tokens.Next(TokenMode::UpToSemicolon), ";");
  EXPECT_EQ(tokens.Next(TokenMode::UpToSemicolon), "a,b");
  EXPECT_EQ(tokens.Next(TokenMode::UpToSemicolon), ";");
  EXPECT_EQ(tokens.Next(TokenMode::UpToSemicolon), "c=d");
  EXPECT_EQ(tokens.Next(TokenMode::UpToSemicolon), ";");
  EXPECT_EQ(tokens.Next(), "e");
}

TEST(ScriptTokenizerTest, ModeTwoDiscardsTheRestOfTheLine) {
  ScriptTokenizer tokens;
  tokens.Reset("a b;c d\n\n  e f");
  EXPECT_EQ(tokens.Next(), "a");
  // The call drops "b;c d" for its effect alone. The next token, "e", then counts as the first of
  // its line despite the blank line between.
  tokens.Next(TokenMode::RestOfLine);
  EXPECT_EQ(tokens.Next(), "e");
  EXPECT_TRUE(tokens.LineEnd());
  EXPECT_EQ(tokens.Next(), "f");
  // At the end of a line there is nothing left to discard.
  tokens.Next(TokenMode::RestOfLine);
  EXPECT_EQ(tokens.Next(), "");
}

TEST(ScriptTokenizerTest, PushBackReturnsTheHeldTokenWithItsFlag) {
  ScriptTokenizer tokens;
  tokens.Reset("a\nb c");
  EXPECT_EQ(tokens.Next(), "a");
  std::string b = tokens.Next();
  ASSERT_TRUE(tokens.LineEnd());
  // The flag is remembered along with the token: "b" is flagged again when it comes back, and "c"
  // after it is not.
  tokens.PushBack(b);
  // Whatever the mode, the held token comes first, with its line end.
  EXPECT_EQ(tokens.Next(TokenMode::RestOfLine), "b");
  EXPECT_TRUE(tokens.LineEnd());
  EXPECT_EQ(tokens.Next(), "c");
  EXPECT_FALSE(tokens.LineEnd());
  // Storing over a held token replaces it; the empty token holds nothing.
  tokens.PushBack("x");
  tokens.PushBack("y");
  // There is room for one token, so "y" has replaced "x" instead of queuing behind it.
  EXPECT_EQ(tokens.Next(), "y");
  tokens.PushBack("");
  EXPECT_EQ(tokens.Next(), "");
  // Reset forgets a held token.
  tokens.PushBack("held");
  tokens.Reset("next");
  EXPECT_EQ(tokens.Next(), "next");
}

TEST(ScriptTokenizerTest, BlockCommentSkipsToItsEnd) {
  ScriptTokenizer tokens;
  tokens.Reset("/* a\n b */ c");
  EXPECT_EQ(tokens.Next(), "/*");
  SkipBlockComment(tokens);
  EXPECT_EQ(tokens.Next(), "c");

  tokens.Reset("/* never closed\n x y");
  EXPECT_EQ(tokens.Next(), "/*");
  // A comment that is never closed uses up the rest of the input rather than looping.
  SkipBlockComment(tokens);
  EXPECT_EQ(tokens.Next(), "");
}

TEST(ScriptTokenizerTest, NumberTokens) {
  // Digits are read up to a later sign, so "1-2" is 1 and "+-5" is 0, and a lone sign or an empty
  // token is 0 as well. Values out of range are held at the nearest limit. A token with another
  // character in it, even a leading space, is no number and gives Unset; so does -2147483640,
  // though INT_MIN itself parses.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"12", 12},
      {"-7", -7},
      {"+3", 3},
      {"1-2", 1},
      {"-", 0},
      {"", 0},
      {"+-5", 0},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
      {"12a", Unset},
      {"1.5", Unset},
      {" 1", Unset},
      {Cp("１２"), Unset},
      {"-2147483640", Unset},
  };
  for (const auto& [token, value] : cases) {
    EXPECT_EQ(ParseNumberToken(token), value) << token;
    // The two functions must agree: a token is a number exactly when parsing it gives something
    // other than Unset.
    EXPECT_EQ(IsNumberToken(token), value != Unset) << token;
  }
}

TEST(ScriptTokenizerTest, FindsCharactersStepwiseOverDoubleByteCharacters) {
  const std::string text = Cp("ポ|ボ x");  // 83 7C, "|", 83 7B, " ", "x"
  // The byte at offset 1 equals "|" but is the second half of a character, so the search steps
  // over it and finds the real one at 2.
  EXPECT_EQ(FindFirstOfMbcs(text, "|", 0), 2u);
  // Not finding anything gives the text's size, not npos, so the result can be used as an end
  // position without a check.
  EXPECT_EQ(FindFirstOfMbcs(text, "{", 0), text.size());
  EXPECT_EQ(FindFirstOfMbcs(text, " ", 3), 5u);
  EXPECT_EQ(FindFirstNotOfMbcs(text, "|", 2), 3u);
  EXPECT_EQ(FindFirstNotOfMbcs("   ", " ", 0), 3u);
  // A start past the end is answered with the size as well.
  EXPECT_EQ(FindFirstOfMbcs("abc", "c", 9), 3u);
  // A lone lead byte counts as a single character, which keeps the search from stepping past the
  // end.
  EXPECT_EQ(FindFirstOfMbcs("a\x83", "|", 0), 2u);
}

TEST(ScriptTokenizerTest, LowersOnlyAsciiLetters) {
  EXPECT_EQ(LowerAscii("AddUnit_X1"), "addunit_x1");
  // Byte by byte: a trail byte in "A".."Z" is lowered too.
  EXPECT_EQ(LowerAscii("\x83\x41Z"), "\x83\x61z");
}

}  // namespace
