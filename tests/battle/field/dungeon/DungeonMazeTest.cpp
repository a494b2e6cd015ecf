// Dungeon floors: the settings read from the dungeon definition, the maze
// dug from them and written in the battle-map format, and the refusals of
// mazes that cannot be built.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "WorldTestSupport.h"
#include "battle/field/dungeon/DungeonFloor.h"
#include "battle/field/dungeon/DungeonMaze.h"
#include "battle/field/map/MapFile.h"
#include "core/Random.h"
#include "core/loop/Options.h"
#include "event/GameException.h"
#include "platform/sys/TextCodec.h"
#include "support/TempDir.h"

namespace {

using worldtest::WorldTest;

class DungeonMazeTest : public WorldTest {
 protected:
  // The records of the parsed map, cell by cell.
  MapFileData Parse(const std::vector<std::uint8_t>& bytes) {
    MapFileData map;
    std::string error;
    EXPECT_TRUE(ParseMapFile(bytes, map, error)) << error;
    return map;
  }
  // Every record of the map with its cell, by kind and name.
  std::multimap<std::pair<std::uint8_t, std::string>, std::size_t> Records(const MapFileData& map) {
    std::multimap<std::pair<std::uint8_t, std::string>, std::size_t> found;
    for (std::size_t i = 0; i < map.cells.size(); ++i) {
      for (const MapRecord& record : map.cells[i])
        found.emplace(std::pair{record.kind, record.name}, i);
    }
    return found;
  }
  DungeonFloor Floor(const std::string& name = "cave", std::int32_t index = 0) {
    DungeonFloor floor;
    ReadDungeonFloor(data_, index, floor, name);
    return floor;
  }
  // The text of the script error a refused floor throws.
  std::string Refusal(const DungeonFloor& floor) {
    try {
      BuildDungeonFloorMap(data_, floor);
    } catch (const GameException& error) {
      return platform::Cp932ToUtf8(error.what());
    }
    return "(built)";
  }
};

TEST_F(DungeonMazeTest, PlainAndFloorKeys) {
  Load(R"(
context {
  btl_limit = 700
}
dungeon cave {
  home = 30, 12, 4, 99
  ray = 2, 3
  home@2 = 10, 11, 6, 1234
  limit = 0
  limit@3 = 0
  map@1 = first
  floor = rock_floor
  monster = a, b, c, d, e
  monster_num = 3
  item = x, y
  item_num@2 = 1
  color = 4, 111
}
)");
  const DungeonFloor first = Floor("cave", 0);
  EXPECT_EQ(first.map, "first");
  EXPECT_EQ((std::array{first.mazeWidth, first.mazeHeight, first.cellScale, first.seed}),
            (std::array{30, 12, 4, 0}));  // a plain "home" never sets a seed
  EXPECT_EQ(
      (std::array{first.maxPasses, first.straightWeight, first.turnWeight, first.crossingWeight}),
      (std::array{2, 3, 1, 1}));
  EXPECT_EQ(first.timeLimit, 700);  // "limit" 0 takes "btl_limit"
  EXPECT_EQ(first.floor, "rock_floor");
  EXPECT_EQ(first.colours, (std::vector<std::int32_t>{4, 111}));
  // Three of the five monsters, each one of those listed, none twice.
  ASSERT_EQ(first.monsters.size(), 3u);
  std::vector<std::string> kept = first.monsters;
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(std::unique(kept.begin(), kept.end()), kept.end());
  for (const std::string& m : kept) EXPECT_NE(std::string("abcde").find(m), std::string::npos);
  EXPECT_EQ(first.boxContents, first.items);

  const DungeonFloor second = Floor("cave", 1);
  EXPECT_EQ(second.map, "");
  EXPECT_EQ((std::array{second.mazeWidth, second.mazeHeight, second.cellScale, second.seed}),
            (std::array{10, 11, 6, 1234}));
  EXPECT_EQ(second.items.size(), 1u);
  EXPECT_EQ(second.boxContents, second.items);
  EXPECT_EQ(Floor("cave", 2).timeLimit, 0);  // a floor's own limit has no fallback
}

TEST_F(DungeonMazeTest, DefaultFloorIsAHundredCellsSquare) {
  Load(R"(
dungeon cave {
  floor = f
  wall = w
  start = up
  goal = down
}
)");
  const DungeonFloor floor = Floor();
  EXPECT_EQ(floor.timeLimit, 500);
  const std::vector<std::uint8_t> bytes = BuildDungeonFloorMap(data_, floor);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes[0], 100);
  EXPECT_EQ(bytes[1], 100);
  const MapFileData map = Parse(bytes);
  const auto records = Records(map);
  EXPECT_EQ(records.count({2, "@"}), 1u);
  EXPECT_EQ(records.count({1, "down"}), 1u);
  EXPECT_EQ(records.count({1, "up"}), 1u);
  // The entrance point and the entrance object lie in the same maze cell
  // of 5 x 5 map cells.
  const std::size_t home = records.find({2, "@"})->second;
  const std::size_t up = records.find({1, "up"})->second;
  EXPECT_EQ(home / 100 / 5, up / 100 / 5);
  EXPECT_EQ(home % 100 / 5, up % 100 / 5);
  // Every cell that is not rock has the floor chip.
  for (const auto& cell : map.cells) {
    ASSERT_FALSE(cell.empty());
    if (cell[0] == MapRecord{2, "#"}) continue;
    EXPECT_TRUE(std::any_of(cell.begin(), cell.end(), [](const MapRecord& r) {
      return r == MapRecord{0, "f"};
    }));
  }
}

