// The scene renderer drawing real frames headless: a fixture atlas, sprites
// filed in the model, own-texture sprites, front views and backgrounds,
// checked pixel by pixel in the back buffer.

#include "core/view/GameView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/ImageAssetFixture.h"
#include "core/Random.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageAtlas.h"
#include "core/loop/GameWindow.h"
#include "core/texture/TextureObject.h"
#include "core/texture/TextureTable.h"
#include "core/texture/TextureUpload.h"
#include "core/view/A_Chara.h"
#include "core/view/Device.h"
#include "core/view/EdgePanel.h"
#include "core/view/FieldData.h"
#include "core/view/FrontView.h"
#include "core/view/GameModel.h"
#include "core/view/GameStage.h"
#include "platform/gfx/CopyCost.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "support/BudgetRoom.h"

namespace {

constexpr std::int32_t kW = 160;
constexpr std::int32_t kH = 120;

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGrey = 0xFF404040;
constexpr std::uint32_t kYellow = 0xFFFFFF00;
constexpr std::uint32_t kMagenta = 0xFFFF00FF;
constexpr std::uint32_t kCyan = 0xFF00FFFF;

// An atlas sprite of a named chip.
class Sprite : public Chara {
 public:
  Sprite(std::string chip, std::int32_t layer, IntRect place)
      : chip_(std::move(chip)), layer_(layer) {
    rect = place;
  }
  CharaImage GetChip() override { return CharaImage::Chip(&ChipUVOf(chip_)); }
  std::int32_t GetLayer() override { return layer_; }

 private:
  std::string chip_;
  std::int32_t layer_;
};

// A one-colour texture record of the given size.
TextureObject* SolidTexture(std::int32_t w, std::int32_t h, std::uint32_t argb) {
  DibSurface surface;
  CreateDibDC(surface, w, h);
  std::fill(surface.bitmap.bits, surface.bitmap.bits + w * h, argb);
  return CreateTextureFromDib({0, 0, w, h}, surface, kAlphaModeAdd);
}

class Board : public A_Chara {
 public:
  Board(IntRect place, std::int32_t d, std::uint32_t argb) {
    rect = place;
    depth = d;
    texture = SolidTexture(place.right - place.left, place.bottom - place.top, argb);
  }
};

class Panel : public FrontView {
 public:
  Panel(IntRect place, std::int32_t onLayer, std::uint32_t argb) {
    rect = place;
    layer = onLayer;
    image = SolidTexture(place.right - place.left, place.bottom - place.top, argb);
  }
};

// A front view that draws itself: an untextured quad in its colour.
class SelfDrawn : public FrontView {
 public:
  SelfDrawn(IntRect place, std::uint32_t argb) : argb_(argb) { rect = place; }
  TextureObject* GetImage() override { return nullptr; }
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t first) override {
    const float l = rect.left - 0.5f, t = rect.top - 0.5f, r = rect.right - 0.5f,
                b = rect.bottom - 0.5f;
    buffer[first] = {l, t, 0, argb_, 0, 0};
    buffer[first + 1] = {r, t, 0, argb_, 0, 0};
    buffer[first + 2] = {l, b, 0, argb_, 0, 0};
    buffer[first + 3] = {r, b, 0, argb_, 0, 0};
    // Weighing the view calls this too, and nothing is drawn then.
    const std::int64_t filled = platform::CopiesSinceClear(device).filled;
    platform::DrawPrimitive(device, platform::PrimitiveType::TriangleStrip, first, 2, {});
    if (platform::CopiesSinceClear(device).filled > filled) ++draws;
  }
  int draws = 0;

 private:
  std::uint32_t argb_;
};

// A front view over the top half of the screen in colours blended from its
// corners, drawn as triangles (a dungeon's gradient).
class Gradient : public FrontView {
 public:
  Gradient() { rect = {0, 0, kW, kH / 2}; }
  TextureObject* GetImage() override { return nullptr; }
  void DrawCustom(platform::GraphicsDevice& device, std::vector<platform::CharaVertex>& buffer,
                  std::int32_t first) override {
    const float r = kW - 0.5f, b = kH / 2 - 0.5f;
    buffer[first] = {-0.5f, -0.5f, 0, 0x80FF0000u, 0, 0};
    buffer[first + 1] = {r, -0.5f, 0, 0x4000FF00u, 0, 0};
    buffer[first + 2] = {-0.5f, b, 0, 0xC00000FFu, 0, 0};
    buffer[first + 3] = {r, b, 0, 0x80FFFFFFu, 0, 0};
    platform::DrawPrimitive(device, platform::PrimitiveType::TriangleStrip, first, 2, {});
  }
  // What its drawing weighs on the screen's transforms.
  std::int64_t Weight(platform::GraphicsDevice& device) {
    platform::StartWeighing(device);
    DrawCustom(device, device.VertexBuffer(), 0);
    return platform::StopWeighing(device);
  }
};

