#pragma once

// Expression trees of conditions and command arguments, built by the parser.
// What a node yields at run time (its number, its text, whether it is a
// text) belongs to the event runtime, which sits above this library: it
// installs an ExpresRuntime at start-up, and every node operation forwards
// to it. The parser never evaluates a node.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/tree/ScriptArena.h"

class GameManager;
class ExpresElement;

// The evaluation rules, supplied by the event runtime. It tells the node
// kinds apart by their dynamic type.
class ExpresRuntime {
 public:
  virtual ~ExpresRuntime() = default;
  virtual std::int32_t GetValue(const ExpresElement& node, GameManager& game) = 0;
  virtual std::string GetString(const ExpresElement& node, GameManager& game) = 0;
  virtual bool IsString(const ExpresElement& node) = 0;
};

// Installs the evaluation rules (null removes them). Not owned.
void SetExpresRuntime(ExpresRuntime* runtime);
ExpresRuntime* GetExpresRuntime();

class ExpresElement : public ScriptArenaNode {
 public:
  ExpresElement() = default;
  ExpresElement(const ExpresElement&) = delete;
  ExpresElement& operator=(const ExpresElement&) = delete;
  virtual ~ExpresElement() = default;

  // Each raises std::logic_error while no runtime is installed.
  virtual std::int32_t GetValue(GameManager& game) const;
  virtual std::string GetString(GameManager& game) const;
  virtual bool IsString() const;
};

// A number literal.
class ExpresNum : public ExpresElement {
 public:
  explicit ExpresNum(std::int32_t value) : value(value) {}
  std::int32_t value;
};

// A bare word: a variable name or a text argument.
class ExpresString : public ExpresElement {
 public:
  explicit ExpresString(std::string text) : text(std::move(text)) {}
  std::string text;
};

// Two operands joined by one of "==", "!=", ">=", "<=", "<", ">", "&&",
// "||", "+", "-", "*", "/", "%"; left is the operand written first.
class ExpresBin : public ExpresElement {
 public:
  ExpresBin(std::string op, std::unique_ptr<ExpresElement> left,
            std::unique_ptr<ExpresElement> right)
      : op(std::move(op)), left(std::move(left)), right(std::move(right)) {}
  std::string op;
  std::unique_ptr<ExpresElement> left;
  std::unique_ptr<ExpresElement> right;
};

// A call of a built-in condition function; the name is lower-cased (A-Z
// only), each argument an ExpresNum or an ExpresString.
class ExpresFunc : public ExpresElement {
 public:
  explicit ExpresFunc(std::string name) : name(std::move(name)) {}
  std::string name;
  std::vector<std::unique_ptr<ExpresElement>> args;
};
