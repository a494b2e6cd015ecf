/*
 * Walks an expression tree and picks the rule by node kind: a number yields itself, a word its
 * variable, an operator goes through Binary and a call through EvaluateCondition. Binary asks
 * Value for its operands, so nested terms recurse, and each visit is charged to the work meter on
 * the way. GetValue and GetString ignore their game argument, because the state comes from
 * runner_.
 */
#include "event/expr/ExpresEvaluator.h"

#include <algorithm>
#include <stdexcept>

#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "event/expr/ConditionFunctions.h"
#include "event/expr/ExpresHelpers.h"
#include "script/GameData.h"

ExpresEvaluator::~ExpresEvaluator() {
  // A runtime installed later stays in place; without the reset the library would keep a dangling
  // pointer.
  if (GetExpresRuntime() == this) SetExpresRuntime(nullptr);
}

std::int32_t ExpresEvaluator::GetValue(const ExpresElement& node, GameManager&) {
  return Value(node);
}

std::string ExpresEvaluator::GetString(const ExpresElement& node, GameManager&) {
  return Text(node);
}

// A word without a leading "@" is not a string, so "==" compares it as a number unless the other
// side is one.
bool ExpresEvaluator::IsString(const ExpresElement& node) {
  auto* text = dynamic_cast<const ExpresString*>(&node);
  return text != nullptr && !text->text.empty() && text->text.front() == '@';
}

std::int32_t ExpresEvaluator::Value(const ExpresElement& node) {
  // Each node evaluated is work, so a condition of a thousand terms costs
  // a thousand times one of a single term.
  WorkMeter::Charge(1);
  if (auto* number = dynamic_cast<const ExpresNum*>(&node)) return number->value;
  if (auto* word = dynamic_cast<const ExpresString*>(&node)) {
    return runner_.data->GetVar(word->text).number;
  }
  if (auto* bin = dynamic_cast<const ExpresBin*>(&node)) return Binary(*bin);
  if (auto* func = dynamic_cast<const ExpresFunc*>(&node)) return EvaluateCondition(runner_, *func);
  return 0;
}

std::string ExpresEvaluator::Text(const ExpresElement& node) {
  WorkMeter::Charge(1);
  if (auto* word = dynamic_cast<const ExpresString*>(&node)) return runner_.GetText(*word);
  return {};
}

bool ExpresEvaluator::TextsEqual(const ExpresBin& node) {
  const bool leftString = IsString(*node.left);
  const bool rightString = IsString(*node.right);
  std::string left = Text(*node.left);
  std::string right = Text(*node.right);
  // If only the left side is a string and its text is "soldier+3", it is compared as "soldier";
  // the other side keeps any "+" it has.
  if (leftString && !rightString) left = StripPlusSuffix(left);
  if (rightString && !leftString) right = StripPlusSuffix(right);
  WorkMeter::ChargeBytes(std::min(left.size(), right.size()));
  return left == right;
}

std::int32_t ExpresEvaluator::Binary(const ExpresBin& node) {
  const std::string& op = node.op;
  if (op == "==" || op == "!=") {
    bool equal;
    if (!IsString(*node.left) && !IsString(*node.right)) {
      const std::int32_t left = Value(*node.left);
      equal = left == Value(*node.right);
    } else {
      equal = TextsEqual(node);
    }
    // For "!=" the test flips: unequal sides give false == false, which is 1.
    return (op == "==") == equal ? 1 : 0;
  }
  if (op == "<=" || op == "<") {
    // These two read their right operand first.
    const std::int32_t right = Value(*node.right);
    const std::int32_t left = Value(*node.left);
    return (op == "<=" ? left <= right : left < right) ? 1 : 0;
  }
  // For "&&" and "||" the right side is skipped once the left decides, so its calls do not run and
  // its work is not charged.
  if (op == "&&") {
    if (Value(*node.left) == 0) return 0;
    return Value(*node.right) != 0 ? 1 : 0;
  }
  if (op == "||") {
    if (Value(*node.left) != 0) return 1;
    return Value(*node.right) != 0 ? 1 : 0;
  }
  const std::int32_t left = Value(*node.left);
  const std::int32_t right = Value(*node.right);
  // 50 % 25 is 1250 * 0.01 = 12.5, rounded to 13; the product wraps at 32 bits before it is
  // scaled.
  if (op == "%") return RoundHalfUpClamped(WrapMul(left, right) * 0.01);
  if (op == "+") return WrapAdd(left, right);
  if (op == "-") return WrapSub(left, right);
  if (op == "*") return WrapMul(left, right);
  if (op == "/") {
    try {
      return CheckedDiv(left, right);
    } catch (const std::domain_error&) {
      throw GameException(op + ScriptErrorText::Function());
    }
  }
  if (op == ">=") return left >= right ? 1 : 0;
  if (op == ">") return left > right ? 1 : 0;
  return 0;
}
