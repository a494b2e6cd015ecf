// The turn controller's screens with the human side: the player's turn
// opens the command menu on the player's power, closes the power panel and
// shows the turn counter, on the real windows of the window table.

#include <gtest/gtest.h>

#include "PlayerFakes.h"
#include "TalkTestSupport.h"
#include "battle/sides/links/PlayerWiring.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "campaign/map/MapContext.h"
#include "campaign/map/Spot.h"
#include "campaign/windows/PowersInfoWnd.h"
#include "core/loop/Options.h"
#include "core/view/GameMouse.h"
#include "flow/GameEvent.h"
#include "flow/SpotElm.h"
#include "flow/turn/GameCtrl.h"
#include "script/GameData.h"
#include "support/ShownMap.h"
#include "ui/sheet/SheetFlow.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"

namespace {

class Icon : public SpotElm {
 public:
  explicit Icon(std::string name) { id = std::move(name); }
  Kind GetKind() const override { return Kind::Territory; }
  void Show(bool) override { shown = true; }
  void Hide() override { shown = false; }
  void Load(std::istream&, GameWindow*, bool) override {}
  void Save(std::ostream&) const override {}
};

class PlayerTurnScreensTest : public talktest::TalkTest {
 protected:
  void SetUp() override {
    TalkTest::SetUp();
    manager_.window.mouse = new GameMouse(kW, kH);
    flow.root = &manager_;
    flow.data = data_.get();
    flow.playMode = 1;
    SetSheetFlow(&flow);
    TheWindowTable().menuLinks.data = data_.get();
    TheWindowTable().InitAllWindows();
    player = std::make_unique<Player>(manager_);
    wiring = std::make_unique<PlayerWiring>(*player, flow, *data_);
    wiring->Install(nullptr, nullptr);
    player->Reset();
  }
  void TearDown() override {
    SetWorldLinks(nullptr);
    if (homeShown_) {
      TheMapContext().table = savedTable_;
      flow.mapObjects.clear();
    }
    WindowTable& table = TheWindowTable();
    for (FrameWnd* window : table.Instances()) {
      window->Close(false);
      window->owner = nullptr;
      window->player = nullptr;
    }
    table.commandMenu.power = nullptr;
    table.powerPanel.power = nullptr;
    table.menuLinks.data = nullptr;
    SetSheetFlow(&flow_);
    TalkTest::TearDown();
    wiring.reset();
    player.reset();
    delete manager_.window.mouse;
    manager_.window.mouse = nullptr;
  }

  // The player's power "mine" and its home territory on a strategy map of
  // the world given, the territory's icon (the map's, found through its
  // table) at the rectangle given.
  PowerData* ShowHome(const IntRect& world, const IntRect& iconRect) {
    PowerData* mine = data_->GetOrCreatePower("mine");
    SpotData* home = data_->GetOrCreateSpot("home");
    mine->territories = {"home"};
    data_->playerPower = mine;
    // The strategy map's scene: its world is the view's range.
    flow.sceneArea = flow.fieldRect = world;
    auto icon = std::make_unique<Spot>(*home, &manager_.window);
    icon->shown = true;
    icon->rect = iconRect;
    flow.mapObjects["home"] = std::move(icon);
    savedTable_ = TheMapContext().table;
    TheMapContext().table = &flow.mapObjects;
    homeShown_ = true;
    return mine;
  }

  GameEvent flow;
  std::unique_ptr<Player> player;
  std::unique_ptr<PlayerWiring> wiring;
  // Every territory counts as shown on the map (the powers list's rows).
  testsupport::ShownMap shown_;

