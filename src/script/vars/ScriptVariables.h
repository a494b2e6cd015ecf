#pragma once

// The table of script variables: an ordered multimap from name to values,
// names in byte order, the values of one name in the order they were added.
// A name with no value does not exist.
//
// Erasing a value takes it out of the table at once, but the value itself
// lives on until ReleaseErased: commands and the engine's own queries hold
// references to values while they erase (a loop over GetList that erases as
// it goes, a command that keeps the value of GetVar across a call that
// replaces the variable). The event runtime calls ReleaseErased between two
// statements and when the event stack empties; nothing refers to erased
// values there.
//
// While a script runs (WorkMeter::IsOpen) every name looked up and every
// value looked at is charged to its statement, and the table is held to
// kMostVariableBytes: a write that would take it past the bound, a read
// that creates a variable included, raises ScriptLimitError before
// anything changes. The engine's own writes are not held to it.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/vars/VarValue.h"

class ScriptVariables {
 public:
  using Table = std::multimap<std::string, std::unique_ptr<VarValue>, std::less<>>;

  ScriptVariables() = default;
  ScriptVariables(const ScriptVariables&) = delete;
  ScriptVariables& operator=(const ScriptVariables&) = delete;

  // Adds a value after the name's existing values.
  VarValue& Add(std::string_view name, std::string text, std::int32_t number);
  // With replace, every value of the name is erased first; then a value with
  // the text and the number 0 (SetString) or the empty text and the number
  // (Set) is added.
  void SetString(std::string_view name, std::string text, bool replace);
  void Set(std::string_view name, std::int32_t number, bool replace);
  // Every value of the name (no text), or every value whose text equals it.
  void EraseValues(std::string_view name, std::optional<std::string_view> text = std::nullopt);
  // The first value of the name (no text), or the first whose text equals
  // it; nothing when there is none.
  void EraseValue(std::string_view name, std::optional<std::string_view> text = std::nullopt);
  bool Has(std::string_view name) const;
  // How many values the name holds.
  std::size_t Count(std::string_view name) const;
  // The first value; a value with empty text and number 0 is added first
  // when the name has none (reading a missing variable creates it).
  VarValue& Get(std::string_view name);
  // All values of the name in order. The list belongs to the table and is
  // refilled at the next call.
  const std::vector<VarValue*>& List(std::string_view name);
  // The values of the name whose text equals the text, in order; the
  // table's own list like List's (a separate one).
  const std::vector<VarValue*>& Find(std::string_view name, std::string_view text);

  // Erases every variable (new game, loading).
  void Clear();
  // Frees the values erased since the last call.
  void ReleaseErased();
  std::size_t ErasedCount() const { return erased_.size(); }

  // Every value in table order (saving).
  const Table& Entries() const { return table_; }
  // About what the values in the table take: each its name, its text as it
  // was added and the room of the value and its table entry.
  std::size_t Bytes() const { return bytes_; }
  static std::size_t BytesOf(std::string_view name, std::string_view text) {
    return kValueRoom + name.size() + text.size();
  }
  // What the texts would count as values of the name.
  static std::size_t BytesOf(std::string_view name, std::span<const std::string> texts);
  // What the name's values count now.
  std::size_t BytesOfValues(std::string_view name) const;
  // Raises ScriptLimitError when a running script would take the table past
  // kMostVariableBytes by adding `more` bytes after taking `less` away;
  // nothing outside a script's run.
  void Reserve(std::size_t less, std::size_t more) const;

 private:
  void EraseAt(Table::iterator it);
  // The values of the name, its lookup charged.
  std::pair<Table::iterator, Table::iterator> Values(std::string_view name);
  std::pair<Table::const_iterator, Table::const_iterator> Values(std::string_view name) const;

  static constexpr std::size_t kValueRoom = 128;

  Table table_;
  std::size_t bytes_ = 0;
  std::vector<std::unique_ptr<VarValue>> erased_;
  std::vector<VarValue*> list_;
  std::vector<VarValue*> found_;
};

// A variable's name built from its parts (a prefix and names of any length:
// a relation between two powers, an event's end mark), charged to a running
// script as it is built.
std::string VariableName(std::initializer_list<std::string_view> parts);
