#pragma once

// Value statements: «key = value» in one of the forms of StatementTable.h,
// stored under the key as written (first value wins). Each operation returns
// the message of the first error, or nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/WorldLimits.h"
#include "script/reader/DefinitionLists.h"
#include "script/reader/ParseMessage.h"
#include "script/reader/StatementTable.h"
#include "script/tree/ScriptDatabase.h"

class ScriptTokenizer;

class ValueStatementReader {
 public:
  // Makes what it stores in the database's arena.
  ValueStatementReader(ScriptTokenizer& tokens, ScriptDatabase& database)
      : tokens_(tokens), database_(database) {}

  // One of the value forms (not If, While, Battle); reads the "=" first.
  ParseMessage Read(StatementForm form, std::string_view key, ScriptKeyMap& definition);

  // The plain value, after its "=" was read: «name = taro».
  ParseMessage ReadPlainValue(std::string_view key, ScriptKeyMap& definition);

  // The next list read keeps at most `most` items (a name set `most`
  // names); the rest of its line is read and left out. Every Read ends the
  // bound.
  void HoldNextListTo(std::size_t most) { most_ = most; }
  // The items the last list read left out.
  std::size_t LeftOut() const { return leftOut_; }

 private:
  ParseMessage ReadCountedValue(std::string_view key, ScriptKeyMap& definition);
  ParseMessage ReadTextValue(std::string_view key, ScriptKeyMap& definition);
  ParseMessage ReadValueList(std::string_view key, ScriptKeyMap& definition);
  ParseMessage ReadRepeatedList(std::string_view key, ScriptKeyMap& definition);
  ParseMessage ReadCountedList(std::string_view key, ScriptKeyMap& definition);
  ParseMessage ReadTerminatedList(std::string_view key, ScriptKeyMap& definition);
  ParseMessage ReadNameSet(std::string_view key, ScriptKeyMap& definition);
  // Items separated by commas up to the end of the line: readItem reads one
  // item and hands back the token that follows it.
  template <class ReadItem>
  ParseMessage ReadLineList(ReadItem readItem);
  // «item * count»: when the token after an item is a "*" with more on the
  // line, reads the count and the token after it; count stays empty
  // otherwise.
  ParseMessage ReadItemCount(std::string_view& separator, std::optional<std::int32_t>& count);
  // Stores the items gathered in items_ as a list under the key.
  void StoreItems(ScriptKeyMap& definition, std::string_view key);
  // How many of `count` more items the list being read keeps; the rest
  // are counted as left out.
  std::size_t Room(std::size_t held, std::size_t count);

  ScriptTokenizer& tokens_;
  ScriptDatabase& database_;
  // The items of the list being read, moved into a list of their exact
  // number at its end.
  ScriptList items_;
  std::int64_t repeatBudget_ = kMostRepeatedCopies;
  std::size_t most_ = kUnboundedList;
  std::size_t leftOut_ = 0;
};
