// What a frame of large sprites costs the software renderer (the one tests,
// headless runs and desktops without acceleration use): 100 sprites of a
// 32 × 48 chip scaled to a side of 32, 800, 1600 or 4096 pixels, their
// centres scattered over and around a 960 × 720 screen, half of them
// mirrored, as a definition giving every unit `w = h = 1600` puts them.
//   Whole:     each sprite handed to the renderer as one copy, as the engine
//              did for a sprite under four screens: a copy scaled and not
//              wholly on the screen is scaled whole into a surface of its own
//              first.
//   Cut:       the engine's drawing, each sprite cut to what shows.
//   Allowance: the same under the frame's allowance
//              (GameView::kMostFrameScreens), as the game draws.
// The counter "copied" is the pixels a frame hands the renderer to copy.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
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
constexpr std::int32_t kSprites = 100;
constexpr std::int32_t kChipW = 32;
constexpr std::int32_t kChipH = 48;

struct Placed {
  std::int32_t x, y, side;
  bool mirrored;
};

std::vector<Placed> Scatter(std::int32_t side) {
  SeedRand(94);
  std::vector<Placed> sprites;
  for (std::int32_t i = 0; i < kSprites; ++i) {
    const std::int32_t cx = Rand() % (kW + side) - side / 2;
    const std::int32_t cy = Rand() % (kH + side) - side / 2;
    sprites.push_back({cx - side / 2, cy - side / 2, side, i % 2 == 1});
  }
  return sprites;
}

// A figure on a transparent ground, as a walking sheet's frame is.
std::vector<std::uint32_t> ChipPixels() {
  std::vector<std::uint32_t> pixels(kChipW * kChipH, 0);
  for (std::int32_t y = 4; y < kChipH - 2; ++y)
    for (std::int32_t x = 8; x < kChipW - 8; ++x)
      pixels[static_cast<std::size_t>(y * kChipW + x)] = 0xFF000000u | (x * 8u << 16) | (y * 5u);
  return pixels;
}

void WholeCopies(benchmark::State& state) {
  const std::int32_t side = static_cast<std::int32_t>(state.range(0));
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
  SDL_Texture* chip = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STATIC, kChipW, kChipH)
                               : nullptr;
  if (chip == nullptr) {
    state.SkipWithError("no software renderer");
    return;
  }
  const std::vector<std::uint32_t> pixels = ChipPixels();
  SDL_UpdateTexture(chip, nullptr, pixels.data(), kChipW * 4);
  SDL_SetTextureBlendMode(chip, SDL_BLENDMODE_BLEND);
  const std::vector<Placed> sprites = Scatter(side);
  const SDL_Rect source{0, 0, kChipW, kChipH};
  for (auto _ : state) {
    SDL_RenderClear(renderer);
    for (const Placed& s : sprites) {
      const SDL_FRect target{static_cast<float>(s.x), static_cast<float>(s.y),
                             static_cast<float>(s.side), static_cast<float>(s.side)};
      if (s.mirrored) {
        SDL_RenderCopyExF(renderer, chip, &source, &target, 0, nullptr, SDL_FLIP_HORIZONTAL);
      } else {
        SDL_RenderCopyF(renderer, chip, &source, &target);
      }
    }
    SDL_RenderFlush(renderer);
  }
  double copied = 0;
  for (const Placed& s : sprites) copied += static_cast<double>(s.side) * s.side;
  state.counters["copied"] = copied;
  SDL_DestroyTexture(chip);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
}

void EngineCopies(benchmark::State& state, bool allowance) {
  const std::int32_t side = static_cast<std::int32_t>(state.range(0));
  auto device = platform::GraphicsDevice::Create({kW, kH, 4 * kSprites});
  const platform::TexturePtr chip = platform::Texture::Create(kChipW, kChipH);
  if (device == nullptr || chip == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  const std::vector<std::uint32_t> pixels = ChipPixels();
  chip->Upload(pixels.data(), kChipW, kChipH, kChipW);
  device->SetTransform(platform::TransformKind::World,
                       platform::MatrixScaling(2.0f / kW, -2.0f / kH, 1.0f) *
                           platform::MatrixTranslation(-1.0f, 1.0f, 0.0f));
  std::vector<platform::CharaVertex> vertices;
  for (const Placed& s : Scatter(side)) {
    const float l = s.x - 0.5f, t = s.y - 0.5f, r = l + s.side, b = t + s.side;
    const float u0 = s.mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
    vertices.insert(vertices.end(), {{l, t, 0, 0xFFFFFFFF, u0, 0},
                                     {r, t, 0, 0xFFFFFFFF, u1, 0},
                                     {l, b, 0, 0xFFFFFFFF, u0, 1},
                                     {r, t, 0, 0xFFFFFFFF, u1, 0},
                                     {l, b, 0, 0xFFFFFFFF, u0, 1},
                                     {r, b, 0, 0xFFFFFFFF, u1, 1}});
  }
  const std::int32_t count = static_cast<std::int32_t>(vertices.size());
  for (auto _ : state) {
    device->Clear(0xFF000000);
    if (allowance)
      platform::SetFrameAllowance(*device, std::int64_t{GameView::kMostFrameScreens} * kW * kH);
    platform::DrawPrimitiveUP(*device, platform::PrimitiveType::TriangleList, vertices.data(),
                              count, count / 3, {chip.get()});
    platform::SetFrameAllowance(*device, -1);
    device->Present();
  }
  state.counters["copied"] = static_cast<double>(platform::CopiesSinceClear(*device).pixels);
}

void BM_Whole(benchmark::State& state) {
  WholeCopies(state);
}
void BM_Cut(benchmark::State& state) {
  EngineCopies(state, false);
}
void BM_Allowance(benchmark::State& state) {
  EngineCopies(state, true);
}

BENCHMARK(BM_Whole)->Arg(32)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cut)->Arg(32)->Arg(800)->Arg(1600)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Allowance)->Arg(32)->Arg(800)->Arg(1600)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
