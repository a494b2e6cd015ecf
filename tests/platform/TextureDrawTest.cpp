#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/CopyCost.h"
#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TriangleCost.h"
#include "platform/input/Inject.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

constexpr std::int32_t kW = 64;
constexpr std::int32_t kH = 48;

// The transform that takes pixel coordinates to device space, so that the
// vertices of a test are written in screen pixels.
Matrix PixelSpace() {
  return MatrixScaling(2.0f / kW, -2.0f / kH, 1.0f) * MatrixTranslation(-1.0f, 1.0f, 0.0f);
}

// The four vertices of a quad over pixels [left, right) × [top, bottom), in
// the engine's convention (edges half a pixel before the pixel centres),
// showing the texture's u 0..uMax, v 0..vMax.
std::vector<CharaVertex> Quad(float left, float top, float right, float bottom,
                              std::uint32_t diffuse, float uMax = 1, float vMax = 1) {
  return {{left - 0.5f, top - 0.5f, 0, diffuse, 0, 0},
          {right - 0.5f, top - 0.5f, 0, diffuse, uMax, 0},
          {left - 0.5f, bottom - 0.5f, 0, diffuse, 0, vMax},
          {right - 0.5f, bottom - 0.5f, 0, diffuse, uMax, vMax}};
}

// 16 × 16 texels, each telling its column and row.
TexturePtr ColumnsAndRows() {
  const TexturePtr texture = Texture::Create(16, 16);
  std::vector<std::uint32_t> texels(256);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) texels[y * 16 + x] = 0xFF000000u | (x << 8) | y;
  texture->Upload(texels.data(), 16, 16, 16);
  return texture;
}

// The texel SDL's nearest-texel scaling shows at pixel i of a copy of
// `count` texels over `size` pixels.
std::int32_t RendererTexel(std::int32_t count, std::int32_t size, std::int32_t pixel) {
  const std::uint64_t step = (std::uint64_t{static_cast<std::uint32_t>(count)} << 16) / size;
  return static_cast<std::int32_t>((step / 2 + static_cast<std::uint64_t>(pixel) * step) >> 16);
}

class TextureDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitVideo());
    ASSERT_TRUE(CreateMainWindow(WindowMode::Windowed, kW, kH));
    device_ = GraphicsDevice::Create({kW, kH, 100});
    ASSERT_NE(device_, nullptr);
    device_->SetTransform(TransformKind::World, PixelSpace());
  }
  void TearDown() override {
    device_.reset();
    ShutdownVideo();
  }

  std::uint32_t Pixel(std::int32_t x, std::int32_t y) {
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(device_->ReadBackBuffer(pixels));
    return pixels.empty() ? 0 : pixels[static_cast<std::size_t>(y) * kW + x];
  }

  // The texture over pixels [left, left + side) × [top, top + side).
  bool DrawSquare(Texture& texture, float left, float top, float side, bool mirrored,
                  ColourOperation op = ColourOperation::Modulate) {
    std::vector<CharaVertex> quad = Quad(left, top, left + side, top + side, 0xFFFFFFFF);
    if (mirrored) {
      std::swap(quad[0].u, quad[1].u);
      std::swap(quad[2].u, quad[3].u);
    }
    return DrawStrip(quad, {&texture, TextureFilter::Point, op});
  }

  bool DrawStrip(const std::vector<CharaVertex>& quad, const DrawSettings& settings) {
    return DrawPrimitiveUP(*device_, PrimitiveType::TriangleStrip, quad.data(),
                           static_cast<std::int32_t>(quad.size()), 2, settings);
  }

  std::unique_ptr<GraphicsDevice> device_;
};

TEST(TextureTest, RefusesSizesNoTextureCanHave) {
  EXPECT_EQ(Texture::Create(0, 4), nullptr);
  EXPECT_EQ(Texture::Create(4, -1), nullptr);
  EXPECT_EQ(Texture::Create(Texture::kMaxSide + 1, 4), nullptr);
  const TexturePtr texture = Texture::Create(Texture::kMaxSide, 2);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(std::all_of(texture->Pixels().begin(), texture->Pixels().end(),
                          [](std::uint32_t p) { return p == 0; }));
}

