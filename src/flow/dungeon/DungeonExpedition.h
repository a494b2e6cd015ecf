#pragma once

// A dungeon expedition of the player's hero as the game flow keeps it: the
// dungeon and the floor being explored, the floor's map waiting for (or
// running in) the battle scene, the floor-goal flag its exit sets, and the
// party. The floors themselves (their settings, maps and objects) belong to
// the battle field, reached through DungeonFloors.

#include <cstdint>
#include <string>
#include <vector>

// What the expedition asks of the battle field. Until it is installed there
// is no floor: an empty map and nothing to remove.
class DungeonFloors {
 public:
  virtual ~DungeonFloors() = default;
  // Reads the floor's settings into the expedition (its time limit and
  // fog) and builds its map in the battle-map format (empty: no map). A maze
  // that cannot be built throws GameException.
  virtual std::vector<std::uint8_t> BuildFloor(const std::string& /*dungeon*/,
                                               std::int32_t /*floorIndex*/) {
    return {};
  }
  // Takes the floor's objects off the field and deletes them.
  virtual void RemoveFloorObjects() {}
};

struct DungeonExpedition {
  std::string name;  // the dungeon's definition name
  std::int32_t floorIndex = 0;
  // Set from a floor's start until the expedition ends: the battle scene
  // builds this floor, and the battle step watches it.
  bool floorMapSet = false;
  std::vector<std::uint8_t> floorMap;
  // Set by the floor's exit when a party unit reaches it.
  bool goalReached = false;
  // The floor's battle clock (0 or less: no limit) and its fog ("blind":
  // 0 none, the fog's darkness up to 255, above that also on the mini-map).
  std::int32_t timeLimit = 0;
  std::int32_t blind = 0;
  // The hero's id: the one army, from the blank spot.
  std::string party;
  // The floor's steps, and every tenth of them.
  std::int32_t cadence = 0;
  std::int32_t frames = 0;

  // The battle field's floors; null: none installed.
  DungeonFloors* floors = nullptr;
  DungeonFloors& Floors() const;

  // The current floor counted from 1.
  std::int32_t FloorNumber() const { return floorIndex + 1; }
  // No expedition any more (the floors stay installed).
  void End();
};