TEST_F(DungeonMazeTest, SeedCellsKeepTheirDistanceAndRockLiesFarFromPassages) {
  Load(R"(
dungeon cave {
  home = 20, 20, 5
  monster = m*30
  item = i*30
}
)");
  const Maze maze = GenerateMaze(Floor());
  std::vector<std::pair<std::int32_t, std::int32_t>> seeds;
  std::pair<std::int32_t, std::int32_t> start{-1, -1};
  for (std::int32_t y = 0; y < maze.height; ++y) {
    for (std::int32_t x = 0; x < maze.width; ++x) {
      const MazeCell& cell = maze.cells[static_cast<std::size_t>(y * maze.width + x)];
      if (cell.start) start = {x, y};
      if (cell.goal || !cell.monsters.empty() || !cell.item.empty()) seeds.emplace_back(x, y);
      if (cell.passes < 0) {
        // No opened cell around rock.
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
          for (std::int32_t dx = -1; dx <= 1; ++dx) {
            const std::int32_t nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= maze.width || ny >= maze.height) continue;
            EXPECT_LE(maze.cells[static_cast<std::size_t>(ny * maze.width + nx)].passes, 0);
          }
        }
      }
    }
  }
  ASSERT_GE(seeds.size(), 2u);
  const auto apart = [](auto a, auto b) {
    return std::max(std::abs(a.first - b.first), std::abs(a.second - b.second));
  };
  // Scale 5: a seed cell carves a square of radius 1, the entrance one of 2.
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    EXPECT_GT(apart(seeds[i], start), 2);
    for (std::size_t j = i + 1; j < seeds.size(); ++j) EXPECT_GT(apart(seeds[i], seeds[j]), 1);
  }
}

TEST_F(DungeonMazeTest, SeededFloorRepeatsWhateverCameBefore) {
  Load(R"(
dungeon cave {
  home@1 = 12, 12, 3, 4321
  monster = m1, m2, m3
}
)");
  SeedRand(5);
  const std::vector<std::uint8_t> first = BuildDungeonFloorMap(data_, Floor());
  SeedRand(77);
  Rand();
  const std::vector<std::uint8_t> second = BuildDungeonFloorMap(data_, Floor());
  EXPECT_EQ(first, second);
}

TEST_F(DungeonMazeTest, EveryMonsterFindsAPointEvenWhenCellsMustShare) {
  Load(R"(
dungeon small {
  home = 8, 8, 2
  monster = m*11
}
dungeon single {
  home = 24, 24, 1
  monster = m*11
}
)");
  for (const char* name : {"small", "single"}) {
    const MapFileData map = Parse(BuildDungeonFloorMap(data_, Floor(name)));
    EXPECT_EQ(Records(map).count({2, "m"}), 11u) << name;
  }
}

