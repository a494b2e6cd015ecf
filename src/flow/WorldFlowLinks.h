#pragma once

// The game flow's side of what a new game, the start of play and the save
// files ask of it: the event stack is reset through the game-flow object,
// the turn controller starts its turns, resumes after a load and writes and
// reads its own section, the map-object section of a save file is the
// flow's table of strategy-map objects, read back into the empty objects
// the campaign screens make (SetMapObjectFactory), a new game rebuilds the
// map objects when the world map is next entered, a load lets the flow's
// parts forget the world before, and the world's notices (the watched
// game's pause hint) join the flow's world messages.

#include "world/game/GameFlowLinks.h"

class GameCtrl;
class GameEvent;
class MapObjectFactory;

class WorldFlowLinks : public GameFlowLinks {
 public:
  WorldFlowLinks(GameEvent& flow, GameCtrl& turns) : flow_(flow), turns_(turns) {}
  void ResetEventStack() override;
  // The world scene deletes the map objects and runs the scenario's
  // statements again.
  void RequestMapRebuild() override;
  // texts: text, sound, face, answer variable.
  void QueueWorldMessage(const std::array<std::string, 4>& texts, std::int32_t number) override;
  // The flow's parts let go of what they kept of the world before.
  void AfterLoad() override;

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
