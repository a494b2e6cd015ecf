// What the application installs for the battle screen: the speech boards'
// graphics made at game start, the attack rays as the units' ray layer
// and on the view once per battle, the mini-map's view frame following the
// view, the power panel's portrait that gives way to the pointer, and a
// dungeon floor's goal that the scripts open and close.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/GameFlowParts.h"
#include "app/GameManager.h"
#include "battle/field/dungeon/DungeonObjects.h"
#include "battle/field/stage/NewGameStage.h"
#include "battle/sides/fight/BattleStageScene.h"
#include "battle/sides/player/WindowTable.h"
#include "battle/ui/screen/MiniMapWnd.h"
#include "battle/ui/screen/SpeechBoards.h"
#include "battle/ui/windows/TroopWnd.h"
#include "battle/units/UnitLinks.h"
#include "core/loop/Options.h"
#include "core/texture/TextureTable.h"
#include "core/view/Device.h"
#include "core/view/GameView.h"
#include "platform/gfx/GraphicsDevice.h"

namespace {

class BattleScreenPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    device_ = platform::GraphicsDevice::Create({800, 600, 2000});
    ASSERT_NE(device_, nullptr);
    D3DDevice = device_.get();
    manager_.CreateGameWindowParts();
    manager_.CreateBattleStage();
    parts_ = std::make_unique<GameFlowParts>(manager_);
    parts_->CreateSides();
  }
  void TearDown() override {
    MiniMapWnd& map = TheMiniMapWnd();
    if (map.IsOpen()) map.Close(false);
    map.ReleaseImage();
    map.built = false;
    map.viewCentre = {Unset, Unset};
    map.viewArea = {};
    for (BattleMsgBoard& board : TheSpeechBoards().boards) board.ReleaseImage();
    TheWindowTable().powerPanel.portrait = nullptr;
    parts_.reset();
    manager_.Reset();
    ReleaseAllTextures();
    D3DDevice = nullptr;
    ResetOptions();
  }

  BattleStageScene& Scene() {
    auto* scene = dynamic_cast<BattleStageScene*>(&manager_.gameEvent.Field());
    EXPECT_NE(scene, nullptr);
    return *scene;
  }

  std::unique_ptr<platform::GraphicsDevice> device_;
  GameManager manager_;
  std::unique_ptr<GameFlowParts> parts_;
};

TEST_F(BattleScreenPartsTest, TheSpeechBoardsGraphicsAreMadeAtGameStart) {
  for (BattleMsgBoard& board : TheSpeechBoards().boards) board.ReleaseImage();
  ASSERT_FALSE(TheSpeechBoards().boards.front().HasGraphics());
  FlowParts& flow = *parts_;
  flow.InitBattleGraphics();
  for (const BattleMsgBoard& board : TheSpeechBoards().boards) EXPECT_TRUE(board.HasGraphics());
}

TEST_F(BattleScreenPartsTest, TheRaysAreTheUnitsRayLayerAndJoinTheViewOncePerBattle) {
  BattleStageScene& scene = Scene();
  EXPECT_EQ(TheUnitLinks().RayLayer(), &scene.rays);
  GameView& view = *manager_.window.view;
  for (int battle = 0; battle < 2; ++battle) {
    SCOPED_TRACE(battle);
    scene.rays.AddRay({0, 0}, {10, 10}, 0xFF00FF00);
    TheTroopWnd().rangeCircles.points.push_back({5, 5});
    manager_.gameEvent.Field().ResetRays();
    EXPECT_TRUE(scene.rays.points.empty());
    EXPECT_TRUE(scene.rays.values.empty());
    EXPECT_TRUE(TheTroopWnd().rangeCircles.points.empty());
    EXPECT_EQ(std::count(view.frontCharas.begin(), view.frontCharas.end(), &scene.rays), 1);
    EXPECT_EQ(std::count(view.backCharas.begin(), view.backCharas.end(), &scene.rays), 0);
  }
}

// A 100 x 100 map on a stage of 3200 x 3200: a 318 x 159 mini-map, scale
// 318 / 3200 across and 159 / 3200 down.
TEST_F(BattleScreenPartsTest, TheViewsMovesPlaceTheMiniMapsFrame) {
  MiniMapWnd& map = TheMiniMapWnd();
  map.BuildForMap(&manager_.window, nullptr, nullptr, false, true, 100, 100, {0, 0, 3200, 3200});
  ScreenInput& input = *parts_;
  // Before the view's area is known the frame is 8 pixels square.
  input.MoveViewDot(1600, 1600);
  EXPECT_EQ(map.viewFrame, (IntRect{155, 76, 163, 84}));
  // 800 x 600 visible: ceil(79.5) x ceil(29.8...) = 80 x 30 around (159, 80).
  input.SizeViewDot(800, 600);
  EXPECT_EQ(map.viewFrame, (IntRect{119, 65, 199, 95}));
  input.MoveViewDot(0, 0);
  EXPECT_EQ(map.viewFrame, (IntRect{-40, -15, 40, 15}));
  // A zoomed-out view shows more: the frame grows about its centre.
  input.SizeViewDot(1200, 900);
  EXPECT_EQ(map.viewFrame, (IntRect{-60, -22, 60, 23}));
  // The next map keeps the view's place and area at its own scale.
  input.MoveViewDot(1600, 1600);
  map.BuildForMap(&manager_.window, nullptr, nullptr, false, true, 100, 100, {0, 0, 6400, 6400});
  EXPECT_EQ(map.viewFrame, (IntRect{50, 29, 110, 52}));
  // A stage of no width: no scale, no frame to draw.
  map.BuildForMap(&manager_.window, nullptr, nullptr, false, true, 100, 100, {0, 0, 0, 0});
  EXPECT_LE(map.viewFrame.right - map.viewFrame.left, 0);
}

TEST_F(BattleScreenPartsTest, ThePanelsOpenPortraitGivesWayToThePointer) {
  PictureWnd& picture = TheWindowTable().pictures[0];
  picture.Setup();
  picture.Attach(&manager_.window, parts_->HumanSide());
  TheWindowTable().powerPanel.portrait = &picture;
  ScreenInput& input = *parts_;
  input.LetPanelPictureTakeInput();
  EXPECT_FALSE(picture.dismissOnHover);  // closed: nothing to let go
  picture.Open(nullptr);
  input.LetPanelPictureTakeInput();
  EXPECT_TRUE(picture.dismissOnHover);
  EXPECT_TRUE(picture.AcceptsInput());
  picture.Close(false);
  // No portrait: nothing happens.
  TheWindowTable().powerPanel.portrait = nullptr;
  input.LetPanelPictureTakeInput();
}

TEST_F(BattleScreenPartsTest, TheScriptsOpenAndCloseTheFloorsGoal) {
  StageServices& stage = manager_.gameEvent.Stage();
  // No goal on the stage: nothing.
  stage.SetGoalOpen(true);
  DGoal goal(&manager_.window, 100, 100, 32, 32, "goal", false);
  manager_.stage->dungeonGoal = &goal;
  stage.SetGoalOpen(true);
  EXPECT_TRUE(goal.open);
  stage.SetGoalOpen(false);
  EXPECT_FALSE(goal.open);
  manager_.stage->dungeonGoal = nullptr;
}

}  // namespace
