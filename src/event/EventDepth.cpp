/*
 * Turns a broken bound on events or nesting into a thrown ScriptStop that names the script place,
 * so control never returns to the check.
 */
#include "event/EventDepth.h"

#include "event/ScriptErrors.h"
#include "event/ScriptStop.h"

void EventDepth::TooDeep(const ScriptElement* start, const ScriptElement* stopped,
                         std::size_t bound) {
  ScriptErrorText::StatementPlace place;
  // With neither statement known, the place keeps its defaults.
  if (start != nullptr || stopped != nullptr)
    place = ScriptErrorText::PlaceOf(start != nullptr ? *start : *stopped);
  throw ScriptStop(ScriptErrorText::RunawayEvents(place.file, place.line, bound));
}

void EventDepth::TooNested(const ScriptElement& statement) {
  const ScriptErrorText::StatementPlace place = ScriptErrorText::PlaceOf(statement);
  throw ScriptStop(ScriptErrorText::NestingTooDeep(place.file, place.line, kMostNesting));
}