class GameViewTest : public ImageAssetTest {
 protected:
  void SetUp() override {
    ImageAssetTest::SetUp();
    ResetImageAtlas();
    // Without video started the device draws into its off-screen buffer.
    device_ = platform::GraphicsDevice::Create({kW, kH, 2000});
    ASSERT_NE(device_, nullptr);
    D3DDevice = device_.get();
    ApplyCameraCalibration(*device_);
    ScreenWidth = kW;
    ScreenHeight = kH;
    VertexCapacity = 2000;
    WriteAtlases();
    LoadImageData("", {});
    LoadImageData("2", {});

    window_.screen = {0, 0, kW, kH};
    window_.model = new GameModel(128);
    window_.view = new GameView();
    window_.model->Reset(&window_);
    view().StartScene(&window_, GameView::kNoBackground, nullptr);
  }
  void TearDown() override {
    delete window_.view;
    delete window_.model;
    window_.view = nullptr;
    window_.model = nullptr;
    owned_.clear();
    ResetImageAtlas();
    ReleaseAllTextures();
    D3DDevice = nullptr;
    device_.reset();
    ImageAssetTest::TearDown();
  }

  // The unit atlas: chips of 8 × 8 in one row; the skill atlas: "spark".
  void WriteAtlases() {
    const std::vector<std::pair<std::string, std::uint32_t>> chips = {
        {"red", kRed}, {"green", kGreen}, {"blue", kBlue}, {"white", kWhite}, {"grey", kGrey}};
    std::vector<std::uint32_t> pixels(64 * 8, 0);
    std::string index;
    std::vector<std::uint8_t> bytes(12, 0);
    for (std::size_t i = 0; i < chips.size(); ++i) {
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels[y * 64 + i * 8 + x] = chips[i].second;
      AppendRecord(bytes, chips[i].first, static_cast<std::int32_t>(i * 8), 0,
                   static_cast<std::int32_t>(i * 8 + 8), 8);
    }
    temp_.Write("scen/image/imagedata.dat", std::string(bytes.begin(), bytes.end()));
    testsupport::WriteImage(temp_.Path() / "scen/image/image.dat", testsupport::ImageKind::Bmp32,
                            64, 8, pixels);
    std::vector<std::uint8_t> skill(12, 0);
    AppendRecord(skill, "spark", 0, 0, 8, 8);
    temp_.Write("scen/image/imagedata2.dat", std::string(skill.begin(), skill.end()));
    testsupport::WriteImage(temp_.Path() / "scen/image/image2.dat", testsupport::ImageKind::Bmp32,
                            8, 8, testsupport::SolidPixels(8, 8, kGrey));
  }
  static void AppendRecord(std::vector<std::uint8_t>& out, const std::string& name, std::int32_t l,
                           std::int32_t t, std::int32_t r, std::int32_t b) {
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    for (std::int32_t v : {l, t, r, b})
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }

  GameView& view() { return *window_.view; }
  GameModel& model() { return *window_.model; }

  template <typename T>
  T* Own(std::unique_ptr<T> object) {
    T* raw = object.get();
    owned_.push_back(std::unique_ptr<void, void (*)(void*)>(
        object.release(), [](void* p) { delete static_cast<T*>(p); }));
    return raw;
  }
  Sprite* File(const std::string& chip, std::int32_t layer, IntRect place, std::int32_t depth = 0) {
    Sprite* s = Own(std::make_unique<Sprite>(chip, layer, place));
    s->depth = depth;
    model().AddObject(s);
    return s;
  }

  std::vector<std::uint32_t> Frame() {
    view().Render();
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(device_->ReadBackBuffer(pixels));
    return pixels;
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame.at(static_cast<std::size_t>(y) * kW + x);
  }
  void Save(const std::string& name) {
    const char* out = std::getenv("RENDER_TEST_PNG_DIR");
    if (out != nullptr) device_->SaveScreenshot(std::string(out) + "/" + name + ".png");
  }

