// The light layer: grid sizes, tint and light arithmetic, and the limits
// that keep it inside the vertex buffer.

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "MapFixture.h"
#include "campaign/map/Mosaic.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/gfx/Maths.h"
#include "platform/window/Window.h"

namespace {

using maptest::MapTest;

constexpr std::int32_t kRoomy = 1 << 24;

class MosaicTest : public MapTest {
 protected:
  std::uint32_t AlphaAt(const Mosaic& mosaic, std::int32_t x, std::int32_t y) {
    for (std::size_t i = 0; i < mosaic.cells.size(); ++i) {
      if (mosaic.cells[i].x == x && mosaic.cells[i].y == y) return mosaic.vertices[i].diffuse >> 24;
    }
    ADD_FAILURE() << "no point at " << x << "," << y;
    return 0;
  }
};

TEST_F(MosaicTest, NoTintAndNoLightsLeaveTheLayerOff) {
  Load("scenario s {\n}\nspot a {\n  x = 100\n  y = 100\n}\n");
  Icon("a")->Show(false);
  Mosaic mosaic;
  mosaic.Build(data_, {0, 0, 800, 600}, table_, kRoomy);
  mosaic.Update();
  EXPECT_FALSE(mosaic.enabled);
  // The grid of an 800 x 600 map at 32 pixels.
  EXPECT_EQ(mosaic.pointsPerRow, 52);
  EXPECT_EQ(mosaic.rowCount, 19);
  EXPECT_EQ(mosaic.VertexCount(), 988);
  // Strip order: row 0 left to right, row 1 right to left.
  EXPECT_EQ(mosaic.cells[0].x, 0);
  EXPECT_EQ(mosaic.cells[1].y, 32);
  EXPECT_EQ(mosaic.cells[52].x, 800);
  EXPECT_EQ(mosaic.cells[52].y, 32);
}

TEST_F(MosaicTest, LightsThinTheTintLinearly) {
  Load(R"(
scenario s {
  ws_alpha = 128
}
context {
  wskin_cell = 20
}
spot a {
  x = 400
  y = 300
  light = 128
  light_range = 200
}
spot dark {
  x = 100
  y = 100
  light = 128
  light_range = 200
}
)");
  Icon("a")->Show(false);
  Icon("dark");  // not shown: no light
  Mosaic mosaic;
  mosaic.Build(data_, {0, 0, 800, 640}, table_, kRoomy);
  mosaic.Update();
  EXPECT_TRUE(mosaic.enabled);
  EXPECT_EQ(AlphaAt(mosaic, 400, 300), 0u);
  EXPECT_EQ(AlphaAt(mosaic, 500, 300), 64u);
  EXPECT_EQ(AlphaAt(mosaic, 400, 200), 64u);
  EXPECT_EQ(AlphaAt(mosaic, 460, 380), 64u);   // 100 away on the slant
  EXPECT_EQ(AlphaAt(mosaic, 400, 120), 115u);  // 180 away: 128 - round(12.8)
  EXPECT_EQ(AlphaAt(mosaic, 600, 300), 128u);
  EXPECT_EQ(AlphaAt(mosaic, 100, 100), 128u);  // the hidden territory lights nothing
}

TEST_F(MosaicTest, ColouredLightsAreClamped) {
  Load(R"(
scenario s {
  ws_alpha = 200
  ws_red = 100
}
spot a {
  x = 64
  y = 64
  color = 200, 250, 10, 20
  ambient_range = 64
}
)");
  Icon("a")->Show(false);
  Mosaic mosaic;
  mosaic.Build(data_, {0, 0, 128, 128}, table_, kRoomy);
  mosaic.Update();
  std::uint32_t centre = 0;
  for (std::size_t i = 0; i < mosaic.cells.size(); ++i) {
    if (mosaic.cells[i].x == 64 && mosaic.cells[i].y == 64) centre = mosaic.vertices[i].diffuse;
  }
  EXPECT_EQ(centre, 0xFFFF0A14u);
}

TEST_F(MosaicTest, CellSizeZeroIsOneAndLargeMapsGetCoarser) {
  Load("scenario s {\n  ws_alpha = 10\n}\ncontext {\n  wskin_cell = 0\n}\n");
  Mosaic mosaic;
  mosaic.Build(data_, {0, 0, 10, 10}, table_, kRoomy);
  EXPECT_EQ(mosaic.cellSize, 1);
  EXPECT_EQ(mosaic.VertexCount(), 11 * 11 * 2);

  Mosaic big;
  big.Build(data_, {0, 0, 64000, 64000}, table_, 100000);
  EXPECT_LE(big.VertexCount(), 100000);
  EXPECT_GE(big.cellSize, 256);
}

TEST_F(MosaicTest, BuildRunsOnceUntilInvalidated) {
  Load("scenario s {\n  ws_alpha = 10\n}\n");
  Mosaic mosaic;
  mosaic.Build(data_, {0, 0, 64, 64}, table_, kRoomy);
  const std::int32_t first = mosaic.VertexCount();
  mosaic.Build(data_, {0, 0, 640, 640}, table_, kRoomy);
  EXPECT_EQ(mosaic.VertexCount(), first);
  mosaic.Invalidate();
  mosaic.Build(data_, {0, 0, 640, 640}, table_, kRoomy);
  EXPECT_GT(mosaic.VertexCount(), first);
}

// The layer drawn by the software renderer over a white screen: a black
// tint of alpha 128 thinned by a light in the middle, so that the cells
// near the light are gradients and the others even.
class MosaicDrawTest : public MosaicTest {
 protected:
  static constexpr std::int32_t kW = 160;
  static constexpr std::int32_t kH = 120;

