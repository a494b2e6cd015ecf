/*
 * Checks a graphics device that draws offscreen, on a machine with no display, through what can be
 * read back from it. Most tests share a fixture that brings up video, a window and a device, then
 * clear or change state and compare pixels, a saved PNG or the device's own reports. The
 * lost-device tests inject a renderer report, let the message pump read it, see Present fail and
 * then call Reset. That order matters, since the device learns of the loss from the pump.
 */
#include "platform/gfx/GraphicsDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/CameraCalibration.h"
#include "platform/input/Inject.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"
#include "support/TempDir.h"

namespace platform {
namespace {

class GraphicsDeviceTest : public ::testing::Test {
 protected:
  // Each step needs the one before it, and an ASSERT that fails here keeps the test body from
  // running with a null device_.
  void SetUp() override {
    ASSERT_TRUE(InitVideo());
    ASSERT_FALSE(HasDisplay());
    ASSERT_TRUE(CreateMainWindow(WindowMode::Windowed, 320, 240));
    device_ = GraphicsDevice::Create({320, 240, 1000});
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    // The device goes before the video system it was created under.
    device_.reset();
    ShutdownVideo();
  }

  // Every pixel of the back buffer, or the first that differs.
  void ExpectWholeBuffer(std::uint32_t argb) {
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device_->ReadBackBuffer(pixels));
    ASSERT_EQ(pixels.size(), 320u * 240u);
    // The message below is evaluated only when the check fails, so *wrong is never read at end().
    // Its offset is row-major: 325 would mean x 5, y 1 in a buffer 320 wide.
    auto wrong = std::find_if(pixels.begin(), pixels.end(), [&](auto p) { return p != argb; });
    EXPECT_EQ(wrong, pixels.end())
        << std::hex << "pixel " << *wrong << " at " << std::dec << (wrong - pixels.begin());
  }

  std::unique_ptr<GraphicsDevice> device_;
};

TEST_F(GraphicsDeviceTest, ClearsTheOffscreenBackBuffer) {
  EXPECT_TRUE(device_->IsOffscreen());
  EXPECT_EQ(device_->BackBufferWidth(), 320);
  EXPECT_EQ(device_->BackBufferHeight(), 240);
  // 0xFF336699 and 0xFF010203 have three different channels, so a swap of red and blue would show;
  // black and white could not reveal it.
  for (std::uint32_t colour : {0xFF336699u, 0xFF000000u, 0xFFFFFFFFu, 0xFF010203u}) {
    device_->Clear(colour);
    ExpectWholeBuffer(colour);
  }
}

TEST_F(GraphicsDeviceTest, TheBackBufferReadsOpaque) {
  device_->Clear(0x00204080u);
  ExpectWholeBuffer(0xFF204080u);
}

TEST_F(GraphicsDeviceTest, ScreenshotIsAPngOfTheBackBuffer) {
  testsupport::TempDir dir;
  const std::string path = (dir.Path() / "shot.png").string();
  device_->Clear(0xFF4080C0u);
  ASSERT_TRUE(device_->BeginScene());
  device_->EndScene();
  ASSERT_EQ(device_->Present(), PresentResult::Ok);
  ASSERT_TRUE(device_->SaveScreenshot(path));

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader picks a surface format to suit the file, so the pixels are converted before being
  // compared as 32-bit ARGB values.
  SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, 320);
  EXPECT_EQ(image->h, 240);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{319, 239}, std::pair{160, 120}}) {
    // The pitch is in bytes and may exceed 4 * width, so the row is found with a byte pointer
    // before x indexes whole pixels.
    const auto* row = static_cast<const std::uint8_t*>(image->pixels) + y * image->pitch;
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(row)[x], 0xFF4080C0u) << x << "," << y;
  }
  SDL_FreeSurface(image);
}

TEST_F(GraphicsDeviceTest, ScreenshotToAnUnwritablePathFails) {
  device_->Clear(0xFF000000u);
  EXPECT_FALSE(device_->SaveScreenshot("/nonexistent-folder/x/shot.png"));
}

TEST_F(GraphicsDeviceTest, SceneBracketsDoNotNest) {
  EXPECT_TRUE(device_->BeginScene());
  EXPECT_TRUE(device_->InScene());
  // The refused call leaves the open scene as it was: one EndScene is enough to close it.
  EXPECT_FALSE(device_->BeginScene());
  device_->EndScene();
  EXPECT_FALSE(device_->InScene());
  EXPECT_TRUE(device_->BeginScene());
  device_->EndScene();
}

