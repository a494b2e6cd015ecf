#pragma once

// The objects every battle unit and troop works with: the game root (task
// list, window, sound), the game data, the game-flow object, the battle
// stage and its world model. Set once by the program after loading (tests
// set their own); a unit copies them when it is made.

class GameData;
class GameEvent;
class GameMngBase;
class NewGameModel;
class NewGameStage;

struct UnitWorld {
  GameMngBase* root = nullptr;
  GameData* data = nullptr;
  GameEvent* flow = nullptr;
  NewGameStage* stage = nullptr;
  NewGameModel* model = nullptr;
};

UnitWorld& TheUnitWorld();
// Every pointer back to null.
void ResetUnitWorld();
