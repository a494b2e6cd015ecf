// One frame of the scene renderer with 10,000 sprites of the default
// scenario's unit and skill atlases on an 800 x 600 screen: in the software
// renderer that tests and headless runs use, and in the renderer a desktop
// gets (SDL's accelerated renderer on the main window) when a display
// exists. The accelerated case is skipped without a display.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureTable.h"
#include "core/view/Chara.h"
#include "core/view/Device.h"
#include "core/view/GameModel.h"
#include "core/view/GameView.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"

namespace {

constexpr std::int32_t kSprites = 10000;
constexpr std::int32_t kW = 800;
constexpr std::int32_t kH = 600;

class Sprite : public Chara {
 public:
  Sprite(const ChipUV* chip, std::int32_t layer) : chip_(chip), layer_(layer) {}
  CharaImage GetChip() override { return CharaImage::Chip(chip_); }
  std::int32_t GetLayer() override { return layer_; }

 private:
  const ChipUV* chip_;
  std::int32_t layer_;
};

// The default scenario's atlases, loaded once from the source tree (the
// build names it: a cached compile may give this file a relative name).
bool LoadAtlases() {
  static bool loaded = false;
  if (loaded) return true;
  const std::filesystem::path root = ENGINE_SOURCE_DIR;
  std::error_code ec;
  std::filesystem::current_path(root, ec);
  if (ec) return false;
  ScenarioFolder = "a_default/";
  LoadImageData("", {});
  LoadImageData("2", {});
  loaded = AtlasTexture(AtlasSet::Unit) != nullptr && !ChipUVs().empty();
  return loaded;
}

struct Scene {
  Scene() {
    ScreenWidth = kW;
    ScreenHeight = kH;
    ApplyCameraCalibration(*D3DDevice);
    window.screen = {0, 0, kW, kH};
    window.model = new GameModel(128);
    window.view = new GameView();
    window.model->Reset(&window);
    window.view->StartScene(&window, GameView::kNoBackground, nullptr);

    std::vector<const std::string*> unitChips, skillChips;
    for (const auto& [name, uv] : ChipUVs()) {
      const ChipRect r = GetChipRect(name);
      (r.bottom - r.top <= 64 && r.right - r.left <= 64 ? unitChips : skillChips).push_back(&name);
    }
    if (skillChips.empty()) skillChips = unitChips;
    SeedRand(2024);
    for (std::int32_t i = 0; i < kSprites; ++i) {
      // Most on layer 0 sorted by their feet; some shadows, effects,
      // flashes and marks on the others, within one pass's vertices.
      const std::int32_t pick = i % 20;
      const std::int32_t layer = pick < 14 ? 0 : pick < 16 ? -1 : pick < 18 ? 1 : pick < 19 ? 2 : 3;
      const auto& names = layer == 1 || layer == 2 ? skillChips : unitChips;
      const std::string& name = *names[static_cast<std::size_t>(Rand()) % names.size()];
      const ChipRect r = GetChipRect(name);
      auto sprite = std::make_unique<Sprite>(&ChipUVOf(name), layer);
      const std::int32_t x = Rand() % (kW + 64) - 32, y = Rand() % (kH + 64) - 32;
      sprite->rect = {x, y, x + r.right - r.left, y + r.bottom - r.top};
      sprite->depth = sprite->rect.bottom;
      if (layer == 2) sprite->colour = 0x402000;
      window.model->AddObject(sprite.get());
      sprites.push_back(std::move(sprite));
    }
  }
  ~Scene() {
    delete window.view;
    delete window.model;
    window.view = nullptr;
    window.model = nullptr;
  }
  GameWindow window;
  std::vector<std::unique_ptr<Sprite>> sprites;
};

void RenderFrames(benchmark::State& state, const char* name) {
  Scene scene;
  // RENDER_BENCH_PNG_DIR=folder keeps one frame to look at.
  if (const char* out = std::getenv("RENDER_BENCH_PNG_DIR")) {
    scene.window.view->Render();
    D3DDevice->SaveScreenshot(std::string(out) + "/" + name + ".png");
  }
  for (auto _ : state) {
    scene.window.view->Render();
    D3DDevice->Present();
  }
  state.counters["sprites"] = kSprites;
}

void BM_Frame10000Software(benchmark::State& state) {
  // Without video started the device draws with the software renderer
  // into its off-screen buffer.
  auto device = platform::GraphicsDevice::Create({kW, kH, 50100});
  if (device == nullptr || !LoadAtlases()) {
    state.SkipWithError("no off-screen device or no atlas");
    return;
  }
  D3DDevice = device.get();
  RenderFrames(state, "software");
  D3DDevice = nullptr;
}
BENCHMARK(BM_Frame10000Software)->Unit(benchmark::kMillisecond);

void BM_Frame10000Desktop(benchmark::State& state) {
  if (!platform::InitVideo() || !platform::HasDisplay()) {
    platform::ShutdownVideo();
    state.SkipWithError("no display here: the desktop renderer cannot run");
    return;
  }
  std::unique_ptr<platform::GraphicsDevice> device;
  if (platform::CreateMainWindow(platform::WindowMode::Windowed, kW, kH))
    device = platform::GraphicsDevice::Create({kW, kH, 50100});
  if (device == nullptr || !LoadAtlases()) {
    platform::ShutdownVideo();
    state.SkipWithError("no accelerated device or no atlas");
    return;
  }
  D3DDevice = device.get();
  RenderFrames(state, "desktop");
  D3DDevice = nullptr;
  device.reset();
  platform::ShutdownVideo();
}
BENCHMARK(BM_Frame10000Desktop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
