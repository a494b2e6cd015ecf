// What a script's picture or font costs where it is made: a PNG of noise
// (so that it does not compress to nothing) read and decoded as the picture
// commands read it (LoadImageFile), a texture of its size made and filled
// from it (CreateTextureObject, UploadDibRaw), and a font opened at a
// height through the font cache (CachedFont), a line of text measured and
// one drawn in a window's surface (shaped by its bytes, rendered by its
// mask's pixels: platform/gdi/TextWork.h), and a window's surface made
// (CreateDibDC, by its pixels). Each reports the work units the meter
// charges for it ("units") and the time per unit ("ns_per_unit"), which
// must stay under 100 ns at every size. Run with
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// and read the "_max" lines of ns_per_unit.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/WorkMeter.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "platform/gdi/DrawContext.h"
#include "platform/gdi/Font.h"
#include "ui/font/FontCache.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Overrun(void*) {
  std::abort();
}

// Opens the meter with all the work there is and tells what the body
// charged.
template <typename Body>
std::int64_t Charged(Body&& body) {
  constexpr std::int64_t kAll = std::int64_t{1} << 60;
  WorkMeter::Open(kAll, Overrun, nullptr);
  body();
  const std::int64_t charged = kAll - WorkMeter::Left();
  WorkMeter::Close();
  return charged;
}

void Report(benchmark::State& state, std::int64_t units) {
  state.counters["units"] = static_cast<double>(units);
  state.counters["ns_per_unit"] = benchmark::Counter(
      static_cast<double>(units) * static_cast<double>(state.iterations()) * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A PNG of random opaque pixels, written once per size.
std::string NoisePng(int width, int height) {
  const fs::path path = fs::temp_directory_path() / ("engine_bench_noise_" + std::to_string(width) +
                                                     "x" + std::to_string(height) + ".png");
  if (fs::exists(path)) return path.string();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  std::mt19937 random(7);
  for (std::uint32_t& pixel : pixels) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  IMG_SavePNG(surface, path.string().c_str());
  SDL_FreeSurface(surface);
  return path.string();
}

void BM_DecodePicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const std::string path = NoisePng(width, height);
  std::int64_t units = 0;
  for (auto _ : state) {
    DibSurface surface;
    units = Charged([&] { LoadImageFile(path, surface); });
    benchmark::DoNotOptimize(surface.bitmap.bits);
    surface.Release();
  }
  Report(state, units);
}
BENCHMARK(BM_DecodePicture)->Args({640, 480})->Args({4096, 4096})->Unit(benchmark::kMillisecond);

void BM_UploadPicture(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  DibSurface surface;
  CreateDibDC(surface, width, height);
  std::int64_t units = 0;
  for (auto _ : state) {
    units = Charged([&] {
      TextureObject* texture = CreateTextureObject(width, height);
      UploadDibRaw({0, 0, width, height}, surface, texture);
      ReleaseTextureObject(texture);
    });
  }
  surface.Release();
  Report(state, units);
}
BENCHMARK(BM_UploadPicture)
    ->Args({640, 480})
    ->Args({1025, 513})
    ->Args({4096, 4096})
    ->Unit(benchmark::kMillisecond);

void BM_OpenFont(benchmark::State& state) {
  platform::FontSpec spec;
  spec.face = "IPAPGothic";
  spec.height = static_cast<std::int32_t>(state.range(0));
  std::int64_t units = 0;
  for (auto _ : state) {
    // The font of the iteration before is closed first: a font taken from
    // the cache is free, one opened is what is measured.
    units = Charged([&] {
      ClearFontCache();
      benchmark::DoNotOptimize(CachedFont(spec));
    });
  }
  Report(state, units);
}
BENCHMARK(BM_OpenFont)->Arg(12)->Arg(400)->Arg(4000)->Unit(benchmark::kMicrosecond);

std::shared_ptr<platform::Font> TextFont(std::int32_t height) {
  platform::FontSpec spec;
  spec.face = "IPAPGothic";
  spec.height = height;
  spec.weight = 900;
  return platform::Font::Create(spec);
}

// A line of the byte count: Latin letters (arg 1 = 0) or two-byte
// characters (1).
std::string Line(std::int64_t bytes, std::int64_t twoByte) {
  std::string text;
  while (static_cast<std::int64_t>(text.size()) < bytes) text += twoByte ? "\x82\xa0" : "t";
  return text;
}

void BM_MeasureText(benchmark::State& state) {
  const auto font = TextFont(40);
  const std::string text = Line(state.range(0), state.range(1));
  std::int64_t units = 0;
  for (auto _ : state) units = Charged([&] { benchmark::DoNotOptimize(font->Measure(text)); });
  Report(state, units);
}
BENCHMARK(BM_MeasureText)
    ->Args({16, 0})
    ->Args({1024, 0})
    ->Args({4095, 0})
    ->Args({4096, 0})
    ->Args({65536, 0})
    ->Args({1 << 20, 0})
    ->Args({1024, 1})
    ->Args({65536, 1})
    ->Unit(benchmark::kMicrosecond);

// Drawn centred in a card's band as a title is: measured, then rendered
// whole.
void BM_DrawText(benchmark::State& state) {
  DibSurface surface;
  CreateDibDC(surface, 800, 80);
  surface.dc->SelectFont(TextFont(40));
  const std::string text = Line(state.range(0), state.range(1));
  platform::TextFormat format;
  format.horizontal = platform::HAlign::Center;
  format.vertical = platform::VAlign::Center;
  format.singleLine = true;
  std::int64_t units = 0;
  for (auto _ : state)
    units = Charged([&] { surface.dc->DrawText(text, {0, 0, 800, 80}, format); });
  surface.Release();
  Report(state, units);
}
BENCHMARK(BM_DrawText)
    ->Args({16, 0})
    ->Args({1024, 0})
    ->Args({16384, 0})
    ->Args({65536, 0})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond);

void BM_MakeSurface(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::int64_t units = 0;
  for (auto _ : state) {
    DibSurface surface;
    units = Charged([&] { CreateDibDC(surface, width, height); });
    // Filled as a window's surfaces are when they are laid out.
    surface.dc->FillRect({0, 0, width, height}, 0xFF00FF);
    surface.Release();
  }
  Report(state, units);
}
BENCHMARK(BM_MakeSurface)
    ->Args({400, 300})
    ->Args({432, 2232})
    ->Args({2048, 2048})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
