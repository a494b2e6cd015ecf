// What the textures made from pictures hold, beside what the texture budget
// counts for them (core/texture/TextureBudget.h). For each kind, the
// textures made from a picture of its size are filled and drawn once on the
// software renderer that headless runs use, so that every copy there is is
// made: the engine's, the renderer's and, for the atlas the additive pass
// draws, the white one. Reported: the resident memory they added
// ("resident_MiB", from /proc/self/statm, measured before they go) and the
// bytes the budget counted for them ("counted_MiB"), which must cover it.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "core/image/DibSurface.h"
#include "core/texture/TextureBudget.h"
#include "core/texture/TextureGrid.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Texture.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A picture of opaque pixels that are not all alike.
void MakePicture(DibSurface& picture, std::int32_t width, std::int32_t height) {
  CreateDibDC(picture, width, height);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  for (std::size_t i = 0; i < count; ++i)
    picture.bitmap.bits[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
}

// One quad of the texture in a corner of the screen.
void Draw(platform::GraphicsDevice& device, const TextureObject* texture, bool additive) {
  if (texture == nullptr || !texture->texture) return;
  const platform::CharaVertex quad[4] = {{-1.0f, 1.0f, 0, 0xFFFFFFFF, 0, 0},
                                         {-0.9f, 1.0f, 0, 0xFFFFFFFF, 1, 0},
                                         {-1.0f, 0.9f, 0, 0xFFFFFFFF, 0, 1},
                                         {-0.9f, 0.9f, 0, 0xFFFFFFFF, 1, 1}};
  platform::DrawSettings settings;
  settings.texture = texture->texture.get();
  if (additive) settings.colourOperation = platform::ColourOperation::Add;
  platform::DrawPrimitiveUP(device, platform::PrimitiveType::TriangleStrip, quad, 4, 2, settings);
}

// Makes the kind's textures from the picture and draws them; returns what
// lets them go.
using Make = std::function<std::function<void()>(platform::GraphicsDevice&, const DibSurface&)>;

Make OneTexture(TextureFrom from) {
  return [from](platform::GraphicsDevice& device, const DibSurface& picture) {
    TextureObject* texture = CreateTextureFromDib(
        {0, 0, picture.bitmap.width, picture.bitmap.height}, picture, kAlphaModeAdd, from);
    Draw(device, texture, false);
    if (from == TextureFrom::AdditivePicture) Draw(device, texture, true);
    return std::function<void()>([texture]() mutable { ReleaseTextureObject(texture); });
  };
}

Make Background() {
  return [](platform::GraphicsDevice& device, const DibSurface& picture) {
    auto grid = std::make_shared<TextureGrid>();
    UploadDibToTextureGrid(*grid, picture);
    for (std::int32_t row = 0; row < grid->rows; ++row)
      for (std::int32_t column = 0; column < grid->columns; ++column)
        Draw(device, grid->Tile(row, column), false);
    return std::function<void()>([grid] { ReleaseTextureGrid(*grid); });
  };
}

// Arguments: the picture's width and height.
void BM_Textures(benchmark::State& state, const Make& make) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto height = static_cast<std::int32_t>(state.range(1));
  auto device = platform::GraphicsDevice::Create({800, 600, 100});
  if (device == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  DibSurface picture;
  MakePicture(picture, width, height);
  StagingSurface();
  double resident = 0, counted = 0;
  for (auto _ : state) {
    malloc_trim(0);
    const double residentBefore = ResidentBytes();
    const double countedBefore = static_cast<double>(TextureBytesHeld());
    device->BeginScene();
    const std::function<void()> release = make(*device, picture);
    device->EndScene();
    resident = ResidentBytes() - residentBefore;
    counted = static_cast<double>(TextureBytesHeld()) - countedBefore;
    release();
  }
  state.counters["resident_MiB"] = resident / kMiB;
  state.counters["counted_MiB"] = counted / kMiB;
  picture.Release();
  device.reset();
  ReleaseAllTextures();
}

BENCHMARK_CAPTURE(BM_Textures, ShownPicture, OneTexture(TextureFrom::Picture))
    ->Args({240, 320})
    ->Args({1024, 768})
    ->Args({4096, 4096})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Textures, SkillAtlas, OneTexture(TextureFrom::AdditivePicture))
    ->Args({512, 512})
    ->Args({2048, 2048})
    ->Args({8192, 2048})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_Textures, Background, Background())
    ->Args({1600, 1200})
    ->Args({4096, 4096})
    ->Args({8192, 2048})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
