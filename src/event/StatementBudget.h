#pragma once

// How much the event runtime does before it yields the frame. A scenario's
// events run a few dozen statements in a frame; a loop that never waits (a
// while whose condition stays true) or a routine that calls itself would
// run on for ever within one frame, the game would stop answering, and each
// call of such a routine keeps another frame on the event stack. Far past
// anything a scenario does, the runtime stops with a script error that
// points at a statement: past a number of statements, or past an amount of
// work, since one statement may do much (copy or search a long list, search
// every unit, make a unit, read a file).
//
// The work is counted, never timed: each statement is charged what it does
// in work units, about what copying or comparing one short name costs. So a
// script is stopped at the same statement on every machine, in every build
// and under any load, and a seeded game plays the same everywhere.

#include <cstddef>
#include <cstdint>

#include "core/WorkMeter.h"
#include "script/WorkCharges.h"

class ScriptElement;

class StatementBudget {
 public:
  // Statements one run of the stepper (or of the battle events) may take.
  static constexpr std::int64_t kStatementsPerRun = 1'000'000;
  // Work one run may do. An opening that builds lists of thousands of names
  // and walks them a few thousand times over, and makes a few thousand
  // units, takes under half of it; the worst use of it takes a few seconds.
  static constexpr std::int64_t kWorkPerRun = 250'000'000;

  // What work costs, in the work meter's units (WorkMeter): a text copied,
  // compared or looked up costs one unit and one more for each 32 bytes; a
  // record looked at or searched one unit.
  static constexpr std::int64_t kBytesPerUnit = WorkMeter::kBytesPerUnit;
  // A statement stepped over, whatever it does besides: its dispatch.
  static constexpr std::int64_t kStatement = 10;
  // A unit record made (charged where units are made, GameData::CreateUnit).
  static constexpr std::int64_t kRecordMade = ::kRecordMade;
  // A file read (an image, a sound, music) or a sheet, picture or sprite
  // made: a few hundred microseconds or a few hundred kilobytes.
  static constexpr std::int64_t kFileOrPicture = 250'000;

  // One run: the budget starts afresh and the statements it spends are the
  // running ones until the run ends. Runs do not nest.
  class Run {
   public:
    explicit Run(StatementBudget& budget) : budget_(budget) { budget.Start(); }
    ~Run() { budget_.Stop(); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

   private:
    StatementBudget& budget_;
  };

  // Counts the statement about to run, which becomes the running one; a
  // ScriptStop naming its file and line when the run has taken its
  // statements.
  void Spend(const ScriptElement& statement) {
    if (running_ == nullptr) WorkMeter::Open(workLeft_, &Overrun, this);
    running_ = &statement;
    if (--statementsLeft_ < 0) Exhausted(statement);
    WorkMeter::Charge(kStatement);
  }
  // The running statement's work; a ScriptStop naming it when the run has
  // done its work. Nothing outside a run (the engine's own use of the
  // commands, which no script drives).
  static void Charge(std::int64_t units) { WorkMeter::Charge(units); }
  // The same for bytes copied or written.
  static void ChargeBytes(std::size_t bytes) { WorkMeter::ChargeBytes(bytes); }
  // The statement the run is running; null outside a run.
  const ScriptElement* Running() const { return running_; }
  // What the run has left.
  std::int64_t StatementsLeft() const { return statementsLeft_; }
  std::int64_t WorkLeft() const { return running_ != nullptr ? WorkMeter::Left() : workLeft_; }

 private:
  void Start() {
    statementsLeft_ = kStatementsPerRun;
    workLeft_ = kWorkPerRun;
    running_ = nullptr;
  }
  // The work left stays readable after the run; the meter closes.
  void Stop() {
    if (running_ != nullptr) {
      workLeft_ = WorkMeter::Left();
      WorkMeter::Close();
    }
    running_ = nullptr;
  }
  [[noreturn]] static void Exhausted(const ScriptElement& statement);
  [[noreturn]] static void Overrun(void* budget);

  std::int64_t statementsLeft_ = kStatementsPerRun;
  std::int64_t workLeft_ = kWorkPerRun;
  const ScriptElement* running_ = nullptr;
};
