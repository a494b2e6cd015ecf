// The turn controller's section of a save file: halted, game clear, turn,
// phase, the turn order as power names, the empty text.

#include <algorithm>
#include <string>
#include <vector>

#include "flow/turn/GameCtrl.h"
#include "script/GameData.h"
#include "script/save/LoadException.h"
#include "script/save/SaveStream.h"
#include "world/game/SaveBounds.h"
#include "world/power/PowerData.h"

void GameCtrl::Save(std::ostream& out) const {
  WriteSaveByte(out, halted ? 1 : 0);
  WriteSaveByte(out, gameClear ? 1 : 0);
  WriteSaveInt(out, turn);
  WriteSaveInt(out, phase);
  for (const PowerData* power : turnOrder) WriteSaveString(out, power->id);
  WriteSaveString(out, "");
}

void GameCtrl::Load(std::istream& in, bool skip) {
  std::uint8_t savedHalted = 0, savedClear = 0;
  std::int32_t savedTurn = 0, savedPhase = 0;
  ReadSaveByte(in, savedHalted);
  ReadSaveByte(in, savedClear);
  ReadSaveInt(in, savedTurn);
  ReadSaveInt(in, savedPhase);
  std::vector<std::string> names;
  for (std::string name;;) {
    ReadSaveString(in, name);
    if (name.empty()) break;
    TakeSaveBound(in, SaveBound::TurnOrder, 1);
    names.push_back(name);
  }
  // Phase 0 opens a turn, 1 is the actors', 2 + i the phase of the i-th
  // saved power and 2 + their number the new turn due: any other phase
  // could not be resumed (it would index past the turn order). A turn no
  // game reaches would step past the integers.
  if (savedPhase < 0 || savedPhase > 2 + static_cast<std::int64_t>(names.size()) || savedTurn < 0 ||
      savedTurn > kMostTurn) {
    throw LoadException("");
  }
  if (skip) return;

  halted = savedHalted != 0;
  gameClear = savedClear != 0;
  turn = savedTurn;
  turnOrder.clear();
  // A name that finds no power, or a power named twice, is dropped; the
  // phase keeps naming the same entry of the saved order (or the next one
  // kept).
  phase = savedPhase;
  for (std::size_t i = 0; i < names.size(); ++i) {
    PowerData* power = Data().FindPower(names[i]);
    const bool kept = power != nullptr && !power->id.empty() &&
                      std::find(turnOrder.begin(), turnOrder.end(), power) == turnOrder.end();
    if (kept) {
      turnOrder.push_back(power);
    } else if (static_cast<std::int64_t>(i) + 2 < savedPhase) {
      --phase;
    }
  }
  gameOverQueued_ = false;
}