TEST_F(GraphicsDeviceTest, StartsWithFullViewportIdentityTransformsAndZeroedVertices) {
  const Viewport& v = device_->GetViewport();
  EXPECT_EQ(v.width, 320);
  EXPECT_EQ(v.height, 240);
  EXPECT_EQ(v.maxZ, 1);
  EXPECT_EQ(device_->GetTransform(TransformKind::World), MatrixIdentity());
  EXPECT_EQ(device_->GetTransform(TransformKind::Projection), MatrixIdentity());
  EXPECT_EQ(device_->VertexCapacity(), 1000);
  // An ASSERT, because the next line reads the last element, 999.
  ASSERT_EQ(device_->VertexBuffer().size(), 1000u);
  EXPECT_EQ(device_->VertexBuffer()[999].x, 0.0f);
  // The calibration on the device reads its viewport.
  EXPECT_NEAR(CalibrateCamera(*device_).cameraBaseZ, -2.41f, 1e-4f);
}

// The window system reports a lost renderer through the message pump; the
// frame pump's next Present sees it, and Reset brings back a device that
// draws, with transforms and vertices kept.
class LostDeviceTest : public GraphicsDeviceTest,
                       public ::testing::WithParamInterface<void (*)()> {};

TEST_P(LostDeviceTest, ResetRestoresAUsableDevice) {
  std::vector<ResetPhase> phases;
  device_->AddResetListener([&](ResetPhase phase) { phases.push_back(phase); });
  const Matrix view = MatrixTranslation(0, 0, 5);
  device_->SetTransform(TransformKind::View, view);
  // Vertices start at zero, so 42 can survive Reset only if the buffer was kept.
  device_->VertexBuffer()[3].x = 42.0f;

  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceState::Ok);
  GetParam()();
  PeekNextMessage();  // the pump reads the report
  EXPECT_EQ(device_->Present(), PresentResult::DeviceLost);
  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceState::NotReset);
  EXPECT_FALSE(device_->BeginScene());

  ASSERT_TRUE(device_->Reset());
  // Comparing the whole list also proves that each phase was signalled once, with the release
  // first.
  EXPECT_EQ(phases, (std::vector{ResetPhase::Releasing, ResetPhase::Restored}));
  EXPECT_EQ(device_->TestCooperativeLevel(), DeviceState::Ok);
  EXPECT_EQ(device_->GetTransform(TransformKind::View), view);
  EXPECT_EQ(device_->VertexBuffer()[3].x, 42.0f);
  device_->Clear(0xFF00FF00u);
  EXPECT_TRUE(device_->BeginScene());
  device_->EndScene();
  EXPECT_EQ(device_->Present(), PresentResult::Ok);
  ExpectWholeBuffer(0xFF00FF00u);
}

// The parameter is the injecting function itself, which the test calls as GetParam()(); the whole
// sequence runs once for each kind of report.
INSTANTIATE_TEST_SUITE_P(BothReports, LostDeviceTest,
                         ::testing::Values(&InjectRenderDeviceReset, &InjectRenderTargetsReset));

TEST_F(GraphicsDeviceTest, ARemovedListenerIsNotCalled) {
  int calls = 0;
  const int id = device_->AddResetListener([&](ResetPhase) { ++calls; });
  device_->RemoveResetListener(id);
  device_->SignalLost();
  // Were this reset to fail, a count of zero would prove nothing about the removal.
  ASSERT_TRUE(device_->Reset());
  EXPECT_EQ(calls, 0);
}

TEST_F(GraphicsDeviceTest, AnOldDeviceGoingAwayLeavesTheNewOneListening) {
  std::unique_ptr<GraphicsDevice> newer = GraphicsDevice::Create({64, 64, 10});
  ASSERT_NE(newer, nullptr);
  // Destroyed while the newer device is alive, so any clean-up that dropped the other's listening
  // would make the Present below miss the loss.
  device_.reset();
  InjectRenderTargetsReset();
  PeekNextMessage();
  EXPECT_EQ(newer->Present(), PresentResult::DeviceLost);
}

// Uses no fixture, so it starts and stops video itself. Each call has one bad value: a zero width,
// a negative height, a negative vertex count.
TEST(GraphicsDeviceCreateTest, RefusesImpossibleSizes) {
  ASSERT_TRUE(InitVideo());
  EXPECT_EQ(GraphicsDevice::Create({0, 240, 100}), nullptr);
  EXPECT_EQ(GraphicsDevice::Create({320, -1, 100}), nullptr);
  EXPECT_EQ(GraphicsDevice::Create({320, 240, -5}), nullptr);
  ShutdownVideo();
}

}  // namespace
}  // namespace platform
