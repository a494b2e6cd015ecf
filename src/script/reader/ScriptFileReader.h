#pragma once

// Reads script files into the script database: structures («unit taro :
// base { ... }»), value statements, commands and the if / rif / else / while
// / battle blocks. Stops at the first error and returns its message; the
// line counter then tells where the reading stood.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/reader/ScriptTokenizer.h"
#include "script/reader/ValueStatements.h"
#include "script/tree/ScriptDatabase.h"

class ScriptFileReader {
 public:
  explicit ScriptFileReader(ScriptDatabase& database);
  ScriptFileReader(const ScriptFileReader&) = delete;
  ScriptFileReader& operator=(const ScriptFileReader&) = delete;

  // Starts a folder pass: clears the definition markers (which report a
  // definition written twice within one pass). In the base pass the default
  // folder completes a script2 scenario: definitions the scenario already has
  // are read and dropped, and scenarios it adds are switched off.
  void BeginPass(bool basePass);
  // In reparse mode a tagged definition is replaced by its new reading.
  void SetReparseMode(bool reparse) { reparse_ = reparse; }

  // Reads one file, plain or scrambled. The message of the first error, or
  // nothing when the whole file was read.
  ParseMessage ParseFile(const std::string& path);
  // Reads a text as the file of the given path (the path only goes to the
  // reparse file list).
  ParseMessage ParseText(std::string_view text, const std::string& path = {});

  // Lines the tokeniser had read when the reading stopped.
  std::int32_t LineCount() const { return tokens_.LineCount(); }

 private:
  void ResetFileState();
  ParseMessage Run();
  ParseMessage ParseStructureHead(const std::string& word);
  ParseMessage ParseTaggedStructureHead(const std::string& tag);
  ParseMessage CloseBlock();
  ParseMessage ParseIf(const std::string& word);
  ParseMessage ParseWhile();
  ParseMessage ParseBattle();
  ParseMessage ParseElse(ScriptIF& branch);
  ParseMessage ParseDataOrCall(const std::string& word);
  ParseMessage ParseCommandArgs(ScriptFunc& call);
  void EndStructure();

  ScriptDatabase& database_;
  ScriptTokenizer tokens_;
  ValueStatementReader values_;

  // Pass state.
  bool basePass_ = false;
  bool reparse_ = false;
  std::set<std::string> markers_;
  std::string currentFile_;

  // File state.
  std::string kind_;                          // empty between structures
  ScriptTagMap* tags_ = nullptr;              // the open structure's kind
  ScriptKeyMap* definition_ = nullptr;        // null until the head is complete
  std::vector<ScriptList*> lists_;            // open statement lists, innermost last
  std::map<std::size_t, ScriptIF*> openIfs_;  // depth before its then-list -> if
  std::set<std::size_t> elseIfDepths_;
  ScriptKeyMap scratchDefinition_;
  ScriptList scratchList_;
};
