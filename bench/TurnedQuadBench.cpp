// What a frame of turned quads costs the software renderer, which draws
// them as triangles: 100 quads turned by 30 degrees, 32, 800 or 3,000
// pixels a side (the first argument), scattered over and around a
// 960 × 720 screen, through a texture as a swung weapon or a turned
// missile is (the second argument 1), or in one colour (0).
//   Free:      every triangle handed to the renderer, as before the
//              triangle allowance.
//   Allowance: the same under the frame's allowance
//              (GameView::kMostFrameScreens), as the game draws.
// The counter "weight" is what the triangles drawn cost the allowance
// (platform/gfx/TriangleCost.h), in plain copied pixels.
// Kinds: one quad of 3,000 covering the screen, through a texture or in
// one colour, and a road two pixels wide across it, timed alone: the
// figures the weights come from.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Random.h"
#include "core/view/GameView.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Maths.h"
#include "platform/gfx/Texture.h"

namespace {

constexpr std::int32_t kW = 960;
constexpr std::int32_t kH = 720;
constexpr std::int32_t kQuads = 100;

// A quad of w × h about (cx, cy) turned by 30 degrees, as a list of two
// triangles.
void AddTurned(std::vector<platform::CharaVertex>& out, float cx, float cy, float w, float h) {
  const float c = std::cos(0.5236f), s = std::sin(0.5236f);
  auto at = [&](float x, float y, float u, float v) {
    return platform::CharaVertex{cx + x * c - y * s, cy + x * s + y * c, 0, 0xFFFFFFFF, u, v};
  };
  const platform::CharaVertex a = at(-w / 2, -h / 2, 0, 0), b = at(w / 2, -h / 2, 1, 0),
                              d = at(-w / 2, h / 2, 0, 1), e = at(w / 2, h / 2, 1, 1);
  out.insert(out.end(), {a, b, d, b, d, e});
}

struct Scene {
  std::unique_ptr<platform::GraphicsDevice> device;
  platform::TexturePtr texture;
};

Scene MakeScene() {
  Scene scene{platform::GraphicsDevice::Create({kW, kH, 6 * kQuads}),
              platform::Texture::Create(64, 64)};
  if (scene.device == nullptr || scene.texture == nullptr) return scene;
  const std::vector<std::uint32_t> pixels(64 * 64, 0xC0C08040u);
  scene.texture->Upload(pixels.data(), 64, 64, 64);
  scene.device->SetTransform(platform::TransformKind::World,
                             platform::MatrixScaling(2.0f / kW, -2.0f / kH, 1.0f) *
                                 platform::MatrixTranslation(-1.0f, 1.0f, 0.0f));
  return scene;
}

void Draw(benchmark::State& state, Scene& scene, const std::vector<platform::CharaVertex>& vertices,
          bool textured, bool allowance) {
  const auto count = static_cast<std::int32_t>(vertices.size());
  platform::DrawSettings settings;
  if (textured) settings.texture = scene.texture.get();
  for (auto _ : state) {
    scene.device->Clear(0xFF000000);
    // The tally counts only under an allowance; without one it is past
    // any frame's.
    platform::SetFrameAllowance(
        *scene.device,
        allowance ? std::int64_t{GameView::kMostFrameScreens} * kW * kH : std::int64_t{1} << 60);
    platform::DrawPrimitiveUP(*scene.device, platform::PrimitiveType::TriangleList, vertices.data(),
                              count, count / 3, settings);
    platform::SetFrameAllowance(*scene.device, -1);
    scene.device->Present();
  }
  state.counters["weight"] =
      static_cast<double>(platform::CopiesSinceClear(*scene.device).trianglePixels);
}

void Quads(benchmark::State& state, bool allowance) {
  Scene scene = MakeScene();
  if (scene.device == nullptr || scene.texture == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  const auto side = static_cast<std::int32_t>(state.range(0));
  SeedRand(94);
  std::vector<platform::CharaVertex> vertices;
  for (std::int32_t i = 0; i < kQuads; ++i) {
    const float cx = static_cast<float>(Rand() % (kW + side) - side / 2);
    const float cy = static_cast<float>(Rand() % (kH + side) - side / 2);
    AddTurned(vertices, cx, cy, static_cast<float>(side), static_cast<float>(side));
  }
  Draw(state, scene, vertices, state.range(1) != 0, allowance);
}

void BM_Free(benchmark::State& state) {
  Quads(state, false);
}
void BM_Allowance(benchmark::State& state) {
  Quads(state, true);
}

// range(0): 0 a textured quad over the screen, 1 the same in one colour,
// 2 a road of two pixels across the screen through a texture.
void BM_Kind(benchmark::State& state) {
  Scene scene = MakeScene();
  if (scene.device == nullptr || scene.texture == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  std::vector<platform::CharaVertex> vertices;
  const bool road = state.range(0) == 2;
  AddTurned(vertices, kW / 2.0f, kH / 2.0f, road ? 1100.0f : 3000.0f, road ? 2.0f : 3000.0f);
  Draw(state, scene, vertices, state.range(0) != 1, false);
}

BENCHMARK(BM_Free)->ArgsProduct({{32, 800, 3000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Allowance)->ArgsProduct({{32, 800, 3000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kind)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
