#pragma once

// The map of a dungeon floor, built in memory in the battle-map format: a
// named battle map read whole, or a maze dug by random diggers from the
// floor's settings, with the entrance, the exit, the monsters' points and
// the treasure boxes placed on the cells the diggers opened.
//
// The maze is refused with a script error (GameException) when it cannot be
// built: a cell scale, width or height below 1, a map of 256 cells or more
// across or down, a map larger than the buffer, or a maze that no attempt
// opens wide enough.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameData;
struct DungeonFloor;

inline constexpr std::size_t kDungeonMapBufferSize = 2000000;

struct MazeCell {
  std::int32_t passes = 0;  // diggers that passed; -1 rock
  bool start = false;
  bool startArea = false;
  bool goal = false;
  // Every monster placed here, in placement order.
  std::vector<std::string> monsters;
  std::string item;
};

struct Maze {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<MazeCell> cells;  // row order
  MazeCell& At(std::int32_t x, std::int32_t y) {
    return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)];
  }
};

// Digs the maze of the floor (seeding the generator with the floor's seed
// when it has one), places its contents and turns the cells far from every
// opened cell into rock.
Maze GenerateMaze(const DungeonFloor& floor);

// The maze in the battle-map format, (width × scale) × (height × scale)
// cells; objectExists tells whether an item names an object chip (a box of
// its own) or goes into the floor's ordinary box.
std::vector<std::uint8_t> WriteMazeMap(Maze& maze, const DungeonFloor& floor,
                                       const std::function<bool(const std::string&)>& objectExists);

// Throws the script error of the dungeon: "ダンジョン" + name + what.
[[noreturn]] void ThrowDungeonError(const std::string& dungeon, const char* what);

// The floor's map: its named battle map ("stage/" + map + ".map", empty when
// missing) or a generated maze; the generator is seeded from the clock
// afterwards.
std::vector<std::uint8_t> BuildDungeonFloorMap(GameData& data, const DungeonFloor& floor);
