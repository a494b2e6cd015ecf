// The floor's map in the battle-map format: the named map file, or the
// generated maze written cell by cell.

#include <algorithm>

#include "battle/field/dungeon/DungeonFloor.h"
#include "battle/field/dungeon/DungeonMaze.h"
#include "battle/field/map/MapFile.h"
#include "core/Random.h"
#include "core/files/DataFile.h"
#include "platform/sys/Files.h"
#include "script/GameData.h"

namespace {

constexpr std::uint8_t kFloorRecord = 0x00;
constexpr std::uint8_t kObjectRecord = 0x01;
constexpr std::uint8_t kMarkerRecord = 0x02;

class MapWriter {
 public:
  MapWriter(const DungeonFloor& floor, std::vector<std::uint8_t>& out) : floor_(floor), out_(out) {}

  void Record(std::uint8_t kind, const std::string& name, std::uint8_t end) {
    if (out_.size() + name.size() + 2 > kDungeonMapBufferSize)
      ThrowDungeonError(floor_.dungeonName, "の地図が大きすぎます（2000000バイトまで）");
    out_.push_back(kind);
    out_.insert(out_.end(), name.begin(), name.end());
    out_.push_back(end);
  }

 private:
  const DungeonFloor& floor_;
  std::vector<std::uint8_t>& out_;
};

// The next leading record of a maze cell, taken off the cell: the entrance
// point, a monster's point, a treasure box, the exit, the entrance object.
// False when the cell has none left.
bool TakeLeadingRecord(MazeCell& cell, const DungeonFloor& floor,
                       const std::function<bool(const std::string&)>& objectExists,
                       std::uint8_t& kind, std::string& name) {
  if (cell.start) {
    cell.start = false;
    kind = kMarkerRecord;
    name = "@";
  } else if (!cell.monsters.empty()) {
    kind = kMarkerRecord;
    name = cell.monsters.front();
    cell.monsters.erase(cell.monsters.begin());
  } else if (!cell.item.empty()) {
    kind = kObjectRecord;
    name = objectExists(cell.item) ? cell.item : floor.box;
    cell.item.clear();
  } else if (cell.goal) {
    cell.goal = false;
    kind = kObjectRecord;
    name = floor.goal;
  } else if (cell.startArea) {
    cell.startArea = false;
    kind = kObjectRecord;
    name = floor.start;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> WriteMazeMap(
    Maze& maze, const DungeonFloor& floor,
    const std::function<bool(const std::string&)>& objectExists) {
  const std::int32_t scale = floor.cellScale;
  const std::int32_t width = maze.width * scale;
  const std::int32_t height = maze.height * scale;
  std::vector<std::uint8_t> out;
  out.reserve(std::min<std::size_t>(kDungeonMapBufferSize, static_cast<std::size_t>(width) *
                                                               static_cast<std::size_t>(height) *
                                                               (floor.floor.size() + 4)));
  out.push_back(static_cast<std::uint8_t>(width));
  out.push_back(static_cast<std::uint8_t>(height));
  MapWriter writer(floor, out);
  for (std::int32_t row = 0; row < height; ++row) {
    for (std::int32_t column = 0; column < width; ++column) {
      MazeCell& cell = maze.At(column / scale, row / scale);
      if (cell.passes < 0) {
        writer.Record(kMarkerRecord, "#", MapFileLimits::kEnd);
        continue;
      }
      std::uint8_t kind = 0;
      std::string name;
      if (TakeLeadingRecord(cell, floor, objectExists, kind, name))
        writer.Record(kind, name, MapFileLimits::kNext);
      // The last map cell of a maze cell takes every monster still waiting,
      // so that none of them is lost.
      if (column % scale == scale - 1 && row % scale == scale - 1) {
        for (const std::string& monster : cell.monsters)
          writer.Record(kMarkerRecord, monster, MapFileLimits::kNext);
        cell.monsters.clear();
      }
      if (cell.passes > 0) {
        writer.Record(kFloorRecord, floor.floor, MapFileLimits::kEnd);
      } else {
        writer.Record(kFloorRecord, floor.floor, MapFileLimits::kNext);
        writer.Record(kObjectRecord, floor.wall, MapFileLimits::kEnd);
      }
    }
  }
  return out;
}

std::vector<std::uint8_t> BuildDungeonFloorMap(GameData& data, const DungeonFloor& floor) {
  std::vector<std::uint8_t> map;
  if (!floor.map.empty()) {
    // A file past the floor's buffer is refused from its size, before a
    // byte of it is read; a missing one leaves the floor empty.
    const std::string path = FindDataFileInTree(floor.map + ".map", "stage/");
    if (!path.empty() && platform::ReadWholeFile(path, map, kDungeonMapBufferSize) ==
                             platform::WholeFile::TooLarge) {
      ThrowDungeonError(floor.dungeonName, "の地図が大きすぎます（2000000バイトまで）");
    }
    return map;
  }
  // The floor's seed repeats its maze; what follows is drawn afresh.
  struct Reseed {
    ~Reseed() { SeedRandFromTime(); }
  } reseed;
  Maze maze = GenerateMaze(floor);
  return WriteMazeMap(maze, floor, [&data](const std::string& name) {
    return data.HasProperty("object", std::nullopt, name);
  });
}
