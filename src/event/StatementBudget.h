#pragma once

// How much the event runtime runs before it yields the frame. A scenario's
// events run a few dozen statements in a frame; a loop that never waits (a
// while whose condition stays true) or a routine that calls itself would
// run on for ever within one frame, the game would stop answering, and each
// call of such a routine keeps another frame on the event stack. Far past
// anything a scenario does, the runtime stops with a script error that
// points at the statement it was about to run: past a number of statements,
// or past a time that the statements of no scenario take in a frame, since
// one statement may do much (copy a long list, search every unit).

#include <chrono>
#include <cstdint>

class ScriptElement;

class StatementBudget {
 public:
  using Clock = std::chrono::steady_clock;

  // Statements one run of the stepper may take.
  static constexpr std::int64_t kStatementsPerRun = 1'000'000;
  // The time one run may take.
  static constexpr std::chrono::milliseconds kMostTime{3000};

  // A new run of the stepper begins; it may take the time set (kMostTime
  // unless SetMostTime changed it).
  void Start() { Start(mostTime_); }
  // The same with the given time.
  void Start(std::chrono::milliseconds most) {
    left_ = kStatementsPerRun;
    deadline_ = Clock::now() + most;
  }
  // The time each run started by Start() may take. Tests that count
  // statements lift it, so that a slow machine does not stop them by time
  // before the count.
  void SetMostTime(std::chrono::milliseconds most) { mostTime_ = most; }
  // Counts the statement about to run; a GameException naming its file and
  // line when the run has taken its budget. The clock is read once every
  // kClockEvery statements.
  void Spend(const ScriptElement& statement) {
    if (--left_ < 0) Exhausted(statement);
    if (left_ % kClockEvery == 0 && Clock::now() > deadline_) TookTooLong(statement);
  }

 private:
  static constexpr std::int64_t kClockEvery = 1024;

  [[noreturn]] static void Exhausted(const ScriptElement& statement);
  [[noreturn]] static void TookTooLong(const ScriptElement& statement);

  std::chrono::milliseconds mostTime_ = kMostTime;
  std::int64_t left_ = kStatementsPerRun;
  Clock::time_point deadline_ = Clock::time_point::max();
};
