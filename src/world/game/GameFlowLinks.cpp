#include "world/game/GameFlowLinks.h"

#include "core/Installed.h"
#include "script/GameData.h"
#include "script/save/LoadException.h"
#include "script/save/SaveStream.h"
#include "world/game/SaveBounds.h"

namespace {

Installed<GameFlowLinks> flowLinksSlot{"GameFlowLinks"};

constexpr std::array<std::string_view, 4> kMapMarkers = {"00000000", "11111111", "22222222",
                                                         "33333333"};

}  // namespace

GameFlowLinks& FlowLinks() {
  return *flowLinksSlot;
}

void SetGameFlowLinks(GameFlowLinks* links) {
  flowLinksSlot.Set(links);
}

void GameFlowLinks::SaveTurnSection(std::ostream& out, const GameData& data) {
  WriteSaveByte(out, 0);  // halted
  WriteSaveByte(out, 0);  // game cleared
  WriteSaveInt(out, data.CurrentTurn());
  WriteSaveInt(out, 0);  // phase
  WriteSaveString(out, "");
}

void GameFlowLinks::LoadTurnSection(std::istream& in, bool) {
  std::uint8_t flag = 0;
  std::int32_t turn = 0, phase = 0;
  ReadSaveByte(in, flag);
  ReadSaveByte(in, flag);
  ReadSaveInt(in, turn);
  ReadSaveInt(in, phase);
  std::int32_t powers = 0;
  std::string name;
  for (ReadSaveString(in, name); !name.empty(); ReadSaveString(in, name)) {
    TakeSaveBound(in, SaveBound::TurnOrder, 1);
    ++powers;
  }
  // Phase 0 starts a turn, 1 is the actors', 2 and on the powers' in turn
  // order: anything else cannot be resumed; nor can a turn no game reaches.
  if (phase < 0 || phase > 2 + powers || turn < 0 || turn > kMostTurn) {
    throw LoadException("");
  }
}

void GameFlowLinks::QueueWorldMessage(const std::array<std::string, 4>&, std::int32_t) {}

void GameFlowLinks::SaveMapObjects(std::ostream& out) {
  for (std::string_view marker : kMapMarkers) WriteSaveString(out, marker);
}

void GameFlowLinks::LoadMapObjects(std::istream& in, bool, const KnownSpotCheck&) {
  // A missing or wrong opening marker means a save without the section.
  std::string text;
  try {
    ReadSaveString(in, text);
  } catch (const LoadException&) {
    return;
  }
  if (text != kMapMarkers[0]) return;
  for (std::size_t i = 1; i < kMapMarkers.size(); ++i) {
    ReadSaveString(in, text);
    if (text != kMapMarkers[i]) throw LoadException("");
  }
}
