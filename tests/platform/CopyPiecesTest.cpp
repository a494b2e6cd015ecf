#include "platform/gfx/CopyPieces.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Drawing.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Texture.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// The texel SDL's nearest-texel scaling shows at pixel i of a copy of
// `count` texels over `size` pixels (16.16 fixed point from the middle of
// the first pixel).
std::int32_t RendererTexel(std::int32_t count, std::int32_t size, std::int32_t pixel) {
  const std::uint64_t step = (std::uint64_t{static_cast<std::uint32_t>(count)} << 16) / size;
  return static_cast<std::int32_t>((step / 2 + static_cast<std::uint64_t>(pixel) * step) >> 16);
}

// For each pixel of [0, room): the texel the pieces show there (-1: none).
std::vector<std::int32_t> ShownByPieces(const std::vector<CopySpan>& spans, std::int32_t room,
                                        bool reversed) {
  std::vector<std::int32_t> shown(static_cast<std::size_t>(room), -1);
  for (const CopySpan& s : spans) {
    for (std::int32_t i = 0; i < s.size; ++i) {
      const std::int32_t pixel = s.at + i;
      const std::int32_t along = reversed ? s.size - 1 - i : i;
      EXPECT_GE(pixel, 0);
      EXPECT_LT(pixel, room);
      if (pixel < 0 || pixel >= room) continue;
      EXPECT_EQ(shown[static_cast<std::size_t>(pixel)], -1) << "pixel " << pixel << " twice";
      shown[static_cast<std::size_t>(pixel)] = s.from + RendererTexel(s.count, s.size, along);
    }
  }
  return shown;
}

// Cut into pieces, a copy whose scaling the renderer steps exactly (unscaled,
// a power of two, or texels larger than the view) shows in the view what
// the whole copy shows there, pixel for pixel, mirrored or not; no piece
// reaches outside the view, and there are at most three an axis.
TEST(CopyPiecesTest, PiecesShowWhatTheWholeCopyShowsInTheView) {
  struct Case {
    CopySpan whole;
    std::int32_t room;
  };
  const Case cases[] = {
      {{0, 32, -700, 2048}, 960},   // 64 pixels a texel, cut on both sides
      {{10, 32, -790, 1024}, 960},  // cut at a texel's middle, from texel 10 on
      {{0, 48, 500, 1536}, 960},    // cut on the right only
      {{0, 512, -100, 256}, 960},   // two texels a pixel
      {{0, 64, -20, 64}, 960},      // unscaled, at the left edge
      {{5, 3, -1000, 3000}, 640},   // texels larger than the view
      {{0, 1, -500, 2000}, 640},    // one texel
      {{0, 40, -37, 120}, 64},      // three pixels a texel, small
      {{0, 8, -3000, 4096}, 960},   // 512 pixels a texel
  };
  for (const Case& c : cases) {
    for (const bool reversed : {false, true}) {
      const std::vector<CopySpan> spans = SpansInView(c.whole, c.room, reversed);
      EXPECT_LE(spans.size(), 3u);
      const std::vector<std::int32_t> shown = ShownByPieces(spans, c.room, reversed);
      for (std::int32_t pixel = 0; pixel < c.room; ++pixel) {
        const std::int32_t along = pixel - c.whole.at;
        std::int32_t want = -1;
        if (along >= 0 && along < c.whole.size) {
          const std::int32_t i = reversed ? c.whole.size - 1 - along : along;
          want = c.whole.from + RendererTexel(c.whole.count, c.whole.size, i);
        }
        ASSERT_EQ(shown[static_cast<std::size_t>(pixel)], want)
            << "at " << c.whole.at << " size " << c.whole.size << " pixel " << pixel
            << (reversed ? " mirrored" : "");
      }
    }
  }
}

// At any scale the pieces cover exactly the part in view, and the texels
// cut by the view's edges are those the whole copy shows there.
TEST(CopyPiecesTest, AnyScaleCoversThePartInViewOnce) {
  const CopySpan cases[] = {
      {0, 48, -333, 1600}, {7, 33, -12, 999}, {0, 100, -5, 37}, {0, 3, -70000, 200000}};
  for (const CopySpan& whole : cases) {
    for (const bool reversed : {false, true}) {
      const std::int32_t room = 960;
      const std::vector<CopySpan> spans = SpansInView(whole, room, reversed);
      const std::vector<std::int32_t> shown = ShownByPieces(spans, room, reversed);
      const std::int64_t low = std::max<std::int64_t>(0, whole.at);
      const std::int64_t high = std::min<std::int64_t>(room, std::int64_t{whole.at} + whole.size);
      for (std::int32_t pixel = 0; pixel < room; ++pixel) {
        EXPECT_EQ(shown[static_cast<std::size_t>(pixel)] >= 0, pixel >= low && pixel < high)
            << pixel;
      }
      for (const CopySpan& s : spans) {
        EXPECT_GE(s.from, whole.from);
        EXPECT_LE(s.from + s.count, whole.from + whole.count);
      }
    }
  }
}