  std::unique_ptr<platform::GraphicsDevice> device_;
  GameWindow window_;
  std::vector<std::unique_ptr<void, void (*)(void*)>> owned_;
};

TEST_F(GameViewTest, NothingFiledClearsToBlackAndDrawsOnlyFrontViews) {
  const auto empty = Frame();
  EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](std::uint32_t p) { return p == kBlack; }));

  Panel* panel = Own(std::make_unique<Panel>(IntRect{10, 20, 40, 30}, 0, kYellow));
  SelfDrawn* custom = Own(std::make_unique<SelfDrawn>(IntRect{100, 100, 110, 104}, kCyan));
  view().AddFrontView(panel);
  view().AddFrontView(custom);
  const auto frame = Frame();
  Save("front_views");
  EXPECT_EQ(At(frame, 10, 20), kYellow);
  EXPECT_EQ(At(frame, 39, 29), kYellow);
  EXPECT_EQ(At(frame, 40, 29), kBlack);
  EXPECT_EQ(At(frame, 9, 20), kBlack);
  EXPECT_EQ(At(frame, 105, 102), kCyan);
  EXPECT_EQ(custom->draws, 1);
  int lit = 0;
  for (std::uint32_t p : frame) lit += p != kBlack;
  EXPECT_EQ(lit, 30 * 10 + 10 * 4);
}

TEST_F(GameViewTest, LayersOwnTexturesAndFrontViewsStackInOrder) {
  // A staircase of squares, each 40 wide and 10 further right and down
  // than the one before, filed in the reverse of their drawing order.
  Panel* front = Own(std::make_unique<Panel>(IntRect{70, 70, 110, 110}, 0, kMagenta));
  view().AddFrontView(front);
  Board* before = Own(std::make_unique<Board>(IntRect{60, 60, 100, 100}, 0, kYellow));
  view().AddChara(before);
  File("white", 3, {50, 50, 90, 90});
  File("spark", 1, {40, 40, 80, 80});
  File("blue", 0, {30, 30, 70, 70}, 5);
  File("green", 0, {20, 20, 60, 60}, 1);
  File("red", -3, {10, 10, 50, 50});
  Board* behind = Own(std::make_unique<Board>(IntRect{0, 0, 40, 40}, -1, kCyan));
  view().AddChara(behind);

  const auto frame = Frame();
  Save("layers");
  struct Probe {
    int x, y;
    std::uint32_t expected;
  };
  const Probe probes[] = {{5, 5, kCyan},      {15, 15, kRed},     {25, 25, kGreen},
                          {35, 35, kBlue},    {45, 45, kGrey},    {55, 55, kWhite},
                          {65, 65, kYellow},  {75, 75, kMagenta}, {105, 105, kMagenta},
                          {95, 95, kMagenta}, {112, 112, kBlack}, {49, 49, kGrey}};
  for (const Probe& p : probes)
    EXPECT_EQ(At(frame, p.x, p.y), p.expected)
        << std::hex << p.x << "," << p.y << " got " << At(frame, p.x, p.y);
}

TEST_F(GameViewTest, LayerTwoAddsTheSpriteColour) {
  Sprite* added = File("spark", 2, {10, 10, 30, 30});
  added->colour = 0x300000;
  Sprite* modulated = File("spark", 1, {50, 10, 70, 30});
  modulated->colour = 0x300000;
  File("spark", 2, {90, 10, 110, 30});  // white: saturates
  const auto frame = Frame();
  Save("additive");
  EXPECT_EQ(At(frame, 20, 20), 0xFF704040u);  // 0x40 + 0x30, 0x40 + 0, 0x40 + 0
  EXPECT_EQ(At(frame, 60, 20), 0xFF0C0000u);  // 0x40 × 0x30 / 255
  EXPECT_EQ(At(frame, 100, 20), kWhite);
}

TEST_F(GameViewTest, LayerZeroIsSortedByDepthThenByFiling) {
  File("red", 0, {10, 10, 30, 30}, 3);
  File("green", 0, {20, 20, 40, 40}, 2);
  File("blue", 0, {25, 25, 45, 45}, 2);  // same depth, filed later: above green
  const auto frame = Frame();
  EXPECT_EQ(At(frame, 27, 27), kRed);
  EXPECT_EQ(At(frame, 32, 32), kBlue);
  EXPECT_EQ(At(frame, 22, 22), kRed);
  EXPECT_EQ(At(frame, 21, 35), kGreen);
}

