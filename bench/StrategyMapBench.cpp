// The strategy map at scale: a generated map of 2,000 territories and
// 6,000 roads (a 50 x 40 grid, each territory joined to its right, lower
// and lower-right neighbours), some of them lit under a tinted light layer.
// One frame of the renderer on an 800 x 600 screen (icons, labels, flags,
// roads and the light layer), the light layer's build, and the road
// searches over the whole graph.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "campaign/map/MapCommands.h"
#include "campaign/map/Mosaic.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "campaign/map/SpotParts.h"
#include "core/Random.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/view/Device.h"
#include "core/view/GameModel.h"
#include "core/view/GameView.h"
#include "platform/gfx/GraphicsDevice.h"
#include "script/GameData.h"
#include "script/ScriptFileReader.h"
#include "ui/font/UiFonts.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

// The grid spans 5,000 by 4,000 map units, far more than the 800 by 600 screen.
constexpr std::int32_t kColumns = 50;
constexpr std::int32_t kRows = 40;
constexpr std::int32_t kSpacing = 100;
constexpr std::int32_t kW = 800;
constexpr std::int32_t kH = 600;
constexpr std::int32_t kVertexCapacity = 200000;

// Numbers the territories row by row: column 3 of row 2 is s103. The member lists of the powers
// write these names from a plain counter, so both must keep the same order.
std::string SpotName(std::int32_t column, std::int32_t row) {
  return "s" + std::to_string(row * kColumns + column);
}

// The repository root (it holds the default scenario): ENGINE_SOURCE_DIR,
// else the folder above this file, else the current folder or one above it.
std::filesystem::path SourceRoot() {
  std::vector<std::filesystem::path> candidates;
  if (const char* env = std::getenv("ENGINE_SOURCE_DIR")) candidates.emplace_back(env);
  candidates.push_back(std::filesystem::absolute(__FILE__).parent_path().parent_path());
  candidates.push_back(std::filesystem::current_path());
  candidates.push_back(std::filesystem::current_path().parent_path());
  candidates.push_back(std::filesystem::current_path().parent_path().parent_path());
  for (const auto& folder : candidates) {
    // The image folder is the test, so a variable that is set but points elsewhere is passed over
    // and the next candidate is tried.
    if (std::filesystem::exists(folder / "a_default" / "image")) return folder;
  }
  return std::filesystem::current_path();
}

// A minimal manager: it hands both overrides on to its task list and otherwise serves as the owner
// of the window.
class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return task.Run(); }
  void ClearScene() override { task.ClearTasks(); }
};