TEST(TextureTest, UploadWritesTheTopLeftAndCutsOffWhatLiesBeyond) {
  const TexturePtr texture = Texture::Create(4, 2);
  ASSERT_NE(texture, nullptr);
  // 6 × 3 source pixels in rows of 8: the value tells row and column.
  std::vector<std::uint32_t> source(8 * 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) source[y * 8 + x] = 0xFF000000u | (y << 8) | x;
  texture->Upload(source.data(), 6, 3, 8);
  EXPECT_EQ(texture->PixelAt(0, 0), 0xFF000000u);
  EXPECT_EQ(texture->PixelAt(3, 1), 0xFF000103u);

  // A smaller upload leaves the rest alone.
  const std::uint32_t one = 0x12345678;
  texture->Upload(&one, 1, 1, 1);
  EXPECT_EQ(texture->PixelAt(0, 0), one);
  EXPECT_EQ(texture->PixelAt(1, 0), 0xFF000001u);
}

TEST_F(TextureDrawTest, AQuadCoversExactlyItsPixelsAndMapsTexelsOneToOne) {
  // 4 × 4 texels, each its own colour, shown at 1:1 from (10, 20) with the
  // atlas's half-texel inset.
  const TexturePtr texture = Texture::Create(4, 4);
  std::vector<std::uint32_t> texels(16);
  for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (i * 16u << 16) | (255u - i * 16u);
  texture->Upload(texels.data(), 4, 4, 4);
  device_->Clear(0xFF000000);
  std::vector<CharaVertex> quad = Quad(10, 20, 14, 24, 0xFFFFFFFF);
  const float lo = 0.5f / 4, hi = 3.5f / 4;
  for (CharaVertex& v : quad) {
    v.u = v.u == 0 ? lo : hi;
    v.v = v.v == 0 ? lo : hi;
  }
  ASSERT_TRUE(DrawStrip(quad, {texture.get()}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(Pixel(10 + x, 20 + y), texels[y * 4 + x]) << x << "," << y;
  for (auto [x, y] : {std::pair{9, 20}, {14, 20}, {10, 19}, {10, 24}})
    EXPECT_EQ(Pixel(x, y), 0xFF000000u) << x << "," << y;
}

TEST_F(TextureDrawTest, MirroredAndMagnifiedQuadsKeepWholeTexels) {
  // Texels 0..3 in a row; the value is the texel's index.
  const TexturePtr texture = Texture::Create(4, 1);
  const std::uint32_t texels[4] = {0xFF000000, 0xFF000001, 0xFF000002, 0xFF000003};
  texture->Upload(texels, 4, 1, 4);
  struct Case {
    float u0, u1, right;
    std::vector<std::uint32_t> row;  // pixels 0.. of the drawn row
  };
  const float lo = 0.5f / 4, hi = 3.5f / 4;
  const Case cases[] = {
      {lo, hi, 4, {0, 1, 2, 3}},
      {hi, lo, 4, {3, 2, 1, 0}},              // mirrored left and right
      {lo, hi, 8, {0, 0, 1, 1, 2, 2, 3, 3}},  // twice as wide
      {0.0f, 0.5f, 4, {0, 0, 1, 1}},          // coordinates on texel edges
  };
  for (const Case& c : cases) {
    device_->Clear(0xFF808080);
    std::vector<CharaVertex> quad = Quad(0, 0, c.right, 1, 0xFFFFFFFF);
    quad[0].u = quad[2].u = c.u0;
    quad[1].u = quad[3].u = c.u1;
    quad[0].v = quad[1].v = 0.0f;
    quad[2].v = quad[3].v = 1.0f;
    ASSERT_TRUE(DrawStrip(quad, {texture.get()}));
    for (std::size_t x = 0; x < c.row.size(); ++x)
      EXPECT_EQ(Pixel(static_cast<int>(x), 0), 0xFF000000u | c.row[x]) << c.u0 << " x " << x;
    EXPECT_EQ(Pixel(static_cast<int>(c.row.size()), 0), 0xFF808080u);
  }
}

// A quad scaled to some two million pixels a side: the software renderer
// would scale it whole into a copy of that size before cutting it to the
// screen (it cannot have one, and drew nothing). Drawn as its part in the
// view, the texels that show are where they belong, mirrored or not.
TEST_F(TextureDrawTest, AQuadFarLargerThanTheViewShowsTheTexelsUnderTheView) {
  const TexturePtr texture = Texture::Create(4, 1);
  const std::uint32_t texels[4] = {0xFF000000, 0xFF000001, 0xFF000002, 0xFF000003};
  texture->Upload(texels, 4, 1, 4);
  // Four texels of 2^19 pixels; the third begins at x = 32.
  const float side = 1 << 19;
  const float left = 32 - 2 * side;
  for (const bool mirrored : {false, true}) {
    device_->Clear(0xFF808080);
    std::vector<CharaVertex> quad = Quad(left, -2 * side, left + 4 * side, 2 * side, 0xFFFFFFFF);
    if (mirrored) {
      quad[0].u = quad[2].u = 1.0f;
      quad[1].u = quad[3].u = 0.0f;
    }
    ASSERT_TRUE(DrawStrip(quad, {texture.get()}));
    const std::uint32_t first = mirrored ? 2 : 1, second = mirrored ? 1 : 2;
    for (const int y : {0, kH - 1}) {
      EXPECT_EQ(Pixel(0, y), 0xFF000000u | first) << mirrored;
      EXPECT_EQ(Pixel(31, y), 0xFF000000u | first) << mirrored;
      EXPECT_EQ(Pixel(32, y), 0xFF000000u | second) << mirrored;
      EXPECT_EQ(Pixel(kW - 1, y), 0xFF000000u | second) << mirrored;
    }
  }
}

// A sprite whose size overflowed to corners two billion pixels away (a
// chip of a hostile atlas) is not drawn; the renderer's integer pixels
// would overflow on it.
TEST_F(TextureDrawTest, CornersFarBeyondAnyScreenDrawNothing) {
  const TexturePtr texture = Texture::Create(1, 1);
  const std::uint32_t texel = 0xFFFF0000;
  texture->Upload(&texel, 1, 1, 1);
  device_->Clear(0xFF000000);
  ASSERT_TRUE(DrawStrip(Quad(8, -2147483525.0f, 31, -2147483519.0f, 0xFFFFFFFF), {texture.get()}));
  ASSERT_TRUE(DrawStrip(Quad(-2e9f, -2e9f, 2e9f, 2e9f, 0xFFFFFFFF), {texture.get()}));
  const std::vector<CharaVertex> triangle = {
      {0, 0, 0, 0xFFFF0000, 0, 0}, {3e9f, 0, 0, 0xFFFF0000, 0, 0}, {0, 40, 0, 0xFFFF0000, 0, 0}};
  ASSERT_TRUE(DrawPrimitiveUP(*device_, PrimitiveType::TriangleList, triangle.data(), 3, 1, {}));
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{5, 5}, std::pair{kW - 1, kH - 1}}) {
    EXPECT_EQ(Pixel(x, y), 0xFF000000u) << x << ',' << y;
  }
}

