// What the application's flow parts do after a load: the hero's music may
// start again and the strategy map's picture of the world before is let
// go, so that the loaded scenario's picture is shown. The light layer is
// built once over the scene area and joins the scene when it is lit. And
// what the sides' creation installs for the event runtime; the engine's
// reset lets the parts go.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "app/Shell.h"
#include "battle/sides/fight/BattleStageScene.h"
#include "battle/sides/fight/BattleTroopOrders.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "core/image/DibSurface.h"
#include "core/loop/Options.h"
#include "core/texture/TextureGrid.h"
#include "core/texture/TextureTable.h"
#include "core/view/Device.h"
#include "core/view/GameView.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"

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

// The game manager is a function's static made before the battle windows
// its parts reach: a program resets the engine before it returns from main,
// so that nothing of the game's parts is left for the exit to destroy.
TEST_F(GameFlowPartsTest, ResettingTheEngineLetsTheGamesPartsGo) {
  GameManager& manager = TheGameManager();
  manager.CreateGameWindowParts();
  auto parts = std::make_unique<GameFlowParts>(manager);
  parts->CreateSides();
  manager.flowParts = std::move(parts);
  ASSERT_NE(TheMiniMapWnd().links, nullptr);
  ResetEngineState();
  EXPECT_EQ(manager.flowParts, nullptr);
  EXPECT_EQ(TheMiniMapWnd().links, nullptr);
}

bool OnView(const GameView& view, const Chara* chara) {
  return std::find(view.frontCharas.begin(), view.frontCharas.end(), chara) !=
         view.frontCharas.end();
}

TEST(GameFlowPartsLightTest, TheLightLayerJoinsTheSceneWhenLitAndIsBuiltOnce) {
  ResetOptions();
  auto device = platform::GraphicsDevice::Create({800, 600, 20000});
  ASSERT_NE(device, nullptr);
  D3DDevice = device.get();
  {
    GameManager manager;
    manager.CreateGameWindowParts();
    manager.task.SetOwner(&manager);
    ScriptFileReader reader(manager.gameData.Database());
    reader.BeginPass(false);
    ASSERT_FALSE(reader
                     .ParseText(platform::Utf8ToCp932("scenario dark {\n  ws_alpha = 120\n}\n"
                                                      "scenario plain {\n  name = P\n}\n"),
                                "test.dat")
                     .has_value());
    GameFlowParts parts(manager);
    Mosaic& layer = parts.LightLayer();
    GameView& view = *manager.window.view;
    manager.gameEvent.sceneArea = {0, 0, 640, 320};

    manager.gameData.SetScenarioName("plain");
    parts.BuildLightLayer(false);
    EXPECT_FALSE(layer.enabled);
    EXPECT_FALSE(OnView(view, &layer));
    // The opening shows it whatever it holds.
    parts.InvalidateLightLayer();
    parts.BuildLightLayer(true);
    EXPECT_TRUE(OnView(view, &layer));

    manager.window.view->Clear();
    manager.gameData.SetScenarioName("dark");
    parts.InvalidateLightLayer();
    parts.BuildLightLayer(false);
    EXPECT_TRUE(layer.enabled);
    EXPECT_TRUE(OnView(view, &layer));
    // 21 columns and 11 rows of 32-pixel cells, two points each.
    EXPECT_EQ(layer.VertexCount(), 21 * 11 * 2);
    EXPECT_EQ(layer.vertices[0].diffuse >> 24, 120u);
    // Built once: a wider scene changes nothing until the layer is let go;
    // building again does not list it twice.
    manager.gameEvent.sceneArea = {0, 0, 960, 320};
    parts.BuildLightLayer(false);
    EXPECT_EQ(layer.VertexCount(), 21 * 11 * 2);
    EXPECT_EQ(std::count(view.frontCharas.begin(), view.frontCharas.end(), &layer), 1);
    parts.InvalidateLightLayer();
    parts.BuildLightLayer(false);
    EXPECT_EQ(layer.VertexCount(), 31 * 11 * 2);
    manager.Reset();
  }
  ReleaseAllTextures();
  D3DDevice = nullptr;
  ResetOptions();
}

}  // namespace
