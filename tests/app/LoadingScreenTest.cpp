// The loading screen drawn headless: the picture centred at its own size
// and the text strip along the bottom, percentage above message.

#include "app/LoadingScreen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "core/texture/TextureTable.h"
#include "core/view/Device.h"
#include "platform/gfx/GraphicsDevice.h"
#include "support/Fixtures.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

namespace {

constexpr std::int32_t kW = 800;
constexpr std::int32_t kH = 600;

class LoadingScreenTest : public testing::Test {
 protected:
  // The device has to exist before it is published through the global D3DDevice and calibrated;
  // the assertion leaves SetUp early if creation gave null, so the dereference below is not
  // reached.
  void SetUp() override {
    ResetOptions();
    device_ = platform::GraphicsDevice::Create({kW, kH, 100});
    ASSERT_NE(device_, nullptr);
    D3DDevice = device_.get();
    ApplyCameraCalibration(*device_);
  }
  // The screen and the textures are released while the device is still alive, and the global
  // pointer is cleared before the device it points to is destroyed.
  void TearDown() override {
    DestroyLoadingScreen();
    ReleaseAllTextures();
    D3DDevice = nullptr;
    device_.reset();
    ResetOptions();
  }
  std::vector<std::uint32_t> Frame() {
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(device_->ReadBackBuffer(pixels));
    return pixels;
  }
  // Rows lie one after another from the top, so (300, 250) is index 250 * 800 + 300 = 200300.
  // There is no bounds check; x and y must lie inside the frame.
  static std::uint32_t At(const std::vector<std::uint32_t>& f, int x, int y) {
    return f[static_cast<std::size_t>(y) * kW + x];
  }
  // Pixels of the rows that are neither black nor the given colour.
  static int Lit(const std::vector<std::uint32_t>& f, int top, int bottom) {
    // The mask drops alpha, so opaque black 0xFF000000 counts as unlit. The bottom row is
    // excluded.
    int lit = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kW; ++x) lit += (At(f, x, y) & 0xFFFFFF) != 0;
    return lit;
  }

  // Declared before cwd_, which is built from its path; destruction runs in reverse, so the
  // working directory guard goes before the folder does.
  testsupport::TempDir temp_;
  testsupport::ScopedCurrentDir cwd_{temp_.Path()};
  std::unique_ptr<platform::GraphicsDevice> device_;
};

TEST_F(LoadingScreenTest, PictureCentredAndStripAlongTheBottom) {
  testsupport::WriteImage(temp_.Path() / "a_system/load.png", testsupport::ImageKind::PngOpaque,
                          200, 100, testsupport::SolidPixels(200, 100, 0xFF3060C0));
  CreateLoadingScreen();
  DrawLoadingProgress(Sjis("イメージの読み込み中です"), 25);
  EXPECT_EQ(LoadingScreenPercent(), 25);
  const auto frame = Frame();
  // The picture: 200 × 100 about the centre (400, 300).
  EXPECT_EQ(At(frame, 300, 250), 0xFF3060C0u);
  // The last pixel inside: the columns run from 300 to 499 and the rows from 250 to 349.
  EXPECT_EQ(At(frame, 499, 349), 0xFF3060C0u);
  EXPECT_EQ(At(frame, 298, 250), 0xFF000000u);
  EXPECT_EQ(At(frame, 400, 352), 0xFF000000u);
  // The strip: text in both halves of its 96 rows, black around.
  EXPECT_GT(Lit(frame, kH - 96, kH - 48), 50);
  EXPECT_GT(Lit(frame, kH - 48, kH), 50);
  // Rows 360 to 502, between the picture and the strip, which begins at row 504.
  EXPECT_EQ(Lit(frame, 360, kH - 97), 0);
  EXPECT_EQ(Lit(frame, 0, 240), 0);

  // Another percentage redraws the strip.
  DrawLoadingProgress(Sjis("イメージの読み込み中です"), 100);
  const auto more = Frame();
  // Only the strip's upper 48 rows are compared, since the message below is the same in both
  // draws.
  EXPECT_NE(std::vector<std::uint32_t>(more.end() - 96 * kW, more.end() - 48 * kW),
            std::vector<std::uint32_t>(frame.end() - 96 * kW, frame.end() - 48 * kW));
  if (const char* out = std::getenv("RENDER_TEST_PNG_DIR"))
    device_->SaveScreenshot(std::string(out) + "/loading_fixture.png");
}

TEST_F(LoadingScreenTest, WithoutThePictureOnlyTheStripShows) {
  CreateLoadingScreen();
  DrawLoadingProgress(Sjis("スクリプトの読み込み中です"), 0);
  const auto frame = Frame();
  EXPECT_EQ(Lit(frame, 0, kH - 97), 0);
  EXPECT_GT(Lit(frame, kH - 96, kH), 100);
}

TEST_F(LoadingScreenTest, TheEnginesOwnPicture) {
  // The working directory is the temporary folder, so the pictures are copied there before the
  // screen is created.
  testsupport::CopyTree(testsupport::SourceDir() / "a_system", temp_.Path() / "a_system");
  CreateLoadingScreen();
  DrawLoadingProgress(Sjis("システムの読み込み中です"), 50);
  const auto frame = Frame();
  // 640 × 480 centred: from (80, 60) to (720, 540).
  EXPECT_GT(Lit(frame, 60, 300), 0);
  EXPECT_EQ(Lit(frame, 0, 59), 0);
  EXPECT_EQ(At(frame, 79, 300), 0xFF000000u);
  if (const char* out = std::getenv("RENDER_TEST_PNG_DIR"))
    device_->SaveScreenshot(std::string(out) + "/loading_engine.png");
}

}  // namespace
