// What the front of a frame costs the software renderer when a scenario's
// pictures are at their bounds, drawn through the scene renderer as the game
// draws them on a 960 × 720 screen, under the frame's allowance
// (GameView::kMostFrameScreens).
//   SkillCutins/{cut-ins}: the given number of skills' cut-ins at once,
//       each its unit's 4,096-pixel picture (unscaled, cut to the screen)
//       and 25 after-images flying in over the whole screen (scaled and
//       tinted).
//   FrameAtItsBounds: every part of a frame at once at the most its bound
//       lets it draw: the background (an opaque screen), the world (a
//       dozen translucent sprites as large as the screen), the windows (a
//       screen), the pictures scripts show (six screens of their cover,
//       kMostPictureScreens, translucent), a darkness over the screen, and
//       four skills' cut-ins: what the frame's allowance lets through of
//       them.
// The counter "screens" is the pixels a frame hands the renderer to copy, in
// screens; "weight" what they cost the allowance, in screens.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ScriptLimitError.h"
#include "core/image/DibSurface.h"
#include "core/loop/GameWindow.h"
#include "core/loop/Options.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "core/view/A_Chara.h"
#include "core/view/Device.h"
#include "core/view/FrontView.h"
#include "core/view/GameView.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Maths.h"

namespace {

constexpr std::int32_t kW = 960;
constexpr std::int32_t kH = 720;
constexpr std::int32_t kAfterImages = 25;

// A picture of w × h in a pattern, as a texture record.
TextureObject* Picture(std::int32_t w, std::int32_t h, std::uint32_t alpha) {
  DibSurface surface;
  CreateDibDC(surface, w, h);
  for (std::int32_t y = 0; y < h; ++y)
    for (std::int32_t x = 0; x < w; ++x)
      surface.bitmap.bits[static_cast<std::size_t>(y) * w + x] =
          alpha << 24 | static_cast<std::uint32_t>(x * 7 & 0xFF) << 16 |
          static_cast<std::uint32_t>(y * 5 & 0xFF) << 8 | 0x40;
  return CreateTextureFromDib({0, 0, w, h}, surface, kAlphaModeAdd);
}

// A front view showing a picture it does not own over a rect.
class Shown : public FrontView {
 public:
  Shown(TextureObject* picture, IntRect place, std::int32_t onLayer, std::int32_t opacity) {
    shared_ = picture;
    rect = place;
    layer = onLayer;
    alpha = opacity;
  }
  TextureObject* GetImage() override { return shared_; }

 private:
  TextureObject* shared_;
};

// A front view filling the screen with a colour (a darkness, a flash).
class Fill : public FrontView {
 public:
  Fill() { rect = {0, 0, kW, kH}; }
  TextureObject* GetImage() override { return nullptr; }
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t first) override {
    const float r = kW - 0.5f, b = kH - 0.5f;
    buffer[first] = {-0.5f, -0.5f, 0, 0x60000000, 0, 0};
    buffer[first + 1] = {r, -0.5f, 0, 0x60000000, 0, 0};
    buffer[first + 2] = {-0.5f, b, 0, 0x60000000, 0, 0};
    buffer[first + 3] = {r, b, 0, 0x60000000, 0, 0};
    platform::DrawPrimitive(device, platform::PrimitiveType::TriangleStrip, first, 2, {});
  }
};

// A sprite of the world with a picture of its own, scaled over the screen.
class Board : public A_Chara {
 public:
  Board(IntRect place, std::int32_t d) {
    rect = place;
    depth = d;
    texture = Picture(kW, kH, 0xC0);
  }
};

class Scene {
 public:
  Scene() {
    device_ = platform::GraphicsDevice::Create({kW, kH, 4000});
    if (device_ == nullptr) return;
    D3DDevice = device_.get();
    ApplyCameraCalibration(*device_);
    ScreenWidth = kW;
    ScreenHeight = kH;
    VertexCapacity = 4000;
    window_.screen = {0, 0, kW, kH};
    window_.view = new GameView();
    window_.view->StartScene(&window_, GameView::kNoBackground, nullptr);
  }
  ~Scene() {
    if (window_.view != nullptr) window_.view->Clear();
    views_.clear();
    boards_.clear();
    delete window_.view;
    window_.view = nullptr;
    for (TextureObject*& picture : pictures_) ReleaseTextureObject(picture);
    ReleaseAllTextures();
    D3DDevice = nullptr;
    device_.reset();
  }
  bool Ready() const { return device_ != nullptr; }
  GameView& View() { return *window_.view; }

