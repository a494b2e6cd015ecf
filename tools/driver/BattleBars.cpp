/*
 * Joins the leaders' ids from both windows into one line and compares it with the last line
 * printed, so repeated calls stay quiet until a leader or the order changes.
 */
#include "BattleBars.h"

#include <cstdio>
#include <string>

#include "battle/ui/screen/AllLifeWnd.h"
#include "battle/ui/windows/CorpsWnd.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "platform/sys/TerminalText.h"
#include "world/unit/UnitData.h"

namespace {

// A null troop, leader or unit data gives "?", so callers may pass a null row.
std::string LeaderOf(const Troop* troop) {
  const Unit* leader = troop != nullptr ? troop->GetLeader() : nullptr;
  return leader != nullptr && leader->data != nullptr
             ? platform::TerminalTextFromCp932(leader->data->id)
             : "?";
}

}  // namespace

void TellBattleBars(std::int32_t frame) {
  static std::string told;
  CorpsWnd& corps = TheCorpsWnd();
  if (!corps.IsOpen()) {
    // A built line is never empty, so clearing this makes the next opening print even with the
    // same leaders.
    told.clear();
    return;
  }
  std::string bars = "corps bar:";
  for (std::int32_t i = 0; i < corps.buttonCount; ++i) {
    const Troop* troop = corps.buttonTroops[static_cast<std::size_t>(i)];
    // Null slots are skipped here, while a null row of the life list shows as "?".
    if (troop != nullptr) bars += " " + LeaderOf(troop);
  }
  bars += "; life list:";
  const AllLifeWnd& life = TheAllLifeWnd();
  for (std::int32_t row = 0; row < life.rowCount; ++row) {
    bars += " " + LeaderOf(life.rowTroops[static_cast<std::size_t>(row)]);
  }
  if (bars == told) return;
  told = bars;
  std::fprintf(stderr, "driver: battle bars at frame %d: %s\n", static_cast<int>(frame),
               bars.c_str());
}
