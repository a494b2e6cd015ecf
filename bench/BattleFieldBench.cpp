// A battle starts by loading its map, preparing the quarter view's cells and
// building the path graph; during the battle units ask for routes whenever
// they are ordered to move. Measures both on the largest map a file can
// describe (255 x 255 cells): the load in the flat and the quarter view,
// and 10,000 route searches between seeded random points, once with an
// empty route cache and once answered from it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/field/model/NewGameModel.h"
#include "battle/field/objects/Block.h"
#include "battle/field/stage/NewGameStage.h"
#include "core/Random.h"

namespace {

constexpr std::int32_t kSide = 255;

// Grass and hills with walled rooms and scattered trees: many regions.
std::vector<std::uint8_t> LargeMap() {
  SeedRand(4242);
  std::vector<std::uint8_t> bytes{kSide, kSide};
  auto add = [&bytes](std::uint8_t kind, const char* name, bool last) {
    bytes.push_back(kind);
    for (const char* c = name; *c != 0; ++c) bytes.push_back(static_cast<std::uint8_t>(*c));
    bytes.push_back(last ? 0xFF : 0xFE);
  };
  for (std::int32_t row = 0; row < kSide; ++row) {
    for (std::int32_t column = 0; column < kSide; ++column) {
      const bool hill = (row / 40 + column / 40) % 3 == 0;
      // Rooms of 24 cells with walls, a door in the middle of each side.
      const std::int32_t r = row % 24, c = column % 24;
      const bool wall = (r == 0 || c == 0) && r != 12 && c != 12;
      const bool tree = !wall && Rand() % 23 == 0;
      if (wall || tree) {
        add(0, hill ? "h" : "g", false);
        add(1, wall ? "wall" : "tree", true);
      } else {
        add(0, hill ? "h" : "g", true);
      }
    }
  }
  return bytes;
}

struct Rig {
  explicit Rig(bool quarter) {
    CreateBlockPool();
    stage.quarterViewSetting = quarter;
    stage.model = &model;
    FieldChipDef grass;
    grass.name = grass.image = grass.id = "g";
    stage.fieldChips["g"] = grass;
    FieldChipDef hill = grass;
    hill.name = hill.image = hill.id = "h";
    hill.alt = 8;
    hill.altMax = 24;
    stage.fieldChips["h"] = hill;
    ObjectChipDef wall = ObjectChipDef::Invisible(ObjectType::Wall);
    wall.name = "wall";
    stage.objectChips["wall"] = wall;
    ObjectChipDef tree = ObjectChipDef::Invisible(ObjectType::Coll);
    tree.name = "tree";
    stage.objectChips["tree"] = tree;
  }
  void Load(const std::vector<std::uint8_t>& bytes) {
    ResetBlockPool();
    MapLoadRequest request;
    request.memory = &bytes;
    stage.LoadMap(request);
    model.BindStage(false, &stage);
  }
  NewGameModel model;
  NewGameStage stage;
};

void BM_LoadAndPrepare255(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = LargeMap();
  Rig rig(state.range(0) != 0);
  for (auto _ : state) {
    rig.Load(bytes);
    benchmark::DoNotOptimize(rig.model.Regions().size());
  }
  state.counters["regions"] = static_cast<double>(rig.model.Regions().size());
  state.counters["objects"] = static_cast<double>(rig.stage.mapObjects.size());
  state.SetLabel(state.range(0) != 0 ? "quarter view" : "flat view");
}
BENCHMARK(BM_LoadAndPrepare255)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 10,000 searches from an empty cache over the given number of distinct
// point pairs (many units ordered the same way share pairs), full or quick.
void BM_RouteSearches10000(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = LargeMap();
  Rig rig(false);
  const auto distinct = static_cast<std::size_t>(state.range(0));
  const bool quick = state.range(1) != 0;
  SeedRand(99);
  std::vector<IntPoint> points;
  for (std::size_t i = 0; i < 2 * distinct; ++i) {
    points.push_back({RandInt(0, kSide * 32), RandInt(0, kSide * 32)});
  }
  std::size_t waypoints = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Load(bytes);
    state.ResumeTiming();
    for (std::size_t n = 0; n < 10000; ++n) {
      const std::size_t i = 2 * (n % distinct);
      waypoints +=
          rig.model
              .FindRoute(quick, nullptr, points[i].x, points[i].y, points[i + 1].x, points[i + 1].y)
              .size();
    }
    benchmark::DoNotOptimize(waypoints);
  }
  state.counters["cached_routes"] = static_cast<double>(rig.model.RouteCacheSize());
  state.SetLabel(std::to_string(distinct) + " distinct pairs, " + (quick ? "quick" : "full"));
}
BENCHMARK(BM_RouteSearches10000)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