  TextureObject* Keep(TextureObject* picture) {
    pictures_.push_back(picture);
    return picture;
  }
  void Front(TextureObject* picture, IntRect place, std::int32_t layer, std::int32_t alpha = 255) {
    views_.push_back(std::make_unique<Shown>(picture, place, layer, alpha));
    View().AddFrontView(views_.back().get());
  }
  void FrontFill(std::int32_t layer) {
    views_.push_back(std::make_unique<Fill>());
    views_.back()->layer = layer;
    View().AddFrontView(views_.back().get());
  }
  void WorldBoard(std::int32_t depth) {
    boards_.push_back(std::make_unique<Board>(IntRect{0, 0, kW, kH}, depth));
    View().AddChara(boards_.back().get());
  }
  // A skill's cut-in: the picture unscaled at the bottom right, cut to the
  // screen, and its after-images from a unit of the picture's size in the
  // screen's middle, each part of the way to it.
  void SkillCutin(TextureObject* picture, std::int32_t side) {
    const IntRect place{kW - side, kH - side, kW, kH};
    const IntRect from{kW / 2 - side, kH / 2 - side, kW / 2 + side, kH / 2 + side};
    for (std::int32_t i = kAfterImages - 1; i >= 0; --i) {
      const double f = static_cast<double>(i) / kAfterImages;
      const auto mix = [f](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(a + (b - a) * f);
      };
      Front(picture,
            {mix(from.left, place.left), mix(from.top, place.top), mix(from.right, place.right),
             mix(from.bottom, place.bottom)},
            -11 - i, 200);
    }
    Front(picture, place, -10);
  }

  // Draws a frame; the counters as the file's head says.
  void Frame(benchmark::State& state) {
    View().Render();
    device_->Present();
    const platform::CopyTally& tally = platform::CopiesSinceClear(*device_);
    state.counters["screens"] = static_cast<double>(tally.pixels) / (kW * kH);
    state.counters["weight"] = static_cast<double>(tally.weight) / (kW * kH);
  }

 private:
  std::unique_ptr<platform::GraphicsDevice> device_;
  GameWindow window_;
  std::vector<TextureObject*> pictures_;
  std::vector<std::unique_ptr<FrontView>> views_;
  std::vector<std::unique_ptr<Board>> boards_;
};

void BM_SkillCutins(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready()) {
    state.SkipWithError("no off-screen device");
    return;
  }
  constexpr std::int32_t kSide = 4096;
  TextureObject* picture = scene.Keep(Picture(kSide, kSide, 0xFF));
  for (std::int64_t i = 0; i < state.range(0); ++i) scene.SkillCutin(picture, kSide);
  // The first frame makes the renderer's copies of the textures.
  scene.Frame(state);
  for (auto _ : state) scene.Frame(state);
}

void BM_FrameAtItsBounds(benchmark::State& state) {
  Scene scene;
  if (!scene.Ready()) {
    state.SkipWithError("no off-screen device");
    return;
  }
  auto* backdrop = new DibSurface();
  CreateDibDC(*backdrop, kW, kH);
  std::fill(backdrop->bitmap.bits, backdrop->bitmap.bits + kW * kH, 0xFF203040u);
  scene.View().SetBackgroundImage(backdrop);
  for (std::int32_t i = 0; i < 12; ++i) scene.WorldBoard(i);
  TextureObject* screen = scene.Keep(Picture(kW, kH, 0xC0));
  scene.Front(screen, {0, 0, kW, kH}, 0);
  for (std::int32_t i = 0; i < kMostPictureScreens; ++i)
    scene.Front(screen, {0, 0, kW, kH}, 10 + static_cast<std::int32_t>(i));
  scene.FrontFill(20);
  constexpr std::int32_t kSide = 4096;
  TextureObject* cutin = scene.Keep(Picture(kSide, kSide, 0xC0));
  for (std::int32_t i = 0; i < 4; ++i) scene.SkillCutin(cutin, kSide);
  // The first frame makes the renderer's copies of the textures.
  scene.Frame(state);
  for (auto _ : state) scene.Frame(state);
}

BENCHMARK(BM_SkillCutins)->Arg(1)->Arg(4)->ArgName("cutins")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAtItsBounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
