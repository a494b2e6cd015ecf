#include "event/EventDepth.h"

#include "event/GameException.h"
#include "event/ScriptErrors.h"

void EventDepth::TooDeep(const ScriptElement* start, const ScriptElement& stopped) {
  const ScriptErrorText::StatementPlace place =
      ScriptErrorText::PlaceOf(start != nullptr ? *start : stopped);
  throw GameException(ScriptErrorText::RunawayEvents(place.file, place.line, kMostFrames));
}
