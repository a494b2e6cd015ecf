#pragma once

// How many statements the event runtime runs before it yields the frame.
// A scenario's events run a few dozen statements in a frame; a loop that
// never waits (a while whose condition stays true) or a routine that calls
// itself would run on for ever within one frame, the game would stop
// answering, and each call of such a routine keeps another frame on the
// event stack. Far past anything a scenario does, the runtime stops with a
// script error that points at the statement it was about to run.

#include <cstdint>

class ScriptElement;

class StatementBudget {
 public:
  // Statements one run of the stepper may take.
  static constexpr std::int64_t kStatementsPerRun = 1'000'000;

  // A new run of the stepper begins.
  void Start() { left_ = kStatementsPerRun; }
  // Counts the statement about to run; a GameException naming its file and
  // line when the run has taken its budget.
  void Spend(const ScriptElement& statement) {
    if (--left_ < 0) Exhausted(statement);
  }

 private:
  [[noreturn]] static void Exhausted(const ScriptElement& statement);

  std::int64_t left_ = kStatementsPerRun;
};