// Sets up the whole map once, in dependent steps: folders and device, script and game data, images
// and fonts, window, icons, roads, and last the light layer, which is built from the finished
// table. The destructor takes it down by hand, because the window's model and view are raw
// pointers and several globals point into this object.
struct BigMap {
  BigMap() {
    // The scenario folders set next are relative paths, so they hold only from this folder.
    // SourceRoot has to run before the change, as its candidates depend on the current folder too.
    std::filesystem::current_path(SourceRoot());
    ScenarioFolder = "a_default/";
    DefaultFolder = "a_default/";
    ScreenWidth = kW;
    ScreenHeight = kH;
    device = platform::GraphicsDevice::Create({kW, kH, kVertexCapacity});
    D3DDevice = device.get();
    ApplyCameraCalibration(*device);

    std::string script = "scenario big {\n  ws_alpha = 96\n  ws_blue = 40\n}\n";
    script += "power p1 {\n  member = ";
    // The first half, s0 to s999, goes to p1 and the rest to p2. With 50 territories to a row the
    // border lies between rows 19 and 20, and the searches below pick their ends by it.
    for (std::int32_t i = 0; i < kColumns * kRows / 2; ++i) {
      script += (i ? ", s" : "s") + std::to_string(i);
    }
    script += "\n}\npower p2 {\n  member = ";
    for (std::int32_t i = kColumns * kRows / 2; i < kColumns * kRows; ++i) {
      script += (i != kColumns * kRows / 2 ? ", s" : "s") + std::to_string(i);
    }
    script += "\n}\n";
    const char* images[] = {"spot_castle", "spot_village", "spot_town", "spot_fort"};
    for (std::int32_t row = 0; row < kRows; ++row) {
      for (std::int32_t column = 0; column < kColumns; ++column) {
        const std::int32_t i = row * kColumns + column;
        script += "spot " + SpotName(column, row) + " {\n  name = " + SpotName(column, row) +
                  "\n  image = " + images[i % 4] +
                  "\n  x = " + std::to_string(50 + column * kSpacing) +
                  "\n  y = " + std::to_string(50 + row * kSpacing) + "\n";
        // The two lights overlap: 286 territories have the first, 182 the second, and the 26 whose
        // number divides by 77 have both.
        if (i % 7 == 0) script += "  light = 96\n  light_range = 150\n";
        if (i % 11 == 0) script += "  color = 64, 255, 160, 0\n  ambient_range = 120\n";
        script += "}\n";
      }
    }
    // The global points at a member of this object, so the destructor has to clear it.
    SetCurrentGameData(&data);
    ScriptFileReader reader(data.Database());
    reader.BeginPass(false);
    reader.ParseText(script, "big.dat");
    data.SetScenarioName("big");
    data.InitRecordTables();
    data.spot_capacity = 8;
    // The atlases after the game data: their chip names come from its tables.
    LoadImageData("", {});
    LoadImageData("2", {});
    CreateUiFonts();

    manager.window.screen = {0, 0, kW, kH};
    manager.window.owner = &manager;
    manager.window.model = new GameModel(128);
    manager.window.view = new GameView();
    manager.window.model->Reset(&manager.window);
    manager.window.view->StartScene(&manager.window, GameView::kNoBackground, nullptr);

    std::vector<std::string> names;
    for (std::int32_t row = 0; row < kRows; ++row) {
      for (std::int32_t column = 0; column < kColumns; ++column) {
        data.GetOrCreateSpot(SpotName(column, row));
        names.push_back(SpotName(column, row));
      }
    }
    data.GetOrCreatePower("p1");
    data.GetOrCreatePower("p2");
    // Icons for all territories come before the first road, since roads lead ahead in the order:
    // s0 is at once joined to s1, s50 and s51.
    ShowSpots(table, data, &manager.window, names);
    for (std::int32_t row = 0; row < kRows; ++row) {
      for (std::int32_t column = 0; column < kColumns; ++column) {
        const std::string here = SpotName(column, row);
        // The modulo wraps the grid at both edges: s49 has s0 on its right, and s1999 is joined to
        // s1950, s49 and s0.
        const std::int32_t right = (column + 1) % kColumns;
        const std::int32_t down = (row + 1) % kRows;
        // Wrapping edges keep three roads per territory: 6,000 in all.
        LinkSpots(table, data, &manager.window, here, SpotName(right, row), false);
        LinkSpots(table, data, &manager.window, here, SpotName(column, down), false);
        // Only these diagonal roads ever pass true, where row and column add up to a multiple of
        // nine.
        LinkSpots(table, data, &manager.window, here, SpotName(right, down),
                  (row + column) % 9 == 0);
      }
    }
    // The layer covers the whole grid, not just the screen, and may use the device's vertex
    // capacity less what the view reserves.
    mosaic.Build(data, {0, 0, kColumns * kSpacing, kRows * kSpacing}, table,
                 kVertexCapacity - GameView::kVertexReserve);
    mosaic.Update();
    manager.window.AddChara(&mosaic);
    // A position well inside the map, so that the frame is not drawn at a bare corner.
    manager.window.view->SetScroll(2000, 1500);
  }
  ~BigMap() {
    // The layer is a member of this object, so it is taken out of the window while the window's
    // view and model still exist.
    manager.window.RemoveChara(&mosaic, false);
    table.clear();
    manager.task.ClearTasks();
    delete manager.window.view;
    delete manager.window.model;
    manager.window.view = nullptr;
    manager.window.model = nullptr;
    ReleaseSpotPartTextures();
    DeleteUiFonts();
    data.Reset();
    SetCurrentGameData(nullptr);
    D3DDevice = nullptr;
  }

  // Declared first and so destroyed last: the members below, and the textures and fonts released
  // in the destructor's body, go while the device still exists.
  std::unique_ptr<platform::GraphicsDevice> device;
  GameData data;
  Manager manager;
  MapObjectMap table;
  Mosaic mosaic;
};

// The map is built by whichever benchmark calls first, before its timed loop, and is then shared.
// A benchmark that changes it must put it back for those that follow.
BigMap& Map() {
  static BigMap map;
  return map;
}

void BM_MapFrame(benchmark::State& state) {
  BigMap& map = Map();
  if (map.device == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  // With the variable set, one frame is drawn and saved as a picture before the timing starts.
  if (const char* out = std::getenv("RENDER_BENCH_PNG_DIR")) {
    map.manager.window.view->Render();
    D3DDevice->SaveScreenshot(std::string(out) + "/strategy_map_2000.png");
  }
  for (auto _ : state) {
    map.manager.window.view->Render();
    D3DDevice->Present();
  }
  state.counters["objects"] = static_cast<double>(map.table.size());
  state.counters["light_vertices"] = map.mosaic.VertexCount();
}
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond);