TEST_F(TextureDrawTest, TrianglesThatAreNoQuadAreFilledToo) {
  // One right triangle, and a quad whose corners differ in colour.
  device_->Clear(0xFF000000);
  const std::vector<CharaVertex> triangle = {
      {0, 0, 0, 0xFFFF0000, 0, 0}, {40, 0, 0, 0xFFFF0000, 0, 0}, {0, 40, 0, 0xFFFF0000, 0, 0}};
  ASSERT_TRUE(DrawPrimitiveUP(*device_, PrimitiveType::TriangleList, triangle.data(), 3, 1, {}));
  EXPECT_EQ(Pixel(5, 5), 0xFFFF0000u);
  EXPECT_EQ(Pixel(35, 35), 0xFF000000u);

  std::vector<CharaVertex> gradient = Quad(44, 0, 64, 20, 0xFF0000FF);
  gradient[3].diffuse = 0xFF00FF00;
  ASSERT_TRUE(DrawStrip(gradient, {}));
  EXPECT_EQ(Pixel(45, 1), 0xFF0000FFu);
  EXPECT_NE(Pixel(62, 18), 0xFF0000FFu);
  EXPECT_NE(Pixel(62, 18), 0xFF000000u);
}

TEST_F(TextureDrawTest, ColourOperations) {
  struct Case {
    std::uint32_t texel, diffuse;
    ColourOperation op;
    std::uint32_t expected;
  };
  // Over a background of 0x202020. The tolerance covers the renderer's
  // rounding of blends.
  const Case cases[] = {
      {0xFF808080, 0xFFFFFFFF, ColourOperation::Modulate, 0xFF808080},
      {0xFF808080, 0xFF00FF00, ColourOperation::Modulate, 0xFF008000},
      {0x80FF0000, 0xFFFFFFFF, ColourOperation::Modulate, 0xFF8F1010},
      {0xFF808080, 0xFF400000, ColourOperation::Add, 0xFFC08080},
      {0xFFC0C0C0, 0xFF808080, ColourOperation::Add, 0xFFFFFFFF},
      // Half alpha: (texel + vertex colour) over the background.
      {0x80400000, 0xFF004000, ColourOperation::Add, 0xFF303010},
      {0x00FFFFFF, 0xFFFFFFFF, ColourOperation::Add, 0xFF202020},
  };
  for (const Case& c : cases) {
    const TexturePtr texture = Texture::Create(2, 2);
    std::vector<std::uint32_t> texels(4, c.texel);
    texture->Upload(texels.data(), 2, 2, 2);
    device_->Clear(0xFF202020);
    ASSERT_TRUE(
        DrawStrip(Quad(0, 0, 8, 8, c.diffuse), {texture.get(), TextureFilter::Point, c.op}));
    const std::uint32_t got = Pixel(4, 4);
    for (int shift : {16, 8, 0}) {
      const int want = (c.expected >> shift) & 0xFF;
      const int have = (got >> shift) & 0xFF;
      EXPECT_NEAR(have, want, 2) << std::hex << "texel " << c.texel << " diffuse " << c.diffuse
                                 << " got " << got;
    }
  }
}

