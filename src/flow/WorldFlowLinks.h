#pragma once

// The game flow's side of what a new game, the start of play and the save
// files ask of it: the event stack is reset through the game-flow object,
// the turn controller starts its turns, resumes after a load and writes and
// reads its own section, and the map-object section of a save file is the
// flow's table of strategy-map objects, read back into the empty objects
// the campaign screens make (SetMapObjectFactory). The other parts keep the
// world's stand-ins until that subsystem takes them over.

#include "world/game/GameFlowLinks.h"

class GameCtrl;
class GameEvent;
class MapObjectFactory;

class WorldFlowLinks : public GameFlowLinks {
 public:
  WorldFlowLinks(GameEvent& flow, GameCtrl& turns) : flow_(flow), turns_(turns) {}
  void ResetEventStack() override;

  // Without a factory a section with entries cannot be read back (the
  // stand-in's reading).
  void SetMapObjectFactory(MapObjectFactory* factory) { factory_ = factory; }
  void SaveMapObjects(std::ostream& out) override;
  void LoadMapObjects(std::istream& in, bool skip, const KnownSpotCheck& known) override;

  void ResetTurn() override;
  void StartTurns() override;
  void SaveTurnSection(std::ostream& out, const GameData& data) override;
  void LoadTurnSection(std::istream& in, bool skip) override;
  void ResumeAfterLoad() override;

 private:
  GameEvent& flow_;
  GameCtrl& turns_;
  MapObjectFactory* factory_ = nullptr;
};
