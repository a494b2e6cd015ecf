#include "event/StatementBudget.h"

#include "event/GameException.h"
#include "event/ScriptErrors.h"
#include "script/tree/ScriptElement.h"

void StatementBudget::Exhausted(const ScriptElement& statement) {
  const auto* placed = dynamic_cast<const ScriptStatement*>(&statement);
  throw GameException(ScriptErrorText::RunawayScript(placed != nullptr ? placed->file : nullptr,
                                                     placed != nullptr ? placed->line : 0,
                                                     kStatementsPerRun));
}