 private:
  const MapObjectMap* savedTable_ = nullptr;
  bool homeShown_ = false;
};

TEST_F(PlayerTurnScreensTest, ThePlayersTurnOpensTheCommandMenuOnItsPower) {
  PowerData* mine = data_->GetOrCreatePower("mine");
  PowerData* other = data_->GetOrCreatePower("other");
  data_->playerPower = mine;
  WindowTable& table = TheWindowTable();
  // A computer power's turn left its panel open.
  table.powerPanel.SetPower(other, false);
  ASSERT_TRUE(table.powerPanel.IsOpen(true));

  TurnScreens& screens = wiring->turnScreens;
  screens.BeginPlayerTurn();
  EXPECT_TRUE(table.commandMenu.IsOpen(true));
  EXPECT_EQ(table.commandMenu.power, mine);
  EXPECT_FALSE(table.powerPanel.IsOpen(true));
  EXPECT_TRUE(table.turnCounter.IsOpen(true));
  EXPECT_EQ(table.turnCounter.turnLine, "turn " + std::to_string(data_->CurrentTurn() + 1));
  EXPECT_TRUE(wiring->flowLink.IsPowerTurnShown());

  // Begun once: a second call leaves the open menu as it is.
  const std::int32_t mark = player->lastMark;
  screens.BeginPlayerTurn();
  EXPECT_TRUE(table.commandMenu.IsOpen(true));
  EXPECT_EQ(player->lastMark, mark);
}

TEST_F(PlayerTurnScreensTest, ThePlayersTurnCentresTheHomeTerritory) {
  ShowHome({0, 0, 4000, 4000}, {1984, 1484, 2016, 1516});
  wiring->turnScreens.BeginPlayerTurn();
  ASSERT_TRUE(player->IsScrolling());
  EXPECT_EQ(player->scrollTargetX, 2000 - ScreenWidth / 2);
  EXPECT_EQ(player->scrollTargetY, 1500 - ScreenHeight / 2);
}

// The strategy map's world is 1600 x 1200 with the home territory near its
// east edge, as the default scenario's east power has it; a battle fought
// unwatched beside the map has since loaded its own map of 1280 x 1024 into
// the battle field. The view keeps the whole world in reach: the turn opens
// on the home territory at the east edge, the drag and the pointer at the
// screen's edge reach the east and south edges, and so does the powers
// list's row of the player's power.
TEST_F(PlayerTurnScreensTest, AnUnwatchedBattlesSmallerMapLeavesTheWholeWorldInView) {
  const IntRect world{0, 0, 1600, 1200};
  PowerData* mine = ShowHome(world, {1334, 464, 1366, 496});
  flow.fieldRect = {0, 0, 1280, 1024};

  const std::int32_t east = world.right - ScreenWidth;
  const std::int32_t south = world.bottom - ScreenHeight;
  const auto origin = [&] {
    return IntPoint{manager_.window.screen.left, manager_.window.screen.top};
  };
  const auto settle = [&] {
    for (int frame = 0; frame < 200 && player->StepScroll(); ++frame) {
    }
    return origin();
  };
  wiring->turnScreens.BeginPlayerTurn();
  EXPECT_EQ(settle(), (IntPoint{east, 480 - ScreenHeight / 2}));

  // The drag jumps the view along with the pointer.
  player->JumpTo(0, 0);
  player->JumpTo(5000, 5000);
  EXPECT_EQ(origin(), (IntPoint{east, south}));

  // The pointer resting at the screen's right and bottom edges.
  player->JumpTo(0, 0);
  player->mouseScreenX = ScreenWidth - 1;
  player->mouseScreenY = ScreenHeight - 1;
  player->edgeScrollArmed = true;
  for (int frame = 0; frame < 100; ++frame) player->EdgeScroll();
  EXPECT_EQ(origin(), (IntPoint{east, south}));

  // The powers list: pressing the power's row centres its home territory.
  SetWorldLinks(&shown_);
  mine->alive = true;
  player->JumpTo(0, 0);
  PowersInfoWnd& list = TheWindowTable().powersList;
  list.Open(false);
  for (int frame = 0; frame < 40; ++frame) list.Act();
  std::int32_t row = Unset;
  for (std::int32_t r = 0; r < list.rowCount; ++r) {
    if (list.rowPowers[static_cast<std::size_t>(r)] == mine) row = r;
  }
  ASSERT_NE(row, Unset);
  const IntRect& cell = list.rowRects[static_cast<std::size_t>(row)];
  const IntPoint at = ContentToScreen(list, cell);
  list.OnPress(true, at.x, at.y);
  EXPECT_EQ(settle(), (IntPoint{east, 480 - ScreenHeight / 2}));
}

TEST_F(PlayerTurnScreensTest, WatchingOpensNoCommandMenu) {
  data_->playerPower = nullptr;
  wiring->turnScreens.BeginPlayerTurn();
  EXPECT_FALSE(TheWindowTable().commandMenu.IsOpen());
  EXPECT_FALSE(wiring->flowLink.IsPowerTurnShown());
}

TEST_F(PlayerTurnScreensTest, ALoneHerosTurnStartsOnceUntilItEnds) {
  // The turn controller asks for the player's turn every frame of it.
  data_->playerPower = nullptr;
  data_->hero = data_->CreateUnit("ann", nullptr, false);
  TurnScreens& screens = wiring->turnScreens;
  for (int frame = 0; frame < 5; ++frame) screens.BeginPlayerTurn();
  EXPECT_EQ(std::count(effects_.begin(), effects_.end(), "decide12"), 1);
  EXPECT_TRUE(wiring->flowLink.IsHeroTurnShown());
  EXPECT_TRUE(TheWindowTable().turnCounter.IsOpen(true));
  // The turn's end closes the menus: the next turn starts again.
  player->CloseStrategyWindows(true);
  screens.BeginPlayerTurn();
  EXPECT_EQ(std::count(effects_.begin(), effects_.end(), "decide12"), 2);
  // So does a new scene, whose reset closes the windows.
  player->Reset();
  screens.BeginPlayerTurn();
  EXPECT_EQ(std::count(effects_.begin(), effects_.end(), "decide12"), 3);
  data_->hero = nullptr;
}

TEST_F(PlayerTurnScreensTest, TheTurnCounterIsTheTablesWindow) {
  wiring->turnScreens.ShowTurnCounter();
  EXPECT_TRUE(TheWindowTable().turnCounter.IsOpen(true));
  EXPECT_EQ(&TheWindowTable().turnCounter, &TheTurnWnd());
}

TEST_F(PlayerTurnScreensTest, TheComputerPowersTurnsShowInThePowerPanel) {
  PowerData* other = data_->GetOrCreatePower("other");
  TurnScreens& screens = wiring->turnScreens;
  WindowTable& table = TheWindowTable();
  screens.ShowComPower(other);
  EXPECT_TRUE(table.powerPanel.IsOpen(true));
  EXPECT_EQ(table.powerPanel.power, other);
  // The turn controller waits while the panel flies in.
  EXPECT_TRUE(screens.IsComPanelFlying());
  for (int frame = 0; frame < 12; ++frame) table.powerPanel.Act();
  EXPECT_FALSE(screens.IsComPanelFlying());
  screens.CloseComPanel();
  EXPECT_FALSE(table.powerPanel.IsOpen(true));
  // A panel that is on no screen never holds the turns up.
  table.powerPanel.owner = nullptr;
  screens.ShowComPower(other);
  EXPECT_FALSE(screens.IsComPanelFlying());
}

TEST_F(PlayerTurnScreensTest, TheTurnsEndMovesTheTurnControllerOn) {
  PowerData* mine = data_->GetOrCreatePower("mine");
  PowerData* other = data_->GetOrCreatePower("other");
  mine->alive = other->alive = true;
  data_->playerPower = mine;
  GameCtrl ctrl;
  ctrl.Reset(&flow);
  ctrl.turnOrder = {mine, other};
  ctrl.phase = 2;
  wiring->flowLink.turnController = &ctrl;
  ctrl.commissioned = true;
  EXPECT_TRUE(wiring->flowLink.IsTurnDelegated());
  wiring->flowLink.EndTurn();
  EXPECT_EQ(ctrl.phase, 3);
  EXPECT_EQ(ctrl.GetCurrentPower(), other);
  EXPECT_FALSE(wiring->flowLink.IsTurnDelegated());
  wiring->flowLink.turnController = nullptr;
}

}  // namespace
