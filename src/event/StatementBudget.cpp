#include "event/StatementBudget.h"

#include "event/GameException.h"
#include "event/ScriptErrors.h"

void StatementBudget::Exhausted(const ScriptElement& statement) {
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw GameException(ScriptErrorText::RunawayScript(place.file, place.line, kStatementsPerRun));
}
