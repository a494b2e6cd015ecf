#pragma once

// Reads script files into the script database: structures («unit taro :
// base { ... }»), value statements, commands and the if / rif / else / while
// / battle blocks. Stops at the first error and returns its message; the
// line counter then tells where the reading stood.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/memory/MemoryShares.h"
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

  // What the database may hold of what the files one reader reads (a
  // scenario's, with the default folder's in a script2 scenario) make, as
  // it is counted while they are read: the arena's bytes handed out (every
  // node, list entry and map entry) and the texts of the tokens taken
  // (ScriptTokenizer::TakenBytes). The reading stops at the token that
  // passes it. What a byte of file makes differs by the script: densely
  // written script (calls of ten one-letter arguments) makes 36 bytes
  // counted a byte, the default scenario's own script 11, and memory holds
  // 1.24 to 1.4 times what is counted: the bound is the scripts' share over
  // the larger, some 1.8 MB of dense script or 6 MB of the default
  // scenario's kind.
  static constexpr std::uint64_t kMostScriptHeldBytes = memshare::kScriptsCounted;
  // The files one reader reads are at most this large together, whatever
  // they make: each is held whole while it is read, and comments and
  // blank lines make nothing but take their reading's time.
  static constexpr std::uint64_t kMostScriptBytes = std::uint64_t{16} << 20;

  // Reads one file, plain or scrambled. The message of the first error, or
  // nothing when the whole file was read. A file that would take the files
  // read so far past kMostScriptBytes is refused before it is read, and the
  // reading stops where what the database holds passes
  // kMostScriptHeldBytes.
  ParseMessage ParseFile(const std::string& path);
  // Reads a text as the file of the given path (the path only goes to the
  // reparse file list).
  ParseMessage ParseText(std::string_view text, const std::string& path = {});

  // What the database holds of what this reader read, as it is counted
  // against kMostScriptHeldBytes.
  std::uint64_t HeldBytes() { return database_.Arena().BytesHandedOut() + tokens_.TakenBytes(); }

  // Lines the tokeniser had read when the reading stopped.
  std::int32_t LineCount() const { return tokens_.LineCount(); }

 private:
  void ResetFileState();
  ParseMessage Run();
  ParseMessage ParseStructureHead(std::string_view word);
  ParseMessage ParseTaggedStructureHead(std::string_view tag);
  ParseMessage CloseBlock();
  ParseMessage ParseIf(std::string_view word);
  ParseMessage ParseWhile();
  ParseMessage ParseBattle();
  ParseMessage ParseElse(ScriptIF& branch);
  ParseMessage ParseDataOrCall(std::string_view word);
  // The next token is "(" inside a statement list (the token stays held).
  bool IsCallNext();
  ParseMessage ParseCommandArgs(ScriptFunc& call);
  void EndStructure();
  // In debug mode tells the author which list under the key passed its
  // bound and where (a few times a reading).
  void ReportListCut(std::string_view key);
  // Gives the statement the file and the line it was read from.
  void Place(ScriptStatement& statement) const {
    statement.file = fileInArena_;
    statement.line = statementLine_;
  }
  // Marks a definition as read in this pass.
  void Mark(const ScriptKeyMap& definition) { marked_.push_back(&definition); }
  bool IsMarked(const ScriptKeyMap& definition);
  // The open if whose then-list lies at the depth (none: null), and the
  // depths of the else lists an «else if» opened.
  ScriptIF* OpenIfAt(std::size_t depth) const;
  void SetOpenIf(std::size_t depth, ScriptIF* branch);
  bool TakeElseIfDepth(std::size_t depth);

  ScriptDatabase& database_;
  // The bytes of the files read so far.
  std::uint64_t bytesRead_ = 0;
  ScriptTokenizer tokens_;
  ValueStatementReader values_;

  // Pass state. The definitions read in this pass (a definition written
  // twice within one pass is an error); a definition keeps its place in
  // its kind's map for as long as it exists, so its address names it.
  bool basePass_ = false;
  bool reparse_ = false;
  // Most definitions are marked and never asked about, so the marks are
  // indexed only when asked.
  std::vector<const ScriptKeyMap*> marked_;
  std::unordered_set<const ScriptKeyMap*> markedIndex_;
  std::size_t indexedMarks_ = 0;
  std::string currentFile_;
  const char* fileInArena_ = nullptr;
  std::int32_t statementLine_ = 0;  // where the statement being read began
  std::size_t listCutsReported_ = 0;

  // File state.
  enum class KindForm { Statements, Values, Texts, Attributes };
  std::string kind_;  // empty between structures
  std::string tag_;   // the open definition's tag, empty in an untagged kind
  KindForm kindForm_ = KindForm::Statements;
  ScriptTagMap* tags_ = nullptr;        // the open structure's kind
  ScriptKeyMap* definition_ = nullptr;  // null until the head is complete
  std::vector<ScriptList*> lists_;      // open statement lists, innermost last
  std::vector<ScriptIF*> openIfs_;      // by the depth before its then-list
  std::vector<bool> elseIfDepths_;
  ScriptKeyMap scratchDefinition_;
  ScriptList scratchList_;
};
