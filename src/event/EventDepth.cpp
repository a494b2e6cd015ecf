#include "event/EventDepth.h"

#include "event/GameException.h"
#include "event/ScriptErrors.h"

void EventDepth::TooDeep(const ScriptElement* start, const ScriptElement* stopped,
                         std::size_t bound) {
  ScriptErrorText::StatementPlace place;
  if (start != nullptr || stopped != nullptr)
    place = ScriptErrorText::PlaceOf(start != nullptr ? *start : *stopped);
  throw GameException(ScriptErrorText::RunawayEvents(place.file, place.line, bound));
}

void EventDepth::TooNested(const ScriptElement& statement) {
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw GameException(ScriptErrorText::NestingTooDeep(place.file, place.line, kMostNesting));
}
