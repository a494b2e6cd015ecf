// What each kind of drawing costs SDL's software renderer (the one tests,
// headless runs and desktops without acceleration use) a pixel of the
// screen, drawn through the engine's drawing (platform/gfx/Drawing.h) as a
// frame draws it on a 960 × 720 screen: the figures the frame allowance's
// weights come from (platform/gfx/CopyCost.h, TriangleCost.h).
//   CopyKind/{kind}/{frame}: a textured upright quad over the screen, its
//       texels opaque (a plain copy), half transparent, or opaque with
//       holes (a sprite's figure on a transparent ground); tinted by the
//       vertices' alpha or colour or not; unscaled, scaled twice up with
//       the nearest or the linear filter, mirrored or not; drawn additively
//       (the texture, then its white copy added) or not.
//   FillKind/{kind}/{frame}: an untextured quad over the screen (a veil, a
//       fade), opaque or half transparent, and the gradient (two triangles
//       of colours blended).
//   TurnedKind/{kind}/{frame}: a quad 3,000 pixels a side turned by 30
//       degrees over the screen (two triangles): in one colour, blended
//       colours, through a texture.
// With frame 0 one quad is drawn; with frame 1 as many as the frame's
// allowance lets through (GameView::kMostFrameScreens): what a frame of
// that kind at the allowance costs. The counters (frame 0): "cost" the time
// a pixel of the screen takes, "units" the same in units of the allowance
// (platform::kUnitNanoseconds), "weight" what the allowance charges a
// pixel of the screen: a kind is weighed within its cost when its weight
// is at least its units.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/view/GameView.h"
#include "platform/gfx/CopyCost.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Maths.h"
#include "platform/gfx/Texture.h"

namespace {

constexpr std::int32_t kW = 960;
constexpr std::int32_t kH = 720;

enum class Texels : std::uint8_t { Opaque, Translucent, Holes };
enum class Tint : std::uint8_t { None, Alpha, Colour };
// Scaled: twice up, or down from 2048 or 4096 texels a side.
enum class Scale : std::uint8_t { None, Nearest, Linear, Down2048, Down4096, LinearDown4096 };

struct CopyKind {
  const char* name;
  Texels texels;
  Tint tint;
  Scale scale;
  bool mirrored;
  bool additive;
};

// Every placement with opaque texels, half transparent ones, and half
// transparent ones under half the vertices' alpha (the costliest texels
// and tint); then the additive copies and the colour tint alone.
constexpr std::array kCopyKinds = {
    CopyKind{"plain", Texels::Opaque, Tint::None, Scale::None, false, false},
    CopyKind{"translucent", Texels::Translucent, Tint::None, Scale::None, false, false},
    CopyKind{"tinted", Texels::Translucent, Tint::Alpha, Scale::None, false, false},
    CopyKind{"scaled", Texels::Opaque, Tint::None, Scale::Nearest, false, false},
    CopyKind{"scaled translucent", Texels::Translucent, Tint::None, Scale::Nearest, false, false},
    CopyKind{"scaled tinted", Texels::Translucent, Tint::Alpha, Scale::Nearest, false, false},
    CopyKind{"linear", Texels::Opaque, Tint::None, Scale::Linear, false, false},
    CopyKind{"linear translucent", Texels::Translucent, Tint::None, Scale::Linear, false, false},
    CopyKind{"linear tinted", Texels::Translucent, Tint::Alpha, Scale::Linear, false, false},
    CopyKind{"mirrored", Texels::Opaque, Tint::None, Scale::None, true, false},
    CopyKind{"mirrored translucent", Texels::Translucent, Tint::None, Scale::None, true, false},
    CopyKind{"mirrored tinted", Texels::Translucent, Tint::Alpha, Scale::None, true, false},
    CopyKind{"mirrored scaled", Texels::Opaque, Tint::None, Scale::Nearest, true, false},
    CopyKind{"mirrored scaled translucent", Texels::Translucent, Tint::None, Scale::Nearest, true,
             false},
    CopyKind{"mirrored scaled tinted", Texels::Translucent, Tint::Alpha, Scale::Nearest, true,
             false},
    CopyKind{"mirrored linear", Texels::Opaque, Tint::None, Scale::Linear, true, false},
    CopyKind{"mirrored linear translucent", Texels::Translucent, Tint::None, Scale::Linear, true,
             false},
    CopyKind{"mirrored linear tinted", Texels::Translucent, Tint::Alpha, Scale::Linear, true,
             false},
    CopyKind{"additive", Texels::Opaque, Tint::None, Scale::None, false, true},
    CopyKind{"additive tinted", Texels::Translucent, Tint::Alpha, Scale::None, false, true},
    CopyKind{"additive scaled tinted", Texels::Translucent, Tint::Alpha, Scale::Nearest, false,
             true},
    CopyKind{"additive linear tinted", Texels::Translucent, Tint::Alpha, Scale::Linear, false,
             true},
    CopyKind{"additive mirrored linear tinted", Texels::Translucent, Tint::Alpha, Scale::Linear,
             true, true},
    CopyKind{"down from 2048", Texels::Opaque, Tint::None, Scale::Down2048, false, false},
    CopyKind{"down from 2048 tinted", Texels::Translucent, Tint::Alpha, Scale::Down2048, false,
             false},
    CopyKind{"down from 4096", Texels::Opaque, Tint::None, Scale::Down4096, false, false},
    CopyKind{"down from 4096 tinted", Texels::Translucent, Tint::Alpha, Scale::Down4096, false,
             false},
    CopyKind{"linear down from 4096 tinted", Texels::Translucent, Tint::Alpha,
             Scale::LinearDown4096, false, false},
    CopyKind{"mirrored down from 4096 tinted", Texels::Translucent, Tint::Alpha, Scale::Down4096,
             true, false},
    CopyKind{"holes", Texels::Holes, Tint::None, Scale::None, false, false},
    CopyKind{"opaque colour tint", Texels::Opaque, Tint::Colour, Scale::None, false, false},
    CopyKind{"opaque alpha tint", Texels::Opaque, Tint::Alpha, Scale::None, false, false},
};

std::uint32_t Texel(Texels texels, std::int32_t x, std::int32_t y) {
  const std::uint32_t colour = static_cast<std::uint32_t>(x * 7 & 0xFF) << 16 |
                               static_cast<std::uint32_t>(y * 5 & 0xFF) << 8;
  switch (texels) {
    case Texels::Opaque:
      return 0xFF000000u | colour | 0x40;
    case Texels::Translucent:
      return 0x80000000u | colour | 0x40;
    case Texels::Holes:
      return (x / 8 + y / 8) % 2 == 0 ? 0xFF000000u | colour | 0x40 : 0;
  }
  return 0;
}

struct Scene {
  std::unique_ptr<platform::GraphicsDevice> device;
  platform::TexturePtr texture;
};

Scene MakeScene(std::int32_t textureW, std::int32_t textureH, Texels texels) {
  Scene scene{platform::GraphicsDevice::Create({kW, kH, 8}),
              platform::Texture::Create(textureW, textureH)};
  if (scene.device == nullptr || scene.texture == nullptr) return scene;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(textureW) * textureH);
  for (std::int32_t y = 0; y < textureH; ++y)
    for (std::int32_t x = 0; x < textureW; ++x)
      pixels[static_cast<std::size_t>(y) * textureW + x] = Texel(texels, x, y);
  scene.texture->Upload(pixels.data(), textureW, textureH, textureW);
  scene.device->SetTransform(platform::TransformKind::World,
                             platform::MatrixScaling(2.0f / kW, -2.0f / kH, 1.0f) *
                                 platform::MatrixTranslation(-1.0f, 1.0f, 0.0f));
  return scene;
}