  void SetUp() override {
    MosaicTest::SetUp();
    ASSERT_TRUE(platform::InitVideo());
    ASSERT_TRUE(platform::CreateMainWindow(platform::WindowMode::Windowed, kW, kH));
    // Room for 16 cells: the 20 cells of the grid take two batches.
    device_ = platform::GraphicsDevice::Create({kW, kH, 100});
    ASSERT_NE(device_, nullptr);
    // Vertices in screen pixels.
    device_->SetTransform(platform::TransformKind::World,
                          platform::MatrixScaling(2.0f / kW, -2.0f / kH, 1.0f) *
                              platform::MatrixTranslation(-1.0f, 1.0f, 0.0f));
  }
  void TearDown() override {
    device_.reset();
    platform::ShutdownVideo();
    MosaicTest::TearDown();
  }
  // The grey level of each pixel after the layer is drawn over white.
  std::vector<std::int32_t> Draw(Mosaic& mosaic) {
    device_->Clear(0xFFFFFFFF);
    mosaic.DrawCustom(*device_, device_->VertexBuffer(), 4);
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(device_->ReadBackBuffer(pixels));
    std::vector<std::int32_t> grey;
    for (std::uint32_t p : pixels) grey.push_back(static_cast<std::int32_t>(p & 0xFF));
    return grey;
  }

  std::unique_ptr<platform::GraphicsDevice> device_;
};

TEST_F(MosaicDrawTest, EveryPixelIsTintedOnceWithoutSeams) {
  Load(R"(
scenario s {
  ws_alpha = 128
}
spot a {
  x = 40
  y = 40
  light = 64
  light_range = 80
}
)");
  Icon("a")->Show(false);
  Mosaic mosaic;
  mosaic.Build(data_, {0, 0, kW, kH}, table_, kRoomy);
  mosaic.Update();
  ASSERT_EQ(mosaic.pointsPerRow, 12);
  ASSERT_EQ(mosaic.rowCount, 4);
  const std::vector<std::int32_t> grey = Draw(mosaic);
  ASSERT_EQ(grey.size(), static_cast<std::size_t>(kW * kH));
  const auto at = [&](std::int32_t x, std::int32_t y) {
    return grey[static_cast<std::size_t>(y * kW + x)];
  };
  // The far corner, beyond the light, has the whole tint; near the light
  // about half of it is left.
  EXPECT_NEAR(at(158, 118), 255 * (255 - 128) / 255, 3);
  const std::int32_t lightest = *std::max_element(grey.begin(), grey.end());
  EXPECT_GT(lightest, 170);
  EXPECT_LT(lightest, 200);
  std::int32_t flaws = 0;
  for (std::int32_t y = 0; y < kH; ++y) {
    for (std::int32_t x = 0; x < kW; ++x) {
      // Nothing is left white, and no pixel stands out from both its
      // neighbours in its row (a column left out or drawn twice).
      bool flaw = at(x, y) > 200;
      if (x > 0 && x + 1 < kW) {
        const std::int32_t left = at(x - 1, y), right = at(x + 1, y), here = at(x, y);
        flaw = flaw || (std::abs(here - left) > 8 && std::abs(here - right) > 8);
      }
      if (flaw && flaws++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << ": " << at(x, y);
    }
  }
  EXPECT_EQ(flaws, 0);
}

TEST_F(MosaicDrawTest, ALayerWithoutTintOrLightDrawsNothing) {
  Load("scenario s {\n}\n");
  Mosaic mosaic;
  mosaic.Build(data_, {0, 0, kW, kH}, table_, kRoomy);
  mosaic.Update();
  for (std::int32_t level : Draw(mosaic)) ASSERT_EQ(level, 255);
}

}  // namespace
