#pragma once

// What the strategy-map objects read of the running game beyond their own
// records: the turn controller (whose turn it is) and the game manager
// (named locks, sounds, dialogs pending). The game flow sets it when it
// enters the strategy map; tests set their own and reset it.

class GameMngBase;
class TurnQueries;

struct MapContext {
  const TurnQueries* turn = nullptr;
  GameMngBase* root = nullptr;
  // A dialog request is waiting: the battle effects and the marches wait.
  bool (*dialogPending)() = nullptr;
};

MapContext& TheMapContext();
void ResetMapContext();