// The corners of the screen as a list of two triangles, with these colours
// and the texture's coordinates running from u0 to u1 across.
std::vector<platform::CharaVertex> ScreenQuad(const std::array<std::uint32_t, 4>& colours, float u0,
                                              float u1) {
  const float r = kW - 0.5f, b = kH - 0.5f;
  const platform::CharaVertex a{-0.5f, -0.5f, 0, colours[0], u0, 0},
      c{r, -0.5f, 0, colours[1], u1, 0}, d{-0.5f, b, 0, colours[2], u0, 1},
      e{r, b, 0, colours[3], u1, 1};
  return {a, c, d, c, d, e};
}

// Draws the triangles every iteration: once, or (range(1) 1) 64 times
// under the frame's allowance. The counters as the file's head says.
void Frames(benchmark::State& state, Scene& scene, const std::vector<platform::CharaVertex>& quad,
            const platform::DrawSettings& settings) {
  const bool atAllowance = state.range(1) != 0;
  std::vector<platform::CharaVertex> vertices;
  for (int i = 0; i < (atAllowance ? 64 : 1); ++i)
    vertices.insert(vertices.end(), quad.begin(), quad.end());
  const auto count = static_cast<std::int32_t>(vertices.size());
  const auto draw = [&] {
    platform::DrawPrimitiveUP(*scene.device, platform::PrimitiveType::TriangleList, vertices.data(),
                              count, count / 3, settings);
  };
  constexpr std::int64_t kPixels = std::int64_t{kW} * kH;
  // The first frame makes the renderer's copies of the texture.
  draw();
  double weight = 0;
  for (auto _ : state) {
    scene.device->Clear(0xFF000000);
    platform::SetFrameAllowance(
        *scene.device, atAllowance ? GameView::kMostFrameScreens * kPixels : std::int64_t{1} << 60);
    draw();
    platform::SetFrameAllowance(*scene.device, -1);
    scene.device->Present();
    weight = static_cast<double>(platform::CopiesSinceClear(*scene.device).weight);
  }
  if (!atAllowance) {
    const auto kTimeEach =
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["cost"] = benchmark::Counter(static_cast<double>(kPixels), kTimeEach);
    state.counters["units"] = benchmark::Counter(
        static_cast<double>(kPixels) * platform::kUnitNanoseconds * 1e-9, kTimeEach);
  }
  state.counters["weight"] = weight / static_cast<double>(kPixels);
}

