#pragma once

// The game flow's side of what a new game, the start of play and the save
// files ask of it: the event stack is reset through the game-flow object,
// and the turn controller starts its turns, resumes after a load and
// writes and reads its own section. The strategy map's parts keep the
// world's stand-ins until that subsystem takes them over.

#include "world/game/GameFlowLinks.h"

class GameCtrl;
class GameEvent;

class WorldFlowLinks : public GameFlowLinks {
 public:
  WorldFlowLinks(GameEvent& flow, GameCtrl& turns) : flow_(flow), turns_(turns) {}
  void ResetEventStack() override;

  void ResetTurn() override;
  void StartTurns() override;
  void SaveTurnSection(std::ostream& out, const GameData& data) override;
  void LoadTurnSection(std::istream& in, bool skip) override;
  void ResumeAfterLoad() override;

 private:
  GameEvent& flow_;
  GameCtrl& turns_;
};
