#pragma once

// The evaluation rules of expression nodes, installed into the script
// library as its ExpresRuntime: what a number, a bare word, an operator and
// a condition-function call yield as a number, as a text and under the
// string test.

#include <cstdint>
#include <string>

#include "script/tree/ExpresElement.h"

class EventRunner;

class ExpresEvaluator : public ExpresRuntime {
 public:
  explicit ExpresEvaluator(EventRunner& runner) : runner_(runner) {}
  // Uninstalls itself when it is the installed runtime.
  ~ExpresEvaluator() override;
  ExpresEvaluator(const ExpresEvaluator&) = delete;
  ExpresEvaluator& operator=(const ExpresEvaluator&) = delete;

  std::int32_t GetValue(const ExpresElement& node, GameManager& game) override;
  std::string GetString(const ExpresElement& node, GameManager& game) override;
  bool IsString(const ExpresElement& node) override;

  // The same rules, for callers inside the runtime.
  std::int32_t Value(const ExpresElement& node);
  std::string Text(const ExpresElement& node);

 private:
  std::int32_t Binary(const ExpresBin& node);
  // "==": both sides' texts, a lone string side cut at "+".
  bool TextsEqual(const ExpresBin& node);

  EventRunner& runner_;
};