TEST_F(GameViewTest, ScrollMovesTheWorldAndTheConversionsAgree) {
  File("red", 0, {200, 100, 210, 110});
  view().SetScroll(150, 80);
  const auto frame = Frame();
  EXPECT_EQ(At(frame, 50, 20), kRed);
  EXPECT_EQ(At(frame, 59, 29), kRed);
  EXPECT_EQ(At(frame, 60, 29), kBlack);
  EXPECT_EQ(At(frame, 49, 20), kBlack);
  EXPECT_EQ(view().WorldToScreen(200, 100), (IntPoint{50, 20}));
  // The offset from the visible rect's top-left; y is rounded by adding a
  // half before its sign is turned, so a whole y comes out one less.
  EXPECT_EQ(view().ScreenToWorld(50, 20), (IntPoint{50, 19}));
  EXPECT_EQ(view().ScreenToWorld(kW, kH), (IntPoint{kW, kH - 1}));
  EXPECT_EQ(view().GetViewRect(), IntRect{});
}

TEST_F(GameViewTest, ZoomScalesAboutTheScreenCentre) {
  // The eye twice as far: half size about the centre (80, 60), and the
  // camera sees 80 and 60 more world pixels on each side, less the pixel
  // that rounding a negative half toward zero takes off the left, right and
  // bottom extents.
  File("red", 0, {40, 30, 120, 90});
  view().SetCamera(CameraBaseZ * 2);
  const IntRect extents = view().GetViewRect();
  EXPECT_EQ(extents, (IntRect{79, 60, 79, 59}));
  EXPECT_EQ(window_.GetVisibleRect(), (IntRect{-79, -60, 239, 179}));
  const auto frame = Frame();
  Save("zoom");
  EXPECT_EQ(At(frame, 60, 45), kRed);
  EXPECT_EQ(At(frame, 99, 74), kRed);
  EXPECT_EQ(At(frame, 58, 45), kBlack);
  EXPECT_EQ(At(frame, 101, 74), kBlack);
  EXPECT_EQ(At(frame, 80, 76), kBlack);
  EXPECT_EQ(view().WorldToScreen(40, 30), (IntPoint{60, 45}));
  EXPECT_EQ(view().WorldToScreen(80, 60), (IntPoint{80, 60}));
  // Offsets from the visible rect's top-left, scaled to its size of
  // 318 × 239: the screen's bottom-right is 318 right and 239 - 1 down.
  EXPECT_EQ(view().ScreenToWorld(kW, kH), (IntPoint{318, 238}));
  // (60, 45) is a quarter in from the top-left: 318 / 4 × 1.5 + 0.5 and
  // 239 / 4 × 1.5 - 0.5, truncated.
  EXPECT_EQ(view().ScreenToWorld(60, 45), (IntPoint{119, 89}));
  for (float factor : {1.0f, 0.5f, 1.5f, 3.0f}) {
    view().SetCamera(CameraBaseZ * factor);
    EXPECT_EQ(view().ScreenToWorld(0, 0), IntPoint{}) << factor;
  }
}

TEST_F(GameViewTest, AShakeSwingsToTheOtherSideEveryFiveFrames) {
  SeedRand(7);
  File("white", 0, {70, 50, 90, 70});
  view().Shake(20, 6);
  const double angle = view().shakeAngle;
  ASSERT_GT(angle, 3.14159 / 4 - 1e-9);
  ASSERT_LT(angle, 3 * 3.14159 / 4 + 1e-9);
  // Where the square's top-left lands in a frame.
  auto topLeft = [&] {
    view().StepShake();
    const auto frame = Frame();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (At(frame, x, y) == kWhite) return IntPoint{x, y};
    return IntPoint{-1, -1};
  };
  auto shifted = [&](double a) {
    const double swing = a + 3.14159265358979323846 / 2;
    return IntPoint{70 + static_cast<int>(std::trunc(std::cos(swing) * 6 + 0.5)),
                    50 + static_cast<int>(std::trunc(std::sin(swing) * 6 + 0.5))};
  };
  for (int frame = 1; frame <= 21; ++frame) {
    const IntPoint at = topLeft();
    // The remaining count reaches 15, 10, 5 and 0 in frames 5, 10, 15, 20.
    if (frame == 21) {
      EXPECT_EQ(at, (IntPoint{70, 50}));
    } else {
      const double sign = ((frame / 5) % 2 == 0) ? 1 : -1;
      EXPECT_EQ(at, shifted(sign * angle)) << "frame " << frame;
    }
  }
  EXPECT_NE(shifted(angle), shifted(-angle));

  // A shake during a shake keeps its angle and its place in the swing.
  view().Shake(20, 6);
  for (int i = 0; i < 3; ++i) view().StepShake();  // 17 left
  view().Shake(10, 4);
  EXPECT_EQ(view().shakeCounter, 12);
  EXPECT_EQ(view().shakeAmplitude, 4);
  // A frame count at the int32 bound keeps its place in the swing without
  // overflowing.
  view().Shake(2147483647, 4);
  view().Shake(2147483647, 4);
  EXPECT_EQ(view().shakeCounter, 2147483647);
}