TEST_F(DungeonMazeTest, LeadingRecordsOfAMazeCellInTheirOrder) {
  Load("dungeon d {\n}\n");
  DungeonFloor floor;
  floor.cellScale = 2;
  floor.floor = "f";
  floor.wall = "w";
  floor.goal = "down";
  floor.box = "chest";
  // One opened cell holding a monster and the exit, one with an item of
  // its own object, one with an ordinary item, and one closed cell.
  Maze maze;
  maze.width = 4;
  maze.height = 1;
  maze.cells.resize(4);
  maze.cells[0].passes = 1;
  maze.cells[0].goal = true;
  maze.cells[0].monsters = {"m"};
  maze.cells[1].passes = 1;
  maze.cells[1].item = "golden";
  maze.cells[2].passes = 2;
  maze.cells[2].item = "300";
  maze.cells[3].passes = -1;
  const auto bytes =
      WriteMazeMap(maze, floor, [](const std::string& name) { return name == "golden"; });
  const MapFileData map = Parse(bytes);
  ASSERT_EQ(map.width, 8);
  ASSERT_EQ(map.height, 2);
  using R = std::vector<MapRecord>;
  EXPECT_EQ(map.cells[0], (R{{2, "m"}, {0, "f"}}));
  EXPECT_EQ(map.cells[1], (R{{1, "down"}, {0, "f"}}));
  EXPECT_EQ(map.cells[8], (R{{0, "f"}}));
  EXPECT_EQ(map.cells[2], (R{{1, "golden"}, {0, "f"}}));
  EXPECT_EQ(map.cells[4], (R{{1, "chest"}, {0, "f"}}));
  EXPECT_EQ(map.cells[6], (R{{2, "#"}}));
  EXPECT_EQ(map.cells[15], (R{{2, "#"}}));

  // A cell nobody passed keeps its floor under a wall.
  maze.cells[1].passes = 0;
  const MapFileData walled =
      Parse(WriteMazeMap(maze, floor, [](const std::string&) { return false; }));
  EXPECT_EQ(walled.cells[3], (R{{0, "f"}, {1, "w"}}));
}

TEST_F(DungeonMazeTest, FloorsThatCannotBeBuiltAreRefused) {
  Load(R"(
dungeon flat {
  home = 20, 20, 0
}
dungeon narrow {
  home = 0, 20, 5
}
dungeon low {
  home = 20, 0, 5
}
dungeon wide {
  home = 64, 10, 4
}
dungeon stuck {
  ray = 0
}
)");
  const std::string dungeonOf = "ダンジョン";
  EXPECT_EQ(Refusal(Floor("flat")), dungeonOf + "flatの迷路の区画の大きさは1以上にしてください");
  EXPECT_EQ(Refusal(Floor("narrow")), dungeonOf + "narrowの迷路の幅と高さは1以上にしてください");
  EXPECT_EQ(Refusal(Floor("low")), dungeonOf + "lowの迷路の幅と高さは1以上にしてください");
  EXPECT_EQ(Refusal(Floor("wide")), dungeonOf + "wideの地図が大きすぎます（縦横255マスまで）");
  // No digger can take a step: the attempts end and the maze is refused.
  EXPECT_EQ(Refusal(Floor("stuck")), dungeonOf + "stuckの迷路を作れませんでした");
}

TEST_F(DungeonMazeTest, AMapLargerThanTheBufferIsRefused) {
  Load("dungeon big {\n}\n");
  DungeonFloor floor;
  floor.dungeonName = "big";
  floor.cellScale = 5;
  floor.floor = std::string(40, 'f');
  Maze maze;
  maze.width = maze.height = 51;
  maze.cells.resize(51 * 51);
  for (MazeCell& cell : maze.cells) cell.passes = 1;
  EXPECT_THROW(WriteMazeMap(maze, floor, [](const std::string&) { return false; }), GameException);
  floor.floor = "f";
  EXPECT_NO_THROW(WriteMazeMap(maze, floor, [](const std::string&) { return false; }));
}

TEST_F(DungeonMazeTest, AMapFileLargerThanTheBufferIsRefusedFromItsSize) {
  Load("dungeon drawn {\n  map = drawn\n}\ndungeon huge {\n  map = huge\n}\n");
  testsupport::TempDir dir;
  const testsupport::ScopedCurrentDir inside(dir.Path());
  const std::string scenarioBefore = ScenarioFolder;
  ScenarioFolder = "scen/";
  // A 1 x 1 map, then zeros to the buffer's size (sparse files).
  std::filesystem::resize_file(dir.Write("scen/stage/drawn.map", "\x01\x01\xFF"),
                               kDungeonMapBufferSize);
  std::filesystem::resize_file(dir.Write("scen/stage/huge.map", "\x01\x01\xFF"),
                               kDungeonMapBufferSize + 1);
  const std::vector<std::uint8_t> drawn = BuildDungeonFloorMap(data_, Floor("drawn"));
  EXPECT_EQ(drawn.size(), kDungeonMapBufferSize);
  EXPECT_NE(Refusal(Floor("huge")).find("大きすぎます"), std::string::npos);
  ScenarioFolder = scenarioBefore;
}

}  // namespace
