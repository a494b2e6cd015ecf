// The map picture under the strategy map: read within its own bound, which
// the textures' share can hold, so that one the share could never hold is
// refused from its header (named in debug mode) rather than decoded and
// drawn black.

#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "core/files/RefusedFiles.h"
#include "core/image/PictureBudget.h"
#include "core/loop/Options.h"
#include "core/texture/TextureBudget.h"
#include "core/view/GameView.h"
#include "flow/GameEvent.h"
#include "flow/scene/SceneSetups.h"
#include "support/ImageFiles.h"

namespace {

class MapPictureTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    flow.Init(&manager_, &manager_.window, data_.get());
  }
  // Prepares the map's backdrop in debug mode; what debug mode said.
  std::string Prepare() {
    DebugMode = true;
    ResetRefusedFiles();
    testing::internal::CaptureStderr();
    PrepareMapBackdrop(flow);
    DebugMode = false;
    return testing::internal::GetCapturedStderr();
  }
  GameEvent flow;
};

TEST_F(MapPictureTest, OnePastItsBoundIsRefusedFromItsHeaderAndNamed) {
  // As many pixels as any picture may have, twice the map picture's.
  temp_.Write("scen/image/world.png", testsupport::PngHeaderClaiming(8192, 2048));
  const std::uint64_t pictures = PictureBytesHeld();
  const std::string said = Prepare();
  EXPECT_NE(said.find("image/world.png"), std::string::npos) << said;
  EXPECT_NE(said.find("地図の画像が大きすぎます（4096×2048画素まで）"), std::string::npos) << said;
  EXPECT_EQ(flow.worldWidth, uitest::UiTest::kW);
  EXPECT_EQ(flow.worldHeight, uitest::UiTest::kH);
  EXPECT_EQ(PictureBytesHeld(), pictures);
  EXPECT_FALSE(manager_.window.view->pictureRefused);
}

TEST_F(MapPictureTest, OneAtItsBoundIsCutIntoTilesThatFindRoom) {
  constexpr std::int32_t kWidth = 4096;
  constexpr std::int32_t kHeight = static_cast<std::int32_t>(kMostMapPicturePixels / kWidth);
  testsupport::WriteImage(temp_.Path() / "scen" / "image" / "world.png",
                          testsupport::ImageKind::PngOpaque, kWidth, kHeight,
                          testsupport::SolidPixels(kWidth, kHeight, 0xFF203040u));
  const std::uint64_t textures = TextureBytesHeld();
  const std::string said = Prepare();
  EXPECT_EQ(said.find("image/world.png"), std::string::npos) << said;
  EXPECT_EQ(flow.worldWidth, kWidth);
  EXPECT_EQ(flow.worldHeight, kHeight);
  EXPECT_FALSE(manager_.window.view->pictureRefused);
  EXPECT_EQ(TextureBytesHeld(), textures + GridTextureBytes(kWidth, kHeight));
  manager_.window.view->SetViewEdge(nullptr, nullptr);
  EXPECT_EQ(TextureBytesHeld(), textures);
}

}  // namespace
