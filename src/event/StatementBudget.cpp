#include "event/StatementBudget.h"

#include "event/ScriptErrors.h"
#include "event/ScriptStop.h"

void StatementBudget::Exhausted(const ScriptElement& statement) {
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw ScriptStop(ScriptErrorText::RunawayScript(place.file, place.line, kStatementsPerRun));
}

void StatementBudget::TookTooLong(const ScriptElement& statement) {
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw ScriptStop(ScriptErrorText::RunawayTime(
      place.file, place.line, static_cast<std::int64_t>(kMostTime.count() / 1000)));
}