TEST_F(TextureDrawTest, AListAndAStripOfTheSameQuadDrawTheSame) {
  const std::vector<CharaVertex> strip = Quad(3, 5, 30, 25, 0xFF30C060);
  const std::vector<CharaVertex> list = {strip[0], strip[1], strip[2],
                                         strip[1], strip[2], strip[3]};
  device_->Clear(0xFF000000);
  ASSERT_TRUE(DrawStrip(strip, {}));
  std::vector<std::uint32_t> fromStrip, fromList;
  ASSERT_TRUE(device_->ReadBackBuffer(fromStrip));
  device_->Clear(0xFF000000);
  std::copy(list.begin(), list.end(), device_->VertexBuffer().begin() + 10);
  ASSERT_TRUE(DrawPrimitive(*device_, PrimitiveType::TriangleList, 10, 2, {}));
  ASSERT_TRUE(device_->ReadBackBuffer(fromList));
  EXPECT_EQ(fromStrip, fromList);
  EXPECT_EQ(Pixel(3, 5), 0xFF30C060u);
  EXPECT_EQ(Pixel(29, 24), 0xFF30C060u);
  EXPECT_EQ(Pixel(30, 24), 0xFF000000u);
}

TEST_F(TextureDrawTest, ARangeOutsideTheSharedBufferDrawsNothing) {
  EXPECT_FALSE(DrawPrimitive(*device_, PrimitiveType::TriangleList, 98, 1, {}));
  EXPECT_FALSE(DrawPrimitive(*device_, PrimitiveType::TriangleList, -1, 1, {}));
  EXPECT_FALSE(DrawPrimitive(*device_, PrimitiveType::TriangleStrip, 0, 0, {}));
  EXPECT_TRUE(DrawPrimitive(*device_, PrimitiveType::TriangleStrip, 96, 2, {}));
}

TEST_F(TextureDrawTest, TexturesComeBackAfterTheRendererWasLostOrReplaced) {
  const TexturePtr texture = Texture::Create(1, 1);
  const std::uint32_t texel = 0xFF2040E0;
  texture->Upload(&texel, 1, 1, 1);
  auto drawAndRead = [&] {
    device_->Clear(0xFF000000);
    EXPECT_TRUE(DrawStrip(Quad(0, 0, 4, 4, 0xFFFFFFFF), {texture.get()}));
    return Pixel(1, 1);
  };
  EXPECT_EQ(drawAndRead(), texel);
  EXPECT_EQ(CountRealisedTextures(*device_), 1);

  InjectRenderDeviceReset();
  PeekNextMessage();
  EXPECT_EQ(device_->Present(), PresentResult::DeviceLost);
  EXPECT_FALSE(DrawStrip(Quad(0, 0, 4, 4, 0xFFFFFFFF), {texture.get()}));
  ASSERT_TRUE(device_->Reset());
  EXPECT_EQ(CountRealisedTextures(*device_), 0);
  EXPECT_EQ(drawAndRead(), texel);

  // A device going away takes its renderer copies with it; the texture
  // draws on the next device.
  device_.reset();
  device_ = GraphicsDevice::Create({kW, kH, 100});
  ASSERT_NE(device_, nullptr);
  device_->SetTransform(TransformKind::World, PixelSpace());
  EXPECT_EQ(drawAndRead(), texel);
}

