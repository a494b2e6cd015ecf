#pragma once

// The game flow's side of what a new game, the start of play and the save
// files ask of it: the event stack is reset through the game-flow object,
// and the map-object section of a save file is the flow's table of
// strategy-map objects, read back into the empty objects the campaign
// screens make (SetMapObjectFactory). The turn controller's parts keep the
// world's stand-ins until that subsystem takes them over.

#include "world/game/GameFlowLinks.h"

class GameEvent;
class MapObjectFactory;

class WorldFlowLinks : public GameFlowLinks {
 public:
  explicit WorldFlowLinks(GameEvent& flow) : flow_(flow) {}
  void ResetEventStack() override;

  // Without a factory a section with entries cannot be read back (the
  // stand-in's reading).
  void SetMapObjectFactory(MapObjectFactory* factory) { factory_ = factory; }
  void SaveMapObjects(std::ostream& out) override;
  void LoadMapObjects(std::istream& in, bool skip) override;

 private:
  GameEvent& flow_;
  MapObjectFactory* factory_ = nullptr;
};
