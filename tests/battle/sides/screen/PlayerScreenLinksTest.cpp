// The battle screen joined to the player's side: the life list's clicks
// change the player's selection, the mini-map's right-click order is the
// player's move order, Z turns the pause panel's speed, and the group panel
// rests above the mini-map.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BattleFixture.h"
#include "battle/field/input/NewGameMouse.h"
#include "battle/sides/Player.h"
#include "battle/sides/WindowTable.h"
#include "battle/sides/screen/AllLifeWnd.h"
#include "battle/sides/screen/BattleScreen.h"
#include "battle/sides/screen/MiniMapWnd.h"
#include "battle/sides/screen/PauseWnd.h"
#include "battle/sides/screen/PlayerScreenLinks.h"
#include "battle/sides/windows/GroupWnd.h"
#include "battle/units/Troop.h"
#include "battle/units/Unit.h"
#include "core/loop/Options.h"

namespace battletest {
namespace {

class RunningBattle : public PlayerFlow {
 public:
  bool IsBattleRunning() const override { return true; }
  std::int32_t PlayMode() const override { return 2; }
  IntRect FieldRect() const override { return {0, 0, 4000, 4000}; }
};

class PlayerScreenLinksTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(40, 40);
    data_.playerPower = redPower_ = data_.FindPower("red");
    mouse_ = std::make_unique<NewGameMouse>(800, 600);
    manager_.window.mouse = mouse_.get();
    player_ = std::make_unique<Player>(manager_);
    player_->mouse = mouse_.get();
    player_->power = redPower_;
    screen_ = std::make_unique<BattleScreen>(manager_, flow_, data_, *player_);
    links_ = std::make_unique<PlayerScreenLinks>(*screen_, *player_, manager_, data_);
    screen_->selection = links_.get();
  }
  void TearDown() override {
    ThePauseWnd().attached = false;
    player_->shotTargetFlag.Hide();
    player_->ReleaseUnits();
    links_.reset();
    screen_.reset();
    player_.reset();
    manager_.window.mouse = nullptr;
    BattleTest::TearDown();
  }
  // Links the player, with or without the battle screen.
  void LinkPlayer(bool withScreen) {
    PlayerLinks links;
    links.flow = &battle_;
    links.battleScreen = withScreen ? links_.get() : nullptr;
    player_->Link(links);
  }
  std::vector<Unit*> SelectedUnits() {
    const std::vector<Troop*> groups = player_->GetSelectedTroops();
    if (groups.size() != 1 || !groups.front()->isSelection) return {};
    return groups.front()->members;
  }
  void PressZ() {
    mouse_->pressed[NewGameMouse::kZ] = 1;
    player_->HandleBattleKeys();
  }

  RunningBattle battle_;
  std::unique_ptr<NewGameMouse> mouse_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<BattleScreen> screen_;
  std::unique_ptr<PlayerScreenLinks> links_;
};

TEST_F(PlayerScreenLinksTest, TheLifeListsClicksChangeThePlayersSelection) {
  LinkPlayer(true);
  Unit* a = Place(*player_, redPower_, "fighter", 200, 200);
  Unit* b = Place(*player_, redPower_, "fighter", 300, 200);
  LifeListLinks* life = TheAllLifeWnd().links;
  ASSERT_EQ(life, static_cast<LifeListLinks*>(screen_.get()));

  life->SelectOnly(*a, false);
  EXPECT_EQ(SelectedUnits(), std::vector<Unit*>{a});
  EXPECT_TRUE(a->selected);
  // The leader's chip with the right button adds the troop's members.
  life->SelectTroop(*b->troop, true);
  EXPECT_EQ(SelectedUnits(), (std::vector<Unit*>{a, b}));
  // A right click on a selected chip takes the unit out.
  life->ToggleUnit(*a);
  EXPECT_EQ(SelectedUnits(), std::vector<Unit*>{b});
  EXPECT_FALSE(a->selected);
  // A left click on the leader's chip: that troop alone.
  life->SelectTroop(*a->troop, false);
  EXPECT_EQ(SelectedUnits(), std::vector<Unit*>{a});
}

TEST_F(PlayerScreenLinksTest, TheMiniMapsOrderIsThePlayersMoveOrder) {
  LinkPlayer(true);
  Unit* a = Place(*player_, redPower_, "fighter", 200, 200);
  MiniMapLinks* map = TheMiniMapWnd().links;
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->OrderMoveTo(600, 600)) << "nothing selected: refused";
  player_->AddTroopToSelection(a->troop);
  EXPECT_TRUE(map->OrderMoveTo(600, 600));
}

TEST_F(PlayerScreenLinksTest, ZTurnsThePausePanelsSpeedWhenTheScreenIsLinked) {
  LinkPlayer(true);
  ThePauseWnd().Attach(&manager_.window, player_.get(), &manager_.task);
  PressZ();
  EXPECT_EQ(ThePauseWnd().FrameRate(), 100);
  EXPECT_EQ(manager_.task.FrameRate(), 100);
  PressZ();
  EXPECT_EQ(ThePauseWnd().FrameRate(), 25);
  EXPECT_EQ(manager_.task.FrameRate(), 25);
  // Unlinked, the panel is not reached; the player sets the rate itself.
  LinkPlayer(false);
  PressZ();
  EXPECT_EQ(ThePauseWnd().FrameRate(), 25);
  EXPECT_EQ(manager_.task.FrameRate(), 100);
}

TEST_F(PlayerScreenLinksTest, TheGroupPanelRestsAboveTheMiniMapAlsoBeforeTheMapOpens) {
  LinkPlayer(true);
  GroupWnd& groups = TheWindowTable().groups;
  groups.Setup();
  groups.Attach(player_.get(), &manager_.window);
  for (const bool mapOpen : {false, true}) {
    screen_->BuildMiniMap(255, false, false);
    const IntRect map = TheMiniMapWnd().rect;
    ASSERT_GT(map.bottom, map.top);
    if (mapOpen) screen_->OpenMiniMap();
    groups.Open();
    EXPECT_EQ(groups.rect.bottom, map.top) << "map open: " << mapOpen;
    EXPECT_EQ(groups.rect.right, ScreenWidth) << "map open: " << mapOpen;
    groups.Close(false);
    screen_->CloseMiniMap();
  }
  groups.Attach(nullptr, nullptr);
}

}  // namespace
}  // namespace battletest