// The same frame without the light layer, to tell its share.
void BM_MapFrameWithoutLight(benchmark::State& state) {
  BigMap& map = Map();
  if (map.device == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  // The layer leaves the shared window only for this loop; without the AddChara after it, later
  // frames would lack the light.
  map.manager.window.RemoveChara(&map.mosaic, false);
  for (auto _ : state) {
    map.manager.window.view->Render();
    D3DDevice->Present();
  }
  map.manager.window.AddChara(&map.mosaic);
}
BENCHMARK(BM_MapFrameWithoutLight)->Unit(benchmark::kMillisecond);

void BM_LightLayerBuildAndUpdate(benchmark::State& state) {
  BigMap& map = Map();
  for (auto _ : state) {
    // BigMap has already built the layer for this same area and table, so each round invalidates
    // it before building again.
    map.mosaic.Invalidate();
    map.mosaic.Build(map.data, {0, 0, kColumns * kSpacing, kRows * kSpacing}, map.table,
                     kVertexCapacity - GameView::kVertexReserve);
    map.mosaic.Update();
  }
  state.counters["cell"] = map.mosaic.cellSize;
}
BENCHMARK(BM_LightLayerBuildAndUpdate)->Unit(benchmark::kMillisecond);

// The update alone, on the layer as it was last built; set against the benchmark above it shows
// the share of the build.
void BM_LightLayerUpdate(benchmark::State& state) {
  BigMap& map = Map();
  for (auto _ : state) map.mosaic.Update();
}
BENCHMARK(BM_LightLayerUpdate)->Unit(benchmark::kMicrosecond);

void BM_FindRouteAcross(benchmark::State& state) {
  BigMap& map = Map();
  RoadSearch search(map.table, map.data);
  SpotData* from = map.data.FindSpot(SpotName(0, 0));
  // Half the columns and half the rows away, the farthest offset on a grid that wraps. Counted in
  // roads the shortest way is 25: 20 diagonals and 5 to the right. It ends in row 20, in the land
  // of p2.
  SpotData* to = map.data.FindSpot(SpotName(kColumns / 2, kRows / 2));
  std::size_t length = 0;
  for (auto _ : state) length = search.FindRoute({}, from, to, nullptr).size();
  state.counters["route"] = static_cast<double>(length);
}
BENCHMARK(BM_FindRouteAcross)->Unit(benchmark::kMillisecond);

void BM_WithinFiveHops(benchmark::State& state) {
  BigMap& map = Map();
  RoadSearch search(map.table, map.data);
  // From row 10 and column 10, five roads reach no further than rows and columns 5 to 15: all land
  // of p1, with no wrapped edge. At most 90 other territories lie that near.
  Spot* start = search.IconOf(map.data.FindSpot(SpotName(10, 10)));
  std::size_t found = 0;
  for (auto _ : state) found = search.GetSpotsWithinHops(start, nullptr, 2, 5).size();
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_WithinFiveHops)->Unit(benchmark::kMicrosecond);

void BM_ConnectedOwnTerritory(benchmark::State& state) {
  BigMap& map = Map();
  RoadSearch search(map.table, map.data);
  Spot* from = search.IconOf(map.data.FindSpot(SpotName(0, 0)));
  // This is s999, the last territory of p1. Its own land joins the two ends: one road left over
  // the wrapped edge, then nineteen down.
  Spot* to = search.IconOf(map.data.FindSpot(SpotName(kColumns - 1, kRows / 2 - 1)));
  std::int32_t answer = 0;
  for (auto _ : state) answer = search.IsSpotConnected(from, to, true);
  state.counters["connected"] = answer;
}
BENCHMARK(BM_ConnectedOwnTerritory)->Unit(benchmark::kMillisecond);

void BM_ReachableWholePower(benchmark::State& state) {
  BigMap& map = Map();
  RoadSearch search(map.table, map.data);
  // Row 3 belongs to p1, whose 1,000 territories form one connected block of twenty rows.
  Spot* start = search.IconOf(map.data.FindSpot(SpotName(3, 3)));
  std::size_t found = 0;
  for (auto _ : state) found = search.GetReachableSpots(start, false, false).size();
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_ReachableWholePower)->Unit(benchmark::kMillisecond);

void BM_SortieSpots(benchmark::State& state) {
  BigMap& map = Map();
  RoadSearch search(map.table, map.data);
  // The target, s1010, is in the first row of p2 and borders on p1 through s960 and s959, so the
  // power asked about has land right beside it.
  Spot* target = search.IconOf(map.data.FindSpot(SpotName(10, kRows / 2)));
  PowerData* power = map.data.FindPower("p1");
  for (auto _ : state) benchmark::DoNotOptimize(search.GetSortieSpots(target, power, nullptr, 3));
}
BENCHMARK(BM_SortieSpots)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
