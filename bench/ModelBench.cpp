// The renderer asks the spatial index once a frame for the sprites under the
// visible rect; a battle files a few thousand of them and moves most every
// frame. Measures the query over a screen of a crowded field, over a screen
// of a map crowded to its bound, and the per-frame moves.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Random.h"
#include "core/view/Chara.h"
#include "core/view/GameModel.h"

namespace {

class Sprite : public Chara {
 public:
  Sprite(std::int32_t x, std::int32_t y, std::int32_t layerNumber, std::int32_t depthValue)
      : layer_(layerNumber) {
    rect = {x, y, x + 32, y + 48};
    depth = depthValue;
  }
  std::int32_t GetLayer() override { return layer_; }

 private:
  std::int32_t layer_;
};

// A field of `count` sprites scattered over 4000 x 4000 pixels with a
// fixed pattern, mostly on layer 0 with depth by their foot.
struct Field {
  explicit Field(std::int32_t count) {
    SeedRand(12345);
    for (std::int32_t i = 0; i < count; ++i) {
      const std::int32_t x = Rand() % 4000;
      const std::int32_t y = Rand() % 4000;
      const std::int32_t layer = i % 10 == 0 ? (i / 10) % 7 - 3 : 0;
      sprites.push_back(std::make_unique<Sprite>(x, y, layer, y + 48));
      model.AddObject(sprites.back().get());
    }
  }
  GameModel model{128};
  std::vector<std::unique_ptr<Sprite>> sprites;
};

void BM_QueryScreen(benchmark::State& state) {
  Field field(static_cast<std::int32_t>(state.range(0)));
  std::size_t found = 0;
  for (auto _ : state) {
    const auto& buckets = field.model.QueryRect({1200, 1200, 2000, 1800}, nullptr);
    for (const auto& bucket : buckets) found += bucket.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["sprites_per_query"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QueryScreen)->Arg(1000)->Arg(5000)->Arg(20000);

// A screen of 800 x 600 pixels whose every 32-pixel map cell holds the
// given number of sprites (a battle map keeps 64 records a cell at the
// most): what a frame sorts when a map is crowded everywhere it shows.
void BM_QueryCrowdedScreen(benchmark::State& state) {
  const auto perCell = static_cast<std::int32_t>(state.range(0));
  GameModel model{128};
  std::vector<std::unique_ptr<Sprite>> sprites;
  SeedRand(777);
  for (std::int32_t y = 1200; y < 1800; y += 32) {
    for (std::int32_t x = 1200; x < 2000; x += 32) {
      for (std::int32_t i = 0; i < perCell; ++i) {
        sprites.push_back(std::make_unique<Sprite>(x, y, 0, y + 48 + Rand() % 32));
        model.AddObject(sprites.back().get());
      }
    }
  }
  std::size_t found = 0;
  for (auto _ : state) {
    found = model.QueryRect({1200, 1200, 2000, 1800}, nullptr)[3].size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["sprites_per_query"] = static_cast<double>(found);
}
BENCHMARK(BM_QueryCrowdedScreen)->Arg(1)->Arg(16)->Arg(64);

void BM_MoveAll(benchmark::State& state) {
  Field field(static_cast<std::int32_t>(state.range(0)));
  std::int32_t step = 1;
  for (auto _ : state) {
    for (auto& sprite : field.sprites) {
      const auto [x, y] = GameModel::CenterOf(sprite->rect);
      field.model.MoveObject(sprite.get(), x + step, y);
      sprite->rect.left += step;
      sprite->rect.right += step;
    }
    step = -step;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MoveAll)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