// The shake moves with the game's frames, not with their drawing: drawing
// a frame again, or not at all, changes neither the counter nor the swing,
// so that when the next shake draws its angle from the game's random
// generator is the same however many frames are drawn.
TEST_F(GameViewTest, DrawingAFrameLeavesTheShakeAsItIs) {
  File("white", 0, {70, 50, 90, 70});
  SeedRand(7);
  view().Shake(5, 6);
  const double angle = view().shakeAngle;
  view().StepShake();
  const auto first = Frame();
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Frame() == first) << "drawn again " << i + 1;
  EXPECT_EQ(view().shakeCounter, 4);
  EXPECT_EQ(view().shakeAngle, angle);
  EXPECT_NE(At(first, 88, 60), kWhite);
  // Four more frames end the shake whether they are drawn or not; the
  // next shake draws a new angle, the generator's second number.
  for (int i = 0; i < 4; ++i) view().StepShake();
  view().StepShake();
  EXPECT_EQ(At(Frame(), 88, 60), kWhite);
  view().Shake(5, 6);
  SeedRand(7);
  Rand();
  EXPECT_EQ(view().shakeAngle,
            3.14159265358979323846 / 4 + Rand() / 32768.0 * (3.14159265358979323846 / 2));
}

TEST_F(GameViewTest, FrontViewsAndOwnTextureListsKeepTheirOrder) {
  Panel* a = Own(std::make_unique<Panel>(IntRect{0, 0, 20, 20}, 1, kRed));
  Panel* b = Own(std::make_unique<Panel>(IntRect{10, 10, 30, 30}, 1, kGreen));
  Panel* low = Own(std::make_unique<Panel>(IntRect{0, 0, 30, 30}, 0, kBlue));
  view().AddFrontView(a);
  view().AddFrontView(b);
  view().AddFrontView(low);
  view().AddFrontView(a);  // again: on top of its layer, listed once
  EXPECT_EQ(view().frontViews, (std::vector<FrontView*>{low, b, a}));
  EXPECT_EQ(a->z, 30);
  EXPECT_EQ(At(Frame(), 15, 15), kRed);
  view().RemoveFrontView(a);
  EXPECT_EQ(At(Frame(), 15, 15), kGreen);

  Board* deep = Own(std::make_unique<Board>(IntRect{40, 0, 60, 20}, 5, kRed));
  Board* shallow = Own(std::make_unique<Board>(IntRect{50, 0, 70, 20}, 2, kGreen));
  Board* back = Own(std::make_unique<Board>(IntRect{45, 0, 65, 20}, -4, kBlue));
  view().AddChara(deep);
  view().AddChara(shallow);
  view().AddChara(back);
  EXPECT_EQ(view().frontCharas, (std::vector<Chara*>{shallow, deep}));
  EXPECT_EQ(view().backCharas, std::vector<Chara*>{back});
  const auto frame = Frame();
  EXPECT_EQ(At(frame, 55, 5), kRed);
  EXPECT_EQ(At(frame, 67, 5), kGreen);
  EXPECT_EQ(At(frame, 64, 19), kGreen);
  view().RemoveChara(deep);
  EXPECT_EQ(At(Frame(), 55, 5), kGreen);
  view().Clear();
  EXPECT_TRUE(view().frontCharas.empty() && view().backCharas.empty() && view().frontViews.empty());
}

