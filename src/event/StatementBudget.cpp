#include "event/StatementBudget.h"

#include "event/ScriptErrors.h"
#include "event/ScriptStop.h"

void StatementBudget::Exhausted(const ScriptElement& statement) {
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw ScriptStop(ScriptErrorText::RunawayScript(place.file, place.line, kStatementsPerRun));
}

void StatementBudget::Overrun(void* budget) {
  const ScriptElement& statement = *static_cast<StatementBudget*>(budget)->running_;
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw ScriptStop(ScriptErrorText::RunawayWork(place.file, place.line, kWorkPerRun));
}