void BM_CopyKind(benchmark::State& state) {
  const CopyKind& kind = kCopyKinds[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(kind.name);
  const auto side = [&](std::int32_t screen) {
    switch (kind.scale) {
      case Scale::None:
        return screen;
      case Scale::Nearest:
      case Scale::Linear:
        return screen / 2;
      case Scale::Down2048:
        return 2048;
      case Scale::Down4096:
      case Scale::LinearDown4096:
        return 4096;
    }
    return screen;
  };
  Scene scene = MakeScene(side(kW), side(kH), kind.texels);
  if (scene.device == nullptr || scene.texture == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  const std::uint32_t tint = kind.tint == Tint::Alpha    ? 0x80FFFFFFu
                             : kind.tint == Tint::Colour ? 0xFFFF8040u
                                                         : 0xFFFFFFFFu;
  const float u0 = kind.mirrored ? 1.0f : 0.0f;
  platform::DrawSettings settings{
      scene.texture.get(),
      kind.scale == Scale::Linear || kind.scale == Scale::LinearDown4096
          ? platform::TextureFilter::Linear
          : platform::TextureFilter::Point,
      kind.additive ? platform::ColourOperation::Add : platform::ColourOperation::Modulate};
  Frames(state, scene, ScreenQuad({tint, tint, tint, tint}, u0, 1.0f - u0), settings);
}

// range(0): 0 an opaque fill, 1 a half transparent one, 2 the gradient.
void BM_FillKind(benchmark::State& state) {
  static const char* const kNames[] = {"opaque fill", "translucent fill", "gradient"};
  state.SetLabel(kNames[state.range(0)]);
  Scene scene = MakeScene(1, 1, Texels::Opaque);
  if (scene.device == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  std::array<std::uint32_t, 4> colours{0xFF203040u, 0xFF203040u, 0xFF203040u, 0xFF203040u};
  if (state.range(0) == 1) colours.fill(0x80203040u);
  if (state.range(0) == 2) colours = {0x80203040u, 0x40FF8000u, 0xC0000000u, 0x8000FF00u};
  Frames(state, scene, ScreenQuad(colours, 0, 1), {});
}

struct TurnedKind {
  const char* name;
  bool textured;
  Texels texels;
  std::array<std::uint32_t, 4> colours;
  bool additive;
};

constexpr std::array kTurnedKinds = {
    TurnedKind{"one colour",
               false,
               Texels::Opaque,
               {0xFF203040u, 0xFF203040u, 0xFF203040u, 0xFF203040u},
               false},
    TurnedKind{"translucent colour",
               false,
               Texels::Opaque,
               {0x80203040u, 0x80203040u, 0x80203040u, 0x80203040u},
               false},
    TurnedKind{"colours",
               false,
               Texels::Opaque,
               {0x80203040u, 0x40FF8000u, 0xC0000000u, 0x8000FF00u},
               false},
    TurnedKind{"textured",
               true,
               Texels::Opaque,
               {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu},
               false},
    TurnedKind{"textured tinted",
               true,
               Texels::Translucent,
               {0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu},
               false},
    TurnedKind{"textured additive tinted",
               true,
               Texels::Translucent,
               {0x80FF8040u, 0x80FF8040u, 0x80FF8040u, 0x80FF8040u},
               true},
};

// A quad of 3,000 pixels a side turned by 30 degrees over the whole screen,
// as two triangles of a list.
void BM_TurnedKind(benchmark::State& state) {
  const TurnedKind& kind = kTurnedKinds[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(kind.name);
  Scene scene = MakeScene(64, 64, kind.texels);
  if (scene.device == nullptr || scene.texture == nullptr) {
    state.SkipWithError("no off-screen device");
    return;
  }
  const float c = std::cos(0.5236f), s = std::sin(0.5236f), half = 1500.0f;
  const auto at = [&](float x, float y, std::uint32_t colour, float u, float v) {
    return platform::CharaVertex{
        kW / 2.0f + x * c - y * s, kH / 2.0f + x * s + y * c, 0, colour, u, v};
  };
  const platform::CharaVertex a = at(-half, -half, kind.colours[0], 0, 0),
                              b = at(half, -half, kind.colours[1], 1, 0),
                              d = at(-half, half, kind.colours[2], 0, 1),
                              e = at(half, half, kind.colours[3], 1, 1);
  platform::DrawSettings settings;
  if (kind.textured) settings.texture = scene.texture.get();
  if (kind.additive) settings.colourOperation = platform::ColourOperation::Add;
  Frames(state, scene, {a, b, d, b, d, e}, settings);
}

BENCHMARK(BM_CopyKind)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<std::int64_t>(kCopyKinds.size()) - 1,
                                               1),
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillKind)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnedKind)
    ->ArgsProduct(
        {benchmark::CreateDenseRange(0, static_cast<std::int64_t>(kTurnedKinds.size()) - 1, 1),
         {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
