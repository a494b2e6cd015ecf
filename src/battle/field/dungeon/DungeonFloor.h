#pragma once

// The settings of one dungeon floor, read from the scenario's "dungeon"
// definition: the maze's size and digging weights, the chips it is built
// of, the monsters and treasure of the floor, its time limit, fog and
// backdrop colours. The battle field keeps the record of the floor being
// explored; it is overwritten for every floor.

#include <cstdint>
#include <string>
#include <vector>

class GameData;

struct DungeonFloor {
  std::string dungeonName;
  std::int32_t floorIndex = 0;  // 0 for the first floor
  std::int32_t timeLimit = 500;
  std::int32_t mazeWidth = 20;
  std::int32_t mazeHeight = 20;
  std::int32_t cellScale = 5;  // map cells across one maze cell
  std::int32_t seed = 0;       // 0: the maze differs on every visit
  std::int32_t maxPasses = 1;
  std::int32_t straightWeight = 1;
  std::int32_t turnWeight = 1;
  std::int32_t crossingWeight = 1;
  std::int32_t blind = 0;
  // A battle map of the stage folder (without ".map") instead of a maze.
  std::string map;
  // The floor chip and the object chips of the wall, the entrance, the
  // exit and an ordinary treasure box.
  std::string floor;
  std::string wall;
  std::string start;
  std::string goal;
  std::string box;
  std::vector<std::string> monsters;
  std::vector<std::string> items;
  // What ordinary box number i holds: the items as the floor keeps them.
  std::vector<std::string> boxContents;
  std::vector<std::int32_t> colours;
};

// Fills the floor from the dungeon's definition: the plain keys, then the
// floor's own keys (the key, "@" and the floor number counted from 1), the
// monster and item lists cut to "monster_num" and "item_num" at random.
void ReadDungeonFloor(GameData& data, std::int32_t index, DungeonFloor& floor,
                      const std::string& name);

// The floor being explored (the map loader's boxes read it).
DungeonFloor& CurrentDungeonFloor();