TEST_F(TextureDrawTest, AnUploadAfterADrawShowsInTheNextDraw) {
  const TexturePtr texture = Texture::Create(2, 1);
  std::uint32_t texels[2] = {0xFFFF0000, 0xFF0000FF};
  texture->Upload(texels, 2, 1, 2);
  device_->Clear(0xFF000000);
  ASSERT_TRUE(DrawStrip(Quad(0, 0, 2, 1, 0xFFFFFFFF, 1, 1), {texture.get()}));
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
  const std::uint32_t green = 0xFF00FF00;
  texture->Upload(&green, 1, 1, 1);
  device_->Clear(0xFF000000);
  ASSERT_TRUE(DrawStrip(Quad(0, 0, 2, 1, 0xFFFFFFFF, 1, 1),
                        {texture.get(), TextureFilter::Point, ColourOperation::Add}));
  EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u | 0xFFFFFFFFu);  // green + white saturates
  device_->Clear(0xFF000000);
  ASSERT_TRUE(DrawStrip(Quad(0, 0, 2, 1, 0xFFFFFFFF, 1, 1), {texture.get()}));
  EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu);
}

// The renderer's copies are made without reading what the uploads never
// reached: it draws as transparent black written there would, scaled and
// filtered, in either colour operation.
TEST_F(TextureDrawTest, WhatWasNeverWrittenDrawsAsWrittenTransparentBlack) {
  std::vector<std::uint32_t> block(3 * 5);
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = 0xC0000000u | static_cast<std::uint32_t>(i * 0x0A1B2C);
  const TexturePtr part = Texture::Create(8, 8);
  part->Upload(block.data(), 3, 5, 3);
  EXPECT_EQ(part->WrittenWidth(), 3);
  EXPECT_EQ(part->WrittenHeight(), 5);
  std::vector<std::uint32_t> all(8 * 8, 0);
  for (std::int32_t y = 0; y < 5; ++y)
    std::copy(block.begin() + y * 3, block.begin() + y * 3 + 3, all.begin() + y * 8);
  const TexturePtr whole = Texture::Create(8, 8);
  whole->Upload(all.data(), 8, 8, 8);
  for (const ColourOperation op : {ColourOperation::Modulate, ColourOperation::Add}) {
    for (const TextureFilter filter : {TextureFilter::Point, TextureFilter::Linear}) {
      std::vector<std::uint32_t> drawn[2];
      for (int i = 0; i < 2; ++i) {
        device_->Clear(0xFF203040);
        ASSERT_TRUE(
            DrawStrip(Quad(1, 1, 41, 37, 0xE0FF8040), {(i == 0 ? part : whole).get(), filter, op}));
        ASSERT_TRUE(device_->ReadBackBuffer(drawn[i]));
      }
      EXPECT_EQ(drawn[0], drawn[1]) << static_cast<int>(op) << " " << static_cast<int>(filter);
    }
  }
}

