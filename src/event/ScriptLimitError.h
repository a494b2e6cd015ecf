#pragma once

// A script wanted more than the runtime lets it hold. Raised where the
// bound is kept, without knowing the statement; the command frame turns it
// into a GameException that names the statement's file and line.

#include <cstddef>
#include <exception>

// What the commands that write lists of values into script variables
// (setud, setPM, entryItem, addItem) may leave in the table of script
// variables, as ScriptVariables::Bytes counts it. A scenario's variables,
// saved with every game, take a few megabytes even with hundreds of powers
// (every pair's friendship); 128 MiB is far past that and far below what
// the machine has.
inline constexpr std::size_t kMostVariableBytes = std::size_t{128} << 20;

class ScriptLimitError : public std::exception {
 public:
  enum class Kind {
    LocalLists,       // the event-local lists together
    ScriptVariables,  // the values of the script variables together
  };
  explicit ScriptLimitError(Kind kind) : kind_(kind) {}
  Kind What() const { return kind_; }
  const char* what() const noexcept override { return "script limit"; }

 private:
  Kind kind_;
};