TEST(CopyPiecesTest, ACopyInTheViewStaysWholeAndOneOutsideHasNoPieces) {
  const CopyRect texels{3, 4, 16, 16};
  const std::vector<CopyPiece> inside =
      PiecesInView(texels, {10, 10, 64, 64}, 100, 100, true, false);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].texels.x, 3);
  EXPECT_EQ(inside[0].pixels.w, 64);
  EXPECT_TRUE(PiecesInView(texels, {100, 10, 64, 64}, 100, 100, false, false).empty());
  EXPECT_TRUE(PiecesInView(texels, {10, -64, 64, 64}, 100, 100, false, false).empty());
}

constexpr std::int32_t kW = 64, kH = 48;

class CopyDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitVideo());
    ASSERT_TRUE(CreateMainWindow(WindowMode::Windowed, kW, kH));
    device_ = GraphicsDevice::Create({kW, kH, 100});
    ASSERT_NE(device_, nullptr);
    device_->SetTransform(TransformKind::World, MatrixScaling(2.0f / kW, -2.0f / kH, 1.0f) *
                                                    MatrixTranslation(-1.0f, 1.0f, 0.0f));
    // 16 × 16 texels, each telling its column and row.
    texture_ = Texture::Create(16, 16);
    std::vector<std::uint32_t> texels(256);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) texels[y * 16 + x] = 0xFF000000u | (x << 8) | y;
    texture_->Upload(texels.data(), 16, 16, 16);
  }
  void TearDown() override {
    texture_.reset();
    device_.reset();
    ShutdownVideo();
  }

  // A square of the texture over pixels [left, left + side) × [top, top + side).
  bool DrawSquare(float left, float top, float side, bool mirrored,
                  ColourOperation op = ColourOperation::Modulate) {
    const float l = left - 0.5f, t = top - 0.5f, r = l + side, b = t + side;
    const float u0 = mirrored ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const CharaVertex quad[4] = {{l, t, 0, 0xFFFFFFFF, u0, 0},
                                 {r, t, 0, 0xFFFFFFFF, u1, 0},
                                 {l, b, 0, 0xFFFFFFFF, u0, 1},
                                 {r, b, 0, 0xFFFFFFFF, u1, 1}};
    return DrawPrimitiveUP(*device_, PrimitiveType::TriangleStrip, quad, 4, 2,
                           {texture_.get(), TextureFilter::Point, op});
  }

  std::uint32_t Pixel(std::int32_t x, std::int32_t y) {
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(device_->ReadBackBuffer(pixels));
    return pixels.empty() ? 0 : pixels[static_cast<std::size_t>(y) * kW + x];
  }

  std::unique_ptr<GraphicsDevice> device_;
  TexturePtr texture_;
};

// What reaches the renderer: a sprite larger than the view and not wholly in
// it goes as pieces inside the view, at any size (the software renderer
// scaled a copy partly off the screen into a surface of its whole size:
// a 1600-pixel unit at the screen's edge cost 1600 × 1600 pixels), and the
// screen shows the texels the whole copy would.
TEST_F(CopyDrawTest, ASpriteLargerThanTheViewReachesTheRendererOnlyWhereItShows) {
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
  for (const Case& c : cases) {
    device_->Clear(0xFF808080);
    ASSERT_TRUE(DrawSquare(c.left, c.top, c.side, c.mirrored, c.op));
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

// Under an allowance a quad whose copies would pass what is left is not
// drawn; a smaller one after it still is, and the tally counts only what
// went to the renderer.
TEST_F(CopyDrawTest, QuadsPastTheAllowanceAreNotDrawn) {
  device_->Clear(0xFF808080);
  SetCopyAllowance(*device_, 2 * kW * kH + 200);
  ASSERT_TRUE(DrawSquare(-100, -100, 400, false));  // the whole view, scaled: counts twice
  ASSERT_TRUE(DrawSquare(0, 0, 16, false, ColourOperation::Add));  // 512 pixels: too many
  ASSERT_TRUE(DrawSquare(4, 4, 8, true));                          // mirrored: 2 × 64 fit
  SetCopyAllowance(*device_, -1);
  EXPECT_EQ(CopiesSinceClear(*device_).pixels, kW * kH + 64);
  EXPECT_EQ(Pixel(4, 4), 0xFF000F01u);    // the mirrored square: texel 15, row 1
  EXPECT_NE(Pixel(13, 13), 0xFFFFFFFFu);  // the additive square is missing
  ASSERT_TRUE(DrawSquare(0, 0, 16, false, ColourOperation::Add));  // no allowance now
  EXPECT_EQ(Pixel(13, 13), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace platform