// What reaches the renderer: a sprite larger than the view and not wholly in
// it goes as cuts inside the view, at any size (the software renderer
// scaled a copy partly off the screen into a surface of its whole size:
// a 1600-pixel unit at the screen's edge cost 1600 × 1600 pixels), and the
// screen shows the texels the whole copy would.
TEST_F(TextureDrawTest, ASpriteLargerThanTheViewReachesTheRendererOnlyWhereItShows) {
  struct Case {
    float left, top, side;
    bool mirrored;
    ColourOperation op;
  };
  const Case cases[] = {
      {-20, -30, 96, false, ColourOperation::Modulate},   // three views, six pixels a texel
      {-100, -60, 160, true, ColourOperation::Modulate},  // mirrored, ten a texel
      {30, 20, 64, false, ColourOperation::Add},          // past the right and bottom edges
      {-800, -700, 1600, false, ColourOperation::Modulate},
  };
  const TexturePtr texture = ColumnsAndRows();
  for (const Case& c : cases) {
    device_->Clear(0xFF808080);
    ASSERT_TRUE(DrawSquare(*texture, c.left, c.top, c.side, c.mirrored, c.op));
    const CopyTally& tally = CopiesSinceClear(*device_);
    const std::int32_t copiesOfEach = c.op == ColourOperation::Add ? 2 : 1;
    EXPECT_LE(tally.largest, kW * kH) << c.side;
    EXPECT_LE(tally.pixels, copiesOfEach * kW * kH) << c.side;
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device_->ReadBackBuffer(pixels));
    const std::int32_t size = static_cast<std::int32_t>(c.side);
    for (std::int32_t y = 0; y < kH; ++y) {
      for (std::int32_t x = 0; x < kW; ++x) {
        const std::int32_t across = x - static_cast<std::int32_t>(c.left);
        const std::int32_t down = y - static_cast<std::int32_t>(c.top);
        std::uint32_t want = 0xFF808080u;
        if (across >= 0 && across < size && down >= 0 && down < size) {
          const std::int32_t column =
              RendererTexel(16, size, c.mirrored ? size - 1 - across : across);
          want = 0xFF000000u | (column << 8) | RendererTexel(16, size, down);
          if (c.op == ColourOperation::Add) want = 0xFFFFFFFFu;  // white added saturates
        }
        ASSERT_EQ(pixels[static_cast<std::size_t>(y) * kW + x], want)
            << "side " << c.side << " at " << x << "," << y;
      }
    }
  }
}

// The white copy the additive operation draws with is made a band of rows
// at a time: every band of a tall texture is in it.
TEST_F(TextureDrawTest, TheWhiteCopyOfATextureOfManyBandsIsWhole) {
  // 2048 wide: 32 rows a band, two bands; black, opaque only from row 40.
  const TexturePtr texture = Texture::Create(2048, 64);
  std::vector<std::uint32_t> texels(2048 * 64, 0);
  std::fill(texels.begin() + 40 * 2048, texels.end(), 0xFF000000u);
  texture->Upload(texels.data(), 2048, 64, 2048);
  device_->Clear(0xFF202020);
  // Eight rows of pixels over the 64 rows of texels: rows 6 and 7 show
  // texel rows 48 and 56.
  ASSERT_TRUE(DrawStrip(Quad(0, 0, 8, 8, 0xFF404040),
                        {texture.get(), TextureFilter::Point, ColourOperation::Add}));
  EXPECT_EQ(Pixel(2, 1), 0xFF202020u);
  EXPECT_EQ(Pixel(2, 4), 0xFF202020u);
  EXPECT_EQ(Pixel(2, 6), 0xFF404040u);
  EXPECT_EQ(Pixel(2, 7), 0xFF404040u);
}

// Under an allowance a quad whose copies would pass what is left is not
// drawn; a smaller one after it still is, and the tally counts only what
// went to the renderer. Each copy weighs its pixels by its kind.
TEST_F(TextureDrawTest, QuadsPastTheAllowanceAreNotDrawn) {
  const TexturePtr texture = ColumnsAndRows();
  const std::int64_t scaled = CopyPixelWeight({}, true);
  const std::int64_t mirroredScaled = CopyPixelWeight({.mirrored = true}, true);
  device_->Clear(0xFF808080);
  SetFrameAllowance(*device_, scaled * kW * kH + mirroredScaled * 64 + 100);
  ASSERT_TRUE(DrawSquare(*texture, -100, -100, 400, false));  // the whole view, scaled
  // 256 pixels, copied twice: more than is left.
  ASSERT_TRUE(DrawSquare(*texture, 0, 0, 16, false, ColourOperation::Add));
  ASSERT_TRUE(DrawSquare(*texture, 4, 4, 8, true));  // mirrored and scaled: 64 pixels fit
  EXPECT_EQ(FrameAllowanceLeft(*device_), 100);
  SetFrameAllowance(*device_, -1);
  EXPECT_EQ(CopiesSinceClear(*device_).pixels, kW * kH + 64);
  EXPECT_EQ(CopiesSinceClear(*device_).weight, scaled * kW * kH + mirroredScaled * 64);
  EXPECT_EQ(CopiesSinceClear(*device_).refused, 1);
  EXPECT_EQ(Pixel(4, 4), 0xFF000F01u);    // the mirrored square: texel 15, row 1
  EXPECT_NE(Pixel(13, 13), 0xFFFFFFFFu);  // the additive square is missing
  ASSERT_TRUE(DrawSquare(*texture, 0, 0, 16, false, ColourOperation::Add));  // no allowance now
  EXPECT_EQ(Pixel(13, 13), 0xFFFFFFFFu);
}

