// What the application's flow parts do after a load: the hero's music may
// start again and the strategy map's picture of the world before is let
// go, so that the loaded scenario's picture is shown. And what the sides'
// creation installs for the event runtime.

#include <gtest/gtest.h>

#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/sides/BattleStageScene.h"
#include "battle/sides/BattleTroopOrders.h"
#include "core/image/DibSurface.h"
#include "core/loop/Options.h"
#include "core/texture/TextureGrid.h"
#include "core/texture/TextureTable.h"
#include "core/view/Device.h"
#include "core/view/GameView.h"
#include "platform/gfx/GraphicsDevice.h"

namespace {

// A graphics device for the game's window parts, and the options reset.
class GameFlowPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    device_ = platform::GraphicsDevice::Create({800, 600, 2000});
    ASSERT_NE(device_, nullptr);
    D3DDevice = device_.get();
  }
  void TearDown() override {
    ReleaseAllTextures();
    D3DDevice = nullptr;
    ResetOptions();
  }

 private:
  std::unique_ptr<platform::GraphicsDevice> device_;
};

TEST_F(GameFlowPartsTest, ALoadLetsTheScreensForgetTheWorldBefore) {
  GameManager manager;
  manager.CreateGameWindowParts();
  GameFlowParts parts(manager);
  parts.CreateSides();
  ASSERT_NE(parts.HumanSide(), nullptr);
  parts.HumanSide()->heroBgmPlaying = true;
  DibSurface picture;
  CreateDibDC(picture, 64, 64);
  TextureGrid& mapGrid = manager.window.view->mapGrid;
  UploadDibToTextureGrid(mapGrid, picture);
  picture.Release();
  ASSERT_FALSE(mapGrid.IsEmpty());

  parts.AfterLoad();
  EXPECT_TRUE(mapGrid.IsEmpty());
  EXPECT_FALSE(parts.HumanSide()->heroBgmPlaying);
  manager.Reset();
}

TEST_F(GameFlowPartsTest, TheScriptsReachTheBattleScenesStageAndTheBattlesTroops) {
  GameManager manager;
  manager.CreateGameWindowParts();
  manager.CreateBattleStage();
  {
    GameFlowParts parts(manager);
    parts.CreateSides();
    // The stage's questions (fog, sprites, view) go to the battle scene,
    // not to the skill shooter installed beside it.
    EXPECT_NE(dynamic_cast<BattleStageScene*>(&manager.gameEvent.Stage()), nullptr);
    EXPECT_NE(dynamic_cast<BattleTroopOrders*>(&manager.gameEvent.Troops()), nullptr);
  }
  // Gone with the parts.
  EXPECT_EQ(dynamic_cast<BattleTroopOrders*>(&manager.gameEvent.Troops()), nullptr);
  EXPECT_EQ(dynamic_cast<BattleStageScene*>(&manager.gameEvent.Stage()), nullptr);
  manager.Reset();
}

}  // namespace
