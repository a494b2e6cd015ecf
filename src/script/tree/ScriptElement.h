#pragma once

// What the script files define, after parsing: values (a text with a number,
// a list, a set of names) and statements (commands, if/rif, while, battle).
// Users tell the kinds apart by their dynamic type (dynamic_cast); there is
// no kind code.
//
// Statement lists and list values hold shared pointers: a repeated item
// («member = soldier*3») is one element stored several times, and a copy of a
// list handed out by the game data keeps its items alive even when the
// database is parsed again. What the parser makes lives in the database's
// arena (ScriptArena.h); elements made with new or std::make_shared live on
// the heap; both kinds mix freely.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "script/tree/ExpresElement.h"
#include "script/tree/ScriptArena.h"

class ScriptElement;
using ScriptList = std::vector<std::shared_ptr<ScriptElement>>;

class ScriptElement : public ScriptArenaNode {
 public:
  ScriptElement() = default;
  ScriptElement(const ScriptElement&) = default;
  ScriptElement& operator=(const ScriptElement&) = default;
  ScriptElement(ScriptElement&&) = default;
  ScriptElement& operator=(ScriptElement&&) = default;
  virtual ~ScriptElement() = default;

  // Does nothing; the element kinds differ only by their dynamic type.
  virtual void Nop() {}

  // Moves the elements of its statement lists (or list items) that nobody
  // else holds and that hold lists themselves into the work list, and
  // empties its lists, so that releasing a deeply nested tree needs no
  // recursion.
  virtual void MoveNestedLists(ScriptList& /*work*/) {}
  virtual bool HasLists() const { return false; }
};

// One value: «name = taro» gives ("taro", 0), «age = 20» gives ("20", 20).
class ScriptData : public ScriptElement {
 public:
  ScriptData() = default;
  ScriptData(std::string text, std::int32_t number) : text(std::move(text)), number(number) {}

  std::string text;
  std::int32_t number = 0;
};

// The items of a list value (all ScriptData), or a definition's statements.
class ScriptBlock : public ScriptElement {
 public:
  ScriptBlock() = default;
  ScriptBlock(const ScriptBlock&) = default;
  ScriptBlock& operator=(const ScriptBlock&) = default;
  ScriptBlock(ScriptBlock&&) = default;
  ScriptBlock& operator=(ScriptBlock&&) = default;
  ~ScriptBlock() override;
  void MoveNestedLists(ScriptList& work) override;
  bool HasLists() const override { return true; }

  ScriptList items;
};

// A set of names, ordered by bytes, each once.
class ScriptSet : public ScriptElement {
 public:
  std::set<std::string> names;
};

// A statement of an event's list: where the script file wrote it, so that a
// fault found while it runs can point there. The file name lies in the arena
// that holds the statement; statements the engine makes itself have none.
class ScriptStatement : public ScriptElement {
 public:
  const char* file = nullptr;
  std::int32_t line = 0;
};

// One command statement «name(args)»; the name is lower-cased (A-Z only).
class ScriptFunc : public ScriptStatement {
 public:
  std::string name;
  std::vector<std::unique_ptr<ExpresElement>> args;  // each an ExpresNum or ExpresString
};

// «if (cond) { } else { }», or «rif» with repeat set.
class ScriptIF : public ScriptStatement {
 public:
  ~ScriptIF() override;
  void MoveNestedLists(ScriptList& work) override;
  bool HasLists() const override { return true; }

  bool repeat = false;
  // «else if»: this if is the whole else list of the if before it, written
  // beside it in the text, not nested in it.
  bool elseIf = false;
  std::unique_ptr<ExpresElement> condition;
  ScriptList then;
  ScriptList else_;
};

class ScriptWhile : public ScriptStatement {
 public:
  ~ScriptWhile() override;
  void MoveNestedLists(ScriptList& work) override;
  bool HasLists() const override { return true; }

  std::unique_ptr<ExpresElement> condition;
  ScriptList body;
};

class ScriptBattle : public ScriptStatement {
 public:
  ~ScriptBattle() override;
  void MoveNestedLists(ScriptList& work) override;
  bool HasLists() const override { return true; }

  ScriptList statements;
};