TEST_F(GameViewTest, ASpriteIsFiledByDepthThenOrderAndTheListIsSortedAgainWhenDepthsMoved) {
  // Same depths keep their filing order; a sprite filed later goes after
  // them.
  Board* first = Own(std::make_unique<Board>(IntRect{0, 0, 4, 4}, 3, kRed));
  Board* second = Own(std::make_unique<Board>(IntRect{0, 0, 4, 4}, 3, kGreen));
  Board* front = Own(std::make_unique<Board>(IntRect{0, 0, 4, 4}, 1, kBlue));
  view().AddChara(first);
  view().AddChara(second);
  view().AddChara(front);
  EXPECT_EQ(view().frontCharas, (std::vector<Chara*>{front, first, second}));
  // A unit walks down the field: its depth is its foot. The next sprite
  // filed puts the whole list in the order of the depths as they are now.
  front->depth = 9;
  Board* middle = Own(std::make_unique<Board>(IntRect{0, 0, 4, 4}, 5, kRed));
  view().AddChara(middle);
  EXPECT_EQ(view().frontCharas, (std::vector<Chara*>{first, second, middle, front}));
  view().Clear();
}

TEST_F(GameViewTest, ALayerPassStopsAtTheVertexCapacity) {
  // 2000 vertices less 100 leave room for 317 quads: the object that would
  // start at vertex 1902 and those after it are not drawn this frame.
  std::vector<Sprite*> sprites;
  for (int i = 0; i < 400; ++i)
    sprites.push_back(
        File("white", 0, {(i % 20) * 4, (i / 20) * 4, (i % 20) * 4 + 2, (i / 20) * 4 + 2}));
  const auto frame = Frame();
  auto drawn = [&](int i) { return At(frame, (i % 20) * 4, (i / 20) * 4) == kWhite; };
  EXPECT_TRUE(drawn(0));
  EXPECT_TRUE(drawn(316));
  EXPECT_FALSE(drawn(317));
  EXPECT_FALSE(drawn(399));
}

// Every unit given a picture three screens wide: each costs what it covers
// of the screen, scaled, so the world's sprites of a frame take at most the
// frame's allowance; the sprites past it are left out, and the window in
// front, weighed first, is drawn.
TEST_F(GameViewTest, TheWorldsSpritesOfAFrameTakeNoMoreThanTheAllowance) {
  for (int i = 0; i < 40; ++i) File(i % 2 == 0 ? "red" : "green", 0, {-kW, -kH, 2 * kW, 2 * kH}, i);
  File("blue", 3, {-kW, -kH, 2 * kW, 2 * kH});
  Panel* panel = Own(std::make_unique<Panel>(IntRect{10, 10, 30, 30}, 0, kYellow));
  view().AddFrontView(panel);
  const auto frame = Frame();
  const std::int64_t screen = std::int64_t{kW} * kH;
  const std::int64_t allowance = GameView::kMostFrameScreens * screen;
  const std::int64_t sprite = platform::CopyPixelWeight({}, true) * screen;
  const std::int64_t drawn = (allowance - 20 * 20) / sprite;
  ASSERT_GT(drawn, 1);
  ASSERT_LT(drawn, 40);
  const platform::CopyTally& tally = platform::CopiesSinceClear(*device_);
  EXPECT_EQ(tally.weight, drawn * sprite + 20 * 20);
  EXPECT_EQ(tally.pixels, drawn * screen + 20 * 20);
  EXPECT_EQ(tally.refused, 41 - drawn);
  EXPECT_EQ(At(frame, 20, 20), kYellow);
  EXPECT_EQ(At(frame, 80, 60), (drawn - 1) % 2 == 1 ? kGreen : kRed);
}

// Sixty pictures of the left half of the screen, each an 8 × 6 picture
// scaled over it, behind a window on the right, with a flash over the
// whole screen behind them all: the views in front are weighed from the
// front, so the window and the front pictures are drawn, and the pictures
// behind them and the flash are left out; with the pictures gone the flash
// fits.
TEST_F(GameViewTest, TheViewsInFrontAreWeighedFromTheFrontThoseBehindLeftOut) {
  SelfDrawn* flash = Own(std::make_unique<SelfDrawn>(IntRect{0, 0, kW, kH}, 0xFFFFFFFF));
  flash->layer = -10000;
  view().AddFrontView(flash);
  view().AddFrontView(Own(std::make_unique<Panel>(IntRect{kW / 2, 0, kW, kH}, 100, kYellow)));
  constexpr int kPictures = 60;
  std::vector<Panel*> pictures;
  for (int i = 0; i < kPictures; ++i) {
    Panel* picture = Own(
        std::make_unique<Panel>(IntRect{0, 0, 8, 6}, -80 + i, i == kPictures - 1 ? kGreen : kRed));
    picture->rect = {0, 0, kW / 2, kH};
    view().AddFrontView(picture);
    pictures.push_back(picture);
  }
  const auto frame = Frame();
  const std::int64_t half = std::int64_t{kW} * kH / 2;
  const std::int64_t picture = platform::CopyPixelWeight({}, true) * half;
  const std::int64_t drawn = (GameView::kMostFrameScreens * 2 * half - half) / picture;
  ASSERT_LT(drawn, kPictures);
  const platform::CopyTally& tally = platform::CopiesSinceClear(*device_);
  EXPECT_EQ(tally.copies, drawn + 1);
  EXPECT_EQ(tally.pixels, (drawn + 1) * half);
  EXPECT_EQ(tally.refused, 0);
  EXPECT_EQ(At(frame, 10, 10), kGreen);
  EXPECT_EQ(At(frame, kW * 3 / 4, 10), kYellow);
  EXPECT_EQ(flash->draws, 0);
  // The flash fills a screen: with the window alone, it fits.
  for (Panel* p : pictures) view().RemoveFrontView(p);
  const auto flashed = Frame();
  EXPECT_EQ(flash->draws, 1);
  EXPECT_EQ(At(flashed, 10, 10), kWhite);
}

