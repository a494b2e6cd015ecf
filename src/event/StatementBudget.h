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
// A run's work comes from a reserve that every run of the same runner draws
// from (the stepper's, the battle's conditions and events: one script's work,
// whoever runs it) and that every frame fills again by a fixed amount, up
// to what one run may do. A heavy opening, or a burst after quiet frames,
// has the whole of it; a script that works hard frame after frame, each
// run under the bound, drains it and is stopped as a loop that never waits
// is, at the statement whose work takes the reserve past its end.
//
// The work is counted, never timed: each statement is charged what it does
// in work units, about what copying or comparing one short name costs, and
// the reserve fills by frames, not by time. So a script is stopped at the
// same statement on every machine, in every build and under any load, and a
// seeded game plays the same everywhere.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/WorkMeter.h"
#include "script/WorkCharges.h"

class ScriptElement;

class StatementBudget {
 public:
  // Statements one run of the stepper (or of the battle events) may take.
  static constexpr std::int64_t kStatementsPerRun = 1'000'000;
  // Work one run may do at most: the reserve when it is full. An opening
  // that builds lists of thousands of names and walks them a few thousand
  // times over, and makes a few thousand units, takes under half of it; the
  // worst use of it takes a few seconds.
  static constexpr std::int64_t kWorkPerRun = 250'000'000;
  // What each frame adds to the reserve: the work scripts may do on
  // average, frame after frame (some milliseconds of a 40 ms frame). The
  // default scenario's scripts do some hundreds of units a frame over a
  // whole game, 41,000 a frame over its event battle and 1,170,000 at most
  // in one frame; an ordinary statement costs some 40 units, the heaviest
  // ordinary ones (a backdrop drawn, a battle ended) 4 to 5 million, once.
  // A loop that never waits does some 40 units a pass.
  static constexpr std::int64_t kWorkPerFrame = 1'000'000;
  // Frames in which an empty reserve fills again.
  static constexpr std::int64_t kFramesToFill = kWorkPerRun / kWorkPerFrame;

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

  StatementBudget() : frame_(WorkMeter::Frames()) {}

  // One run: the statements start afresh, the work is what the reserve
  // holds, and the statements it spends are the running ones until the run
  // ends. Runs do not nest.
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
    if (running_ == nullptr) WorkMeter::Open(reserve_, &Overrun, this);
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
  // The work the run may still do: the reserve as it stands (as the last
  // run left it, without the frames passed since).
  std::int64_t WorkLeft() const { return running_ != nullptr ? WorkMeter::Left() : reserve_; }
  // The work the run going on, or the last one, has done.
  std::int64_t WorkDone() const { return runStart_ - std::max<std::int64_t>(WorkLeft(), 0); }

 private:
  void Start();
  // The work left stays readable after the run; the meter closes.
  void Stop() {
    if (running_ != nullptr) {
      reserve_ = std::max<std::int64_t>(WorkMeter::Left(), 0);
      WorkMeter::Close();
    }
    running_ = nullptr;
  }
  [[noreturn]] static void Exhausted(const ScriptElement& statement);
  [[noreturn]] static void Overrun(void* budget);

  std::int64_t statementsLeft_ = kStatementsPerRun;
  std::int64_t reserve_ = kWorkPerRun;
  // The reserve at the start of the run going on or the last one.
  std::int64_t runStart_ = kWorkPerRun;
  // The frame up to which the reserve has been filled.
  std::uint64_t frame_ = 0;
  const ScriptElement* running_ = nullptr;
};
