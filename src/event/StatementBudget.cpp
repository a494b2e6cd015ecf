/*
 * Refills the work reserve as a run starts and raises the two errors that end a run, one for its
 * statements and one for its work.
 */
#include "event/StatementBudget.h"

#include "event/ScriptErrors.h"
#include "event/ScriptStop.h"

void StatementBudget::Start() {
  statementsLeft_ = kStatementsPerRun;
  // The frames passed since the reserve was last filled fill it again.
  const std::uint64_t now = WorkMeter::Frames();
  const std::uint64_t frames = now - frame_;
  frame_ = now;
  // Tested before the multiplication, so a huge frame count cannot overflow it: 250 frames or more
  // fill the reserve outright, 3 frames add 3,000,000.
  if (frames >= static_cast<std::uint64_t>(kFramesToFill)) {
    reserve_ = kWorkPerRun;
  } else {
    reserve_ = std::min(kWorkPerRun, reserve_ + static_cast<std::int64_t>(frames) * kWorkPerFrame);
  }
  runStart_ = reserve_;
  // Null makes the run's first Spend open the meter with this reserve.
  running_ = nullptr;
}

void StatementBudget::Exhausted(const ScriptElement& statement) {
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw ScriptStop(ScriptErrorText::RunawayScript(place.file, place.line, kStatementsPerRun));
}

void StatementBudget::Overrun(void* budget) {
  const ScriptElement& statement = *static_cast<StatementBudget*>(budget)->running_;
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw ScriptStop(
      ScriptErrorText::RunawayWork(place.file, place.line, kWorkPerRun, kWorkPerFrame));
}