// Every kind of drawing at once, each within what it was once allowed
// alone (the world six screens, the pictures a script shows six screens of
// cover), under the one allowance of the frame: a picture background, a
// dozen opaque sprites of the screen's size, six half transparent pictures
// over the screen, a gradient over half of it (triangles of blended
// colours), a veil and a window. The views in front take their weight first; the
// background and then the world take what is left, the sprites past it
// left out. What reaches the renderer is what fits, weighed by its kind.
TEST_F(GameViewTest, EveryKindOfDrawingTogetherTakesNoMoreThanTheFramesAllowance) {
  auto* backdrop = new DibSurface();
  CreateDibDC(*backdrop, kW, kH);
  std::fill(backdrop->bitmap.bits, backdrop->bitmap.bits + kW * kH, kGrey);
  view().SetBackgroundImage(backdrop);
  constexpr int kBoards = 12;
  for (int i = 0; i < kBoards; ++i)
    view().AddChara(Own(std::make_unique<Board>(IntRect{0, 0, kW, kH}, i, kBlue)));
  constexpr int kPictures = 6;
  for (int i = 0; i < kPictures; ++i)
    view().AddFrontView(
        Own(std::make_unique<Panel>(IntRect{0, 0, kW, kH}, 10 + i, 0x80FF0000u | i)));
  Gradient* gradient = Own(std::make_unique<Gradient>());
  gradient->layer = 40;
  view().AddFrontView(gradient);
  SelfDrawn* veil = Own(std::make_unique<SelfDrawn>(IntRect{0, 0, kW, kH}, 0x80000000u));
  veil->layer = 50;
  view().AddFrontView(veil);
  view().AddFrontView(Own(std::make_unique<Panel>(IntRect{10, 10, 30, 30}, 100, kYellow)));
  const auto frame = Frame();

  const std::int64_t screen = std::int64_t{kW} * kH;
  const std::int64_t allowance = GameView::kMostFrameScreens * screen;
  const std::int64_t translucent = platform::CopyPixelWeight({.translucent = true}, false);
  const std::int64_t front = 20 * 20 + kPictures * translucent * screen +
                             gradient->Weight(*device_) + platform::kFillPixelWeight * screen;
  ASSERT_LT(front + screen, allowance);
  // The background and each sprite weigh a screen.
  const std::int64_t boards = (allowance - front) / screen - 1;
  ASSERT_GT(boards, 0);
  ASSERT_LT(boards, kBoards);
  const platform::CopyTally& tally = platform::CopiesSinceClear(*device_);
  EXPECT_LE(tally.weight, allowance);
  EXPECT_EQ(tally.weight, front + (1 + boards) * screen);
  EXPECT_EQ(tally.pixels, 20 * 20 + (kPictures + 1 + boards) * screen);
  EXPECT_EQ(tally.filled, screen);
  EXPECT_EQ(tally.refused, kBoards - boards);
  EXPECT_EQ(tally.refusedTriangles, 0);
  EXPECT_EQ(veil->draws, 1);
  EXPECT_EQ(At(frame, 20, 20), kYellow);
  view().Clear();
}