// A copy weighs by what the renderer does with each pixel: texels that are
// all opaque or transparent are copied, translucent ones blended, and a
// tint sends every pixel through the renderer's slower blit; only the
// blocks of texels the copy shows tell.
TEST_F(TextureDrawTest, ACopyWeighsByItsTexelsAndTint) {
  // Left half opaque, right half transparent, one translucent texel in the
  // block at the bottom right.
  const TexturePtr texture = Texture::Create(64, 64);
  std::vector<std::uint32_t> texels(64 * 64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 32; ++x) texels[y * 64 + x] = 0xFF102030u;
  texels[63 * 64 + 63] = 0x80102030u;
  texture->Upload(texels.data(), 64, 64, 64);
  struct Case {
    float uFrom, vFrom, uTo, vTo;
    std::uint32_t diffuse;
    std::int64_t weight;  // a pixel
  };
  const Case cases[] = {
      {0, 0, 0.5f, 0.5f, 0xFFFFFFFFu, CopyPixelWeight({}, false)},
      {0, 0, 1, 0.5f, 0xFFFFFFFFu, CopyPixelWeight({}, false)},  // the transparent half too
      {0.5f, 0.5f, 1, 1, 0xFFFFFFFFu, CopyPixelWeight({.translucent = true}, false)},
      {0, 0, 0.5f, 0.5f, 0x80FFFFFFu, CopyPixelWeight({.tinted = true}, false)},
      {0, 0, 0.5f, 0.5f, 0xFFFF8080u, CopyPixelWeight({.tinted = true}, false)},
  };
  ASSERT_GT(CopyPixelWeight({.translucent = true}, false), CopyPixelWeight({}, false));
  ASSERT_GT(CopyPixelWeight({.tinted = true}, false),
            CopyPixelWeight({.translucent = true}, false));
  for (const Case& c : cases) {
    // Unscaled: a texel a pixel.
    const float w = (c.uTo - c.uFrom) * 64, h = (c.vTo - c.vFrom) * 64;
    const float l = -0.5f, t = -0.5f;
    const std::vector<CharaVertex> quad = {{l, t, 0, c.diffuse, c.uFrom, c.vFrom},
                                           {l + w, t, 0, c.diffuse, c.uTo, c.vFrom},
                                           {l, t + h, 0, c.diffuse, c.uFrom, c.vTo},
                                           {l + w, t + h, 0, c.diffuse, c.uTo, c.vTo}};
    device_->Clear(0xFF000000);
    SetFrameAllowance(*device_, std::int64_t{1} << 40);
    ASSERT_TRUE(DrawStrip(quad, {texture.get()}));
    SetFrameAllowance(*device_, -1);
    EXPECT_EQ(CopiesSinceClear(*device_).pixels, static_cast<std::int64_t>(w * h));
    EXPECT_EQ(CopiesSinceClear(*device_).weight, c.weight * static_cast<std::int64_t>(w * h))
        << c.uFrom << "," << c.vFrom << " " << std::hex << c.diffuse;
  }
}

