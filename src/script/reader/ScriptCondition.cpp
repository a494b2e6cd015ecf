/*
 * Builds the tree of a condition with two stacks, one of operators and one of operands. Parse
 * pushes words and numbers as operands; an operator first reduces those on top that bind at least
 * as tightly, and a reduction joins two operands into one ExpresBin. ParseCall turns a word
 * operand into an ExpresFunc. A failure, the end of the input included, comes back as null.
 */
#include "script/reader/ScriptCondition.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "script/reader/ScriptTokenizer.h"

namespace {

constexpr int kNotOperator = -1;
constexpr int kGroupMark = 9;  // ")" as an operator; "(" on the stack is 10

// Lower binds more tightly; equal precedence groups from the left.
int Precedence(std::string_view token) {
  if (token == "*" || token == "/" || token == "%") return 0;
  if (token == "+" || token == "-") return 1;
  if (token == "==" || token == "!=" || token == ">=" || token == "<=" || token == "<" ||
      token == ">")
    return 2;
  if (token == "&&") return 3;
  if (token == "||") return 4;
  if (token == ")") return 9;
  if (token == "(") return 10;
  return kNotOperator;
}

struct Operand {
  std::unique_ptr<ExpresElement> node;
  int depth = 1;
};

// Parses one condition per object: the stacks start empty and Parse does not clear them first.
class ConditionParser {
 public:
  ConditionParser(ScriptTokenizer& tokens, ScriptArena* arena) : tokens_(tokens), arena_(arena) {}

  std::unique_ptr<ExpresElement> Parse() {
    if (tokens_.NextView() != "(") return nullptr;
    int opened = 0;
    int closed = 0;
    for (;;) {
      const std::string_view token = tokens_.NextView();
      if (token.empty()) return nullptr;
      if (token == ")") {
        // The outer "(" is not counted, so a ")" with no inner group open ends the condition, and
        // nothing after it is read.
        if (closed >= opened) break;
        ++closed;
      } else if (token == "(") {
        auto* word =
            operands_.empty() ? nullptr : dynamic_cast<ExpresString*>(operands_.back().node.get());
        if (!word) {
          operators_.push_back(token);
          ++opened;
        } else if (!ParseCall(*word)) {
          return nullptr;
        }
        continue;
      }
      int precedence = Precedence(token);
      if (precedence == kNotOperator) {
        if (IsNumberToken(token)) {
          operands_.push_back({MakeNode<ExpresNum>(arena_, ParseNumberToken(token)), 1});
        } else {
          // "@" alone names the empty text.
          operands_.push_back(
              {MakeNode<ExpresString>(arena_, token == "@" ? std::string() : std::string(token)),
               1});
        }
        continue;
      }
      // In a == 1 && b == 2 the "&&" (3) finds "==" (2) on top and joins a and 1 first; the second
      // "==" finds "&&" and waits. Because equals are reduced too, a - b - c joins a and b first.
      while (!operators_.empty() && Precedence(operators_.back()) <= precedence) {
        if (!ReduceTop()) return nullptr;
      }
      operators_.push_back(token);
    }
    while (!operators_.empty()) {
      if (!ReduceTop()) return nullptr;
    }
    // Leftover operands, as in (a b), and an empty () are refused, and so is a lone number; a lone
    // word or call passes.
    if (operands_.size() != 1 || dynamic_cast<ExpresNum*>(operands_.back().node.get())) {
      return nullptr;
    }
    return std::move(operands_.back().node);
  }

 private:
  // Pops the top operator; a group mark is dropped, an operator joins the
  // top two operands.
  bool ReduceTop() {
    const std::string_view op = operators_.back();
    operators_.pop_back();
    if (Precedence(op) >= kGroupMark) return true;
    // An operator short of an operand, as in (a &&), fails here.
    if (operands_.size() < 2) return false;
    Operand right = std::move(operands_.back());
    operands_.pop_back();
    Operand left = std::move(operands_.back());
    operands_.pop_back();
    // A leaf counts 1, so a && b has depth 2 and a && b && c has 3.
    int depth = std::max(left.depth, right.depth) + 1;
    if (depth > MaxConditionDepth) return false;
    operands_.push_back(
        {MakeNode<ExpresBin>(arena_, std::string(op), std::move(left.node), std::move(right.node)),
         depth});
    return true;
  }

  // A bare word followed by "(": a condition function. Each argument is one
  // token; "@" keeps its text here.
  bool ParseCall(const ExpresString& word) {
    auto call = MakeNode<ExpresFunc>(arena_, LowerAscii(word.text));
    std::string_view token = tokens_.NextView();
    if (token.empty()) return false;
    if (token != ")") {
      for (;;) {
        if (IsNumberToken(token)) {
          call->args.push_back(MakeNode<ExpresNum>(arena_, ParseNumberToken(token)));
        } else {
          call->args.push_back(MakeNode<ExpresString>(arena_, std::string(token)));
        }
        const std::string_view separator = tokens_.NextView();
        if (separator == ")") break;
        if (separator != ",") return false;
        token = tokens_.NextView();
        if (token.empty()) return false;
        // A comma may stand before the ")": f(a,) passes one argument.
        if (token == ")") break;
      }
    }
    // Destroys the node that word refers to, so its text had to be taken first. The depth stays 1,
    // as an argument is a single leaf.
    operands_.back().node = std::move(call);
    return true;
  }

  ScriptTokenizer& tokens_;
  ScriptArena* arena_;
  // Views into the text being read, which outlives the parse.
  std::vector<std::string_view> operators_;
  std::vector<Operand> operands_;
};

}  // namespace

std::unique_ptr<ExpresElement> ParseCondition(ScriptTokenizer& tokens, ScriptArena* arena) {
  return ConditionParser(tokens, arena).Parse();
}