TEST_F(GameViewTest, APictureBackgroundIsDrawnInTilesUnderTheWorld) {
  auto* picture = new DibSurface();
  CreateDibDC(*picture, 600, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 600; ++x)
      picture->bitmap.bits[y * 600 + x] = 0xFF000000u | (x & 0xFF) << 16 | (x >> 8) << 8 | y;
  view().SetBackgroundImage(picture);
  EXPECT_EQ(view().pictureGrid.columns, 2);
  File("red", 0, {460, 60, 470, 70});
  view().SetScroll(450, 50);
  const auto frame = Frame();
  Save("picture");
  for (auto [x, y] : {std::pair{0, 0}, {61, 7}, {62, 7}, {149, 119}}) {
    const int px = 450 + x, py = 50 + y;
    EXPECT_EQ(At(frame, x, y), 0xFF000000u | (px & 0xFF) << 16 | (px >> 8) << 8 | py)
        << x << "," << y;
  }
  EXPECT_EQ(At(frame, 15, 15), kRed);
  view().Clear();
  EXPECT_TRUE(view().pictureGrid.IsEmpty());
  EXPECT_EQ(At(Frame(), 0, 0), kBlack);
}

// A background whose tiles find no room in the texture budget is drawn as
// no picture; the view tells whoever gave it, to name its file.
TEST_F(GameViewTest, ABackgroundWithoutTextureRoomIsDrawnAsNoPicture) {
  auto* picture = new DibSurface();
  CreateDibDC(*picture, 600, 200);
  std::fill(picture->bitmap.bits, picture->bitmap.bits + 600 * 200, kRed);
  {
    const PixelHold rest = testsupport::LeaveRoom(PixelBudget::Textures, 0);
    view().SetBackgroundImage(picture);
  }
  EXPECT_TRUE(view().pictureRefused);
  EXPECT_TRUE(view().pictureGrid.IsEmpty());
  EXPECT_EQ(At(Frame(), 5, 5), kBlack);
  // One that finds room is shown.
  picture = new DibSurface();
  CreateDibDC(*picture, 600, 200);
  std::fill(picture->bitmap.bits, picture->bitmap.bits + 600 * 200, kRed);
  view().SetBackgroundImage(picture);
  EXPECT_FALSE(view().pictureRefused);
  EXPECT_EQ(At(Frame(), 5, 5), kRed);
  view().Clear();
}

// A 4 × 3 battle map of 32-pixel cells, flat.
class FlatStage : public GameStage {
 public:
  FlatStage() {
    mapWidth = 4;
    mapHeight = 3;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        auto cell = std::make_unique<FieldData>();
        const int cx = column * 32 + 16, cy = row * 32 + 16;
        const int corners[4][2] = {
            {cx + 16, cy - 16}, {cx - 16, cy - 16}, {cx - 16, cy + 16}, {cx + 16, cy + 16}};
        std::copy(&corners[0][0], &corners[0][0] + 8, &cell->corners[0][0]);
        cell->floorChip = ChipUVOf((row + column) % 2 == 0 ? "green" : "blue");
        cells.push_back(cell.get());
        owned.push_back(std::move(cell));
      }
    }
  }
  std::vector<std::unique_ptr<FieldData>> owned;
};

TEST_F(GameViewTest, ABattleFloorIsDrawnUnderTheSpritesAndStandingCellsSortWithThem) {
  FlatStage stage;
  stage.owned[5]->floorChip = ChipUVOf("white");  // row 1, column 1: stands up
  stage.owned[5]->standing = 1;
  stage.owned[5]->rect = {32, 32, 64, 64};
  stage.owned[5]->firstSortKey = 10;
  stage.owned[6]->floorChip = ChipUV{};  // not drawn
  view().StartScene(&window_, GameView::kBattleFloor, &stage);
  File("red", 0, {40, 40, 80, 50}, 5);
  File("grey", 0, {40, 52, 80, 62}, 20);
  const auto frame = Frame();
  Save("floor");
  EXPECT_EQ(At(frame, 0, 0), kGreen);
  EXPECT_EQ(At(frame, 33, 0), kBlue);
  EXPECT_EQ(At(frame, 127, 95), kBlue);
  EXPECT_EQ(At(frame, 128, 95), kBlack);
  EXPECT_EQ(At(frame, 90, 35), kBlack);  // the empty cell
  EXPECT_EQ(At(frame, 45, 45), kWhite);  // the standing cell is above depth 5
  EXPECT_EQ(At(frame, 45, 55), kGrey);   // and beneath depth 20
  EXPECT_EQ(view().extraObjects, std::vector<Chara*>{stage.owned[5].get()});
  EXPECT_EQ(view().floorVertexCount, 10 * 6);
}

}  // namespace
