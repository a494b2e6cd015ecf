#pragma once

// The maker and owner of the dungeon objects of the maps the stage loads:
// the map loader's hook for object chips of the goal, start and box types.
// Boxes are numbered on each map in the order the loader meets them; a box
// whose opening counter is set stands open. The objects live until the
// floor ends (RemoveFloorObjects) or the next floor is set up.

#include <memory>
#include <vector>

#include "core/Directions.h"
#include "core/IntRect.h"

class Chara;
class DGoal;
class GameData;
class GameWindow;
class NewGameStage;
struct ObjectChipDef;

class DungeonObjectStore {
 public:
  DungeonObjectStore();
  ~DungeonObjectStore();

  // Makes the stage's loads create dungeon objects through this store.
  void Install(NewGameStage& stage);
  // The object for the chip at the stage point; null for another type.
  Chara* Make(NewGameStage& stage, const ObjectChipDef& definition, IntPoint point);
  // The exit, the entrance and the boxes leave the window (task list, view,
  // model) and the stage's lists, and are deleted; the map's other objects
  // stay with the scene.
  void RemoveFloorObjects(NewGameStage& stage);
  // Deletes the store's objects; only once no window holds them (the scene
  // that showed them has been cleared).
  void Clear();
  std::size_t Count() const { return objects_.size(); }

 private:
  std::vector<std::unique_ptr<DGoal>> objects_;
};

DungeonObjectStore& TheDungeonObjects();
