/*
 * Creates the exit, entrance and treasure boxes that a map load asks for and owns them until the
 * floor is cleared away. Install hangs Make on the stage's hook; the map loader then calls it for
 * each such chip and files the returned raw pointer in the stage's lists. Those pointers are
 * borrowed, so RemoveFloorObjects takes them out of window and stage before the objects are
 * deleted.
 */
#include "battle/field/dungeon/DungeonObjectStore.h"

#include <algorithm>

#include "battle/field/dungeon/DungeonFloor.h"
#include "battle/field/dungeon/DungeonObjects.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/loop/GameWindow.h"
#include "script/GameData.h"

DungeonObjectStore::DungeonObjectStore() = default;
DungeonObjectStore::~DungeonObjectStore() = default;

void DungeonObjectStore::Install(NewGameStage& stage) {
  // The hook keeps this store and the stage by reference, so both must outlive it.
  stage.hooks.makeDungeonObject = [this, &stage](const ObjectChipDef& definition, IntPoint point) {
    return Make(stage, definition, point);
  };
}

Chara* DungeonObjectStore::Make(NewGameStage& stage, const ObjectChipDef& def, IntPoint point) {
  const bool quarter = stage.IsQuarter();
  std::unique_ptr<DGoal> object;
  switch (def.type) {
    case ObjectType::Goal:
      object = std::make_unique<DGoal>(stage.window, point.x, point.y, def.width, def.height,
                                       def.image, quarter);
      break;
    case ObjectType::Start:
      object = std::make_unique<DStart>(stage.window, point.x, point.y, def.width, def.height,
                                        def.image, quarter);
      break;
    case ObjectType::Box: {
      GameData* data = CurrentGameData();
      if (data == nullptr) return nullptr;
      // The map's running number: the ordinary boxes met so far.
      const auto number = static_cast<std::int32_t>(
          std::count_if(stage.treasureBoxes.begin(), stage.treasureBoxes.end(), [](Chara* box) {
            const auto* item = dynamic_cast<DItem*>(box);
            return item != nullptr && item->ordinary;
          }));
      const BoxRecord record = GetBoxRecord(*data, CurrentDungeonFloor(), def.name, number);
      const bool opened =
          data->HasVar(record.flagVariable) && data->GetVar(record.flagVariable).number != 0;
      auto box =
          std::make_unique<DItem>(stage.window, point.x, point.y, def.width, def.height, def.image,
                                  quarter, def.name, record.contents, opened ? -1 : number);
      // Set even for an opened box, whose number is -1, so that it still counts and later boxes
      // keep their numbers between visits.
      box->ordinary = record.objectName.empty();
      object = std::move(box);
      break;
    }
    default:
      return nullptr;
  }
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

void DungeonObjectStore::RemoveFloorObjects(NewGameStage& stage) {
  // Ownership is looked up in objects_, so the store may be emptied only after both uses below.
  const auto owned = [this](const Chara* object) {
    return std::any_of(objects_.begin(), objects_.end(),
                       [object](const auto& own) { return own.get() == object; });
  };
  for (Chara* object : stage.mapObjects) {
    if (owned(object) && stage.window != nullptr) stage.window->RemoveChara(object, false);
  }
  std::erase_if(stage.mapObjects, owned);
  stage.dungeonGoal = nullptr;
  stage.dungeonStart = nullptr;
  stage.treasureBoxes.clear();
  Clear();
}

void DungeonObjectStore::Clear() {
  objects_.clear();
}

DungeonObjectStore& TheDungeonObjects() {
  static DungeonObjectStore store;
  return store;
}