// Texture coordinates past the texture's edge name texels that are none (a
// chip of an atlas right of what its texture holds): the part of a quad or
// of a triangle over them is not drawn, the rest shows its texels where
// they were, unscaled, mirrored or turned.
TEST_F(TextureDrawTest, TexelsPastTheTexturesEdgeAreNone) {
  const TexturePtr texture = ColumnsAndRows();
  const auto column = [&](std::int32_t x, std::int32_t y) {
    const std::uint32_t p = Pixel(x, y);
    return p == 0xFF808080u ? -1 : static_cast<std::int32_t>((p >> 8) & 0xFF);
  };
  // Texels 8 to 23 of the 16 across, one a pixel, from pixel 10, upright
  // and mirrored: texels 8 to 15 show, 16 on are none.
  for (const bool mirrored : {false, true}) {
    device_->Clear(0xFF808080);
    std::vector<CharaVertex> quad = Quad(10, 4, 26, 12, 0xFFFFFFFF, 1.5f, 0.5f);
    for (CharaVertex& v : quad) v.u = v.u == 0 ? 0.5f : v.u;
    if (mirrored) {
      std::swap(quad[0].u, quad[1].u);
      std::swap(quad[2].u, quad[3].u);
    }
    ASSERT_TRUE(DrawStrip(quad, {texture.get()}));
    for (std::int32_t x = 10; x < 26; ++x) {
      const std::int32_t texel = mirrored ? 23 - (x - 10) : 8 + (x - 10);
      EXPECT_EQ(column(x, 6), texel < 16 ? texel : -1) << x << (mirrored ? " mirrored" : "");
    }
  }
  // A triangle with its corners at u 0.5 and 1.5, two pixels a texel: its
  // part over texels 8 to 15 is drawn (the renderer samples a triangle's
  // texels within one of where a copy puts them), and its draw is not
  // refused whole.
  device_->Clear(0xFF808080);
  const std::vector<CharaVertex> triangle = {{9.5f, 19.5f, 0, 0xFFFFFFFF, 0.5f, 0},
                                             {41.5f, 19.5f, 0, 0xFFFFFFFF, 1.5f, 0},
                                             {9.5f, 43.5f, 0, 0xFFFFFFFF, 0.5f, 0.75f}};
  ASSERT_TRUE(DrawPrimitiveUP(*device_, PrimitiveType::TriangleList, triangle.data(), 3, 1,
                              {texture.get()}));
  EXPECT_NEAR(column(12, 21), 9, 1);
  EXPECT_NEAR(column(24, 21), 15, 1);
  EXPECT_EQ(column(28, 21), -1);
  EXPECT_EQ(column(38, 20), -1);
}

// A turned quad goes to the renderer as triangles, each charged what it
// costs within the view however far its corners lie; past the allowance a
// triangle is left out.
TEST_F(TextureDrawTest, TrianglesAreChargedWhatTheyCoverOfTheViewAndLeftOutPastTheAllowance) {
  // A square turned by 45 degrees about the view's middle, its corners
  // 4,000 pixels away: the upper triangle covers the view's upper half
  // (its middle row of vertices lands on a pixel edge) and its box is that
  // half, the lower one the lower half. Each costs half its box and what
  // it covers: 1.5 half views.
  auto diamond = [](std::uint32_t colour) {
    const float x = kW / 2 - 0.5f, y = kH / 2 - 0.5f, r = 4000;
    return std::vector<CharaVertex>{{x, y - r, 0, colour, 0, 0},
                                    {x + r, y, 0, colour, 0, 0},
                                    {x - r, y, 0, colour, 0, 0},
                                    {x, y + r, 0, colour, 0, 0}};
  };
  constexpr std::int64_t kBox = kW * kH / 2 / 2;
  const std::int64_t kHalf = kBox + kW * kH / 2 * CoveredPixelWeight(TriangleLook::OneColour);
  device_->Clear(0xFF000000);
  SetFrameAllowance(*device_, 3 * kHalf);
  ASSERT_TRUE(DrawStrip(diamond(0xFFFF0000), {}));
  EXPECT_EQ(CopiesSinceClear(*device_).trianglePixels, 2 * kHalf);
  ASSERT_TRUE(DrawStrip(diamond(0xFF00FF00), {}));  // room for the upper triangle
  SetFrameAllowance(*device_, -1);
  EXPECT_EQ(CopiesSinceClear(*device_).trianglePixels, 3 * kHalf);
  EXPECT_EQ(CopiesSinceClear(*device_).refusedTriangles, 1);
  EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
  EXPECT_EQ(Pixel(10, kH - 10), 0xFFFF0000u);
  // Through a texture, or in colours blended from the corners, the covered
  // pixels weigh more: each triangle is past an allowance of two such half
  // views in one colour.
  const TexturePtr texture = ColumnsAndRows();
  std::vector<CharaVertex> blended = diamond(0xFFFFFFFF);
  blended[0].diffuse = 0x80FF0000u;
  blended[3].diffuse = 0x4000FF00u;
  for (const auto& [vertices, settings] :
       {std::pair{diamond(0xFFFFFFFF), DrawSettings{texture.get()}},
        std::pair{blended, DrawSettings{}}}) {
    device_->Clear(0xFF000000);
    SetFrameAllowance(*device_, 2 * kHalf);
    ASSERT_TRUE(DrawStrip(vertices, settings));
    SetFrameAllowance(*device_, -1);
    EXPECT_EQ(CopiesSinceClear(*device_).refusedTriangles, 2);
  }
}

}  // namespace
}  // namespace platform
