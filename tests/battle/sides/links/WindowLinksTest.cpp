// The strategy windows joined to each other through the player's wiring, on
// the real windows of the window table: the command menu's hiring and tool
// commands, a roster's unit opening the status window, the status window's
// buttons opening the unit's hiring window and the shop, the tool window's
// lists, what a load closes first, the windows below which a unit's help
// opens, a hiring window or shop reopened while it flies out, the joint
// front's enemy picked from the powers list, the player's offers reaching
// the computer powers' decisions, and the hero's raised flag
// starting its war and the drag picture of its troop.

#include <gtest/gtest.h>

#include <algorithm>

#include "TalkTestSupport.h"
#include "battle/sides/links/PlayerWiring.h"
#include "battle/sides/player/Player.h"
#include "battle/sides/player/WindowTable.h"
#include "core/image/AtlasChips.h"
#include "core/image/ChipBitmaps.h"
#include "core/loop/Options.h"
#include "core/view/GameMouse.h"
#include "core/view/GameView.h"
#include "flow/GameEvent.h"
#include "flow/WarDeclaration.h"
#include "flow/turn/ComDecisions.h"
#include "flow/turn/GameCtrl.h"
#include "script/GameData.h"
#include "support/ShownMap.h"
#include "ui/sheet/SheetFlow.h"
#include "ui/system/SystemWindowLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// The offers that reach the turn controller's decisions, as "kind first
// second [third]" by power id; each is accepted.
class RecordingDecisions : public ComDecisions {
 public:
  bool ProposeFriendship(GameCtrl&, PowerData& addressee, PowerData& proposer) override {
    offers.push_back("friendship " + addressee.id + " " + proposer.id);
    return true;
  }
  bool ProposeAlliance(GameCtrl&, PowerData& addressee, PowerData& proposer) override {
    offers.push_back("alliance " + addressee.id + " " + proposer.id);
    return true;
  }
  bool ProposeJointFront(GameCtrl&, PowerData& proposer, PowerData& addressee,
                         PowerData& target) override {
    offers.push_back("joint " + proposer.id + " " + addressee.id + " " + target.id);
    return true;
  }
  std::vector<std::string> offers;
};

constexpr const char* kContext = "item_window = on\nmember = 8\npolitics = Home, home, home_help";

constexpr const char* kWorld = R"(
class soldier {
  price = 10
}
unit lord {
  name = 領主
  class = soldier
  talent = on
}
spot home {
  name = 本拠
  capacity = 4
}
)";

class WindowLinksTest : public talktest::TalkTest {
 protected:
  void SetUp() override {
    TalkTest::SetUp();
    Reattach(kContext, kWorld);
    manager_.window.mouse = new GameMouse(kW, kH);
    flow.root = &manager_;
    flow.data = data_.get();
    flow.playMode = 1;
    SetSheetFlow(&flow);
    mine = data_->GetOrCreatePower("mine");
    mine->territories = {"home"};
    home = data_->GetOrCreateSpot("home");
    data_->SetPlayerPower(mine);
    lord = data_->CreateUnit("lord", mine, false);
    lord->troopLeader = true;
    home->AddTroop(*lord);
    WindowTable& table = TheWindowTable();
    table.menuLinks.data = data_.get();
    table.InitAllWindows();
    player = std::make_unique<Player>(manager_);
    wiring = std::make_unique<PlayerWiring>(*player, flow, *data_);
    wiring->Install(nullptr, nullptr);
    player->Reset();
  }
  void TearDown() override {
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
  // Lets a window's fly-in end, so that it stands where it rests.
  static void Settle(FrameWnd& window) {
    for (int frame = 0; frame < 40; ++frame) window.Act();
  }
  // Presses and releases the left button on an item (content coordinates).
  static void ClickItem(FrameWnd& window, const IntRect& item) {
    Settle(window);
    const IntPoint at = ContentToScreen(window, item);
    Click(window, at.x, at.y);
  }

  GameEvent flow;
  std::unique_ptr<Player> player;
  std::unique_ptr<PlayerWiring> wiring;
  PowerData* mine = nullptr;
  SpotData* home = nullptr;
  UnitData* lord = nullptr;
};

TEST_F(WindowLinksTest, TheCommandMenuOpensHiringWithTheEmployerListAndTheToolWindow) {
  WindowTable& table = TheWindowTable();
  MenuWnd& menu = table.commandMenu;
  menu.SetPower(mine, false);
  // "人材雇用": the realm's hiring window with the persons list as its
  // companion; closing the hiring window takes the list with it.
  ClickItem(menu, menu.commands[2]);
  EXPECT_TRUE(table.spotHiring.IsOpen(true));
  EXPECT_EQ(table.spotHiring.employer, nullptr);
  EXPECT_EQ(table.spotHiring.spot, nullptr);
  EXPECT_TRUE(table.personsList.IsOpen(true));
  EXPECT_TRUE(table.personsList.employerMode);
  EXPECT_TRUE(wiring->campaign.IsPersonsCompanionOpen());
  table.spotHiring.Close(false);
  EXPECT_FALSE(table.personsList.IsOpen(true));
  // "機能": the tool window.
  EXPECT_FALSE(table.tool.IsOpen(true));
  ClickItem(menu, menu.commands[4]);
  EXPECT_TRUE(table.tool.IsOpen(true));
}

TEST_F(WindowLinksTest, TheCommandMenuOpensDiplomacyAndPolitics) {
  WindowTable& table = TheWindowTable();
  MenuWnd& menu = table.commandMenu;
  menu.SetPower(mine, false);
  // "外交" and "内政": each window flies in from the click.
  for (const auto& [command, window] :
       {std::pair<std::int32_t, FrameWnd*>{3, &table.diplomacy}, {7, &table.politics}}) {
    const IntRect& item = menu.commands[static_cast<std::size_t>(command)];
    ASSERT_GT(item.right, item.left) << command;
    EXPECT_FALSE(window->IsOpen(true)) << command;
    ClickItem(menu, item);
    EXPECT_TRUE(window->IsOpen(true)) << command;
  }
  // The strategy windows close with the others.
  player->CloseStrategyWindows(false);
  EXPECT_FALSE(table.diplomacy.IsOpen(true));
  EXPECT_FALSE(table.politics.IsOpen(true));
}

TEST_F(WindowLinksTest, ALoneHerosTurnIsShownWhileHisMenuShowsHim) {
  WindowTable& table = TheWindowTable();
  data_->playerPower = nullptr;
  data_->hero = lord;
  GameFlowLink& flowLink = wiring->flowLink;
  // The turn counter alone does not show the hero's turn.
  flowLink.StartHeroTurn();
  EXPECT_FALSE(flowLink.IsHeroTurnShown());
  wiring->turnWindows.OpenHeroMenu(*lord);
  EXPECT_TRUE(table.heroMenu.IsOpen(true));
  EXPECT_EQ(table.heroMenu.hero, lord);
  EXPECT_TRUE(flowLink.IsHeroTurnShown());
  EXPECT_EQ(wiring->turnWindows.HeroMenuHomeRect(), table.heroMenu.GetHomeRect());
  // The turn's end closes the menus.
  player->CloseStrategyWindows(true);
  EXPECT_FALSE(flowLink.IsHeroTurnShown());
}

TEST_F(WindowLinksTest, ARostersUnitOpensTheStatusWindowWhoseButtonsOpenHiringAndTheShop) {
  WindowTable& table = TheWindowTable();
  CharaWnd& roster = table.rosters[0];
  roster.OpenForSpot(*home);
  Settle(roster);
  const IntRect cell = roster.CellRect(0);
  const IntPoint chip = ContentToScreen(roster, {cell.left, cell.top, cell.right, cell.top + 30});
  roster.OnPress(true, chip.x, chip.y);
  StatusWnd& status = table.status;
  EXPECT_TRUE(status.IsOpen(true));
  EXPECT_EQ(status.unit, lord);
  EXPECT_EQ(wiring->windows.StatusUnit(), lord);
  ASSERT_TRUE(status.showsEmploy);
  ASSERT_TRUE(status.showsItem);

  // The employ button: the unit's own hiring window, beside the status
  // window (which stands opposite the roster, at the right edge).
  ClickItem(status, status.buttonRects[StatusWnd::kEmployButton]);
  EXPECT_TRUE(table.unitHiring.IsOpen(true));
  EXPECT_EQ(table.unitHiring.employer, lord);
  EXPECT_EQ(table.unitHiring.GetHomeRect().right, status.GetHomeRect().left);
  // The item button: the shop for the unit.
  ClickItem(status, status.buttonRects[StatusWnd::kItemButton]);
  EXPECT_TRUE(table.itemShop.IsOpen(true));
  EXPECT_EQ(table.itemShop.unit, lord);
  // Closing the roster of the unit's territory closes its status window,
  // and that the hiring window and the shop.
  roster.Close(false);
  EXPECT_FALSE(status.IsOpen(true));
  EXPECT_FALSE(table.unitHiring.IsOpen(true));
  EXPECT_FALSE(table.itemShop.IsOpen(true));
}

TEST_F(WindowLinksTest, TheToolWindowOpensTheFullLists) {
  WindowTable& table = TheWindowTable();
  ToolWnd& tool = table.tool;
  tool.Open(true, std::nullopt);
  ClickItem(tool, tool.items[ToolWnd::kPowers]);
  EXPECT_TRUE(table.powersList.IsOpen(true));
  EXPECT_FALSE(table.powersList.compact);
  ClickItem(tool, tool.items[ToolWnd::kPersons]);
  EXPECT_TRUE(table.personsList.IsOpen(true));
  EXPECT_FALSE(table.personsList.employerMode);
}

TEST_F(WindowLinksTest, ALoadClosesTheStrategyWindowsButNotTheToolWindow) {
  WindowTable& table = TheWindowTable();
  table.rosters[0].OpenForSpot(*home);
  table.status.ShowUnit(*lord);
  table.unitHiring.Open(lord, nullptr, std::nullopt);
  table.itemShop.Open(lord, std::nullopt);
  table.help.ShowText("help");
  table.powerPanel.SetPower(mine, false);
  table.tool.Open(true, std::nullopt);
  std::vector<FrameWnd*> closing{&table.rosters[0], &table.status, &table.unitHiring,
                                 &table.itemShop,   &table.help,   &table.powerPanel};
  for (FrameWnd* window : closing) ASSERT_TRUE(window->IsOpen(true));
  SystemLinks().CloseWindowsBeforeLoad();
  for (FrameWnd* window : closing) EXPECT_FALSE(window->IsOpen(true)) << window->skinName;
  // The load window is the tool window's: it stays.
  EXPECT_TRUE(table.tool.IsOpen(true));
}

TEST_F(WindowLinksTest, AUnitsHelpOpensBelowTheHoverStatusTheStatusOrTheHiringWindow) {
  WindowTable& table = TheWindowTable();
  SystemWindowLinks& links = SystemLinks();
  EXPECT_FALSE(links.UnitHelpAnchor().has_value());
  table.unitHiring.Open(lord, nullptr, std::nullopt);
  EXPECT_EQ(links.UnitHelpAnchor(), table.unitHiring.GetHomeRect());
  table.status.ShowUnit(*lord);
  EXPECT_EQ(links.UnitHelpAnchor(), table.status.GetHomeRect());
  // The hover status window comes first, where it will rest (over the
  // status window it opens only beside a hiring window; here clear of it).
  table.unitHiring.Open(lord, nullptr, std::nullopt);
  const std::int32_t left = table.status.GetHomeRect().right + 10;
  table.tempStatus.OpenAt(Unset, left, 60, *lord);
  const IntRect anchor = links.UnitHelpAnchor().value_or(IntRect{});
  EXPECT_EQ(anchor.left, left);
  EXPECT_EQ(anchor.top, 60);
  // The detail window opens below it, as far as the screen holds it.
  table.detail.OpenUnitHelp(*lord);
  const IntRect help = table.detail.GetHomeRect();
  EXPECT_EQ(help.top, std::min(anchor.bottom, ScreenHeight - (help.bottom - help.top)));
  EXPECT_LE(help.bottom, ScreenHeight);
}

TEST_F(WindowLinksTest, AHiringWindowOrShopStillFlyingOutOpensAgain) {
  // Showing a unit closes both; its buttons may be pressed before they
  // are gone.
  WindowTable& table = TheWindowTable();
  table.unitHiring.Open(lord, nullptr, std::nullopt);
  table.itemShop.Open(lord, std::nullopt);
  Settle(table.unitHiring);
  Settle(table.itemShop);
  table.status.ShowUnit(*lord);
  ASSERT_TRUE(table.unitHiring.IsOpen());
  ASSERT_FALSE(table.unitHiring.IsOpen(true));
  table.unitHiring.Open(lord, nullptr, std::nullopt);
  table.itemShop.Open(lord, std::nullopt);
  Settle(table.unitHiring);
  Settle(table.itemShop);
  EXPECT_TRUE(table.unitHiring.IsOpen(true));
  EXPECT_TRUE(table.itemShop.IsOpen(true));
}

class RecordingDeclaration : public WarDeclaration {
 public:
  void SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) override {
    targets.push_back(&target);
    sorties = armies;
  }
  std::vector<SpotData*> targets;
  std::vector<SortieArmy> sorties;
};

TEST_F(WindowLinksTest, TheHerosRaisedFlagStartsAWarWithTheHerosTroopAlone) {
  RecordingDeclaration declaration;
  SetWarDeclaration(&declaration);
  StrategyWindowLinks& links = *TheWindowTable().strategyLinks;
  links.SetupHeroBattle(*home, *lord);
  SetWarDeclaration(nullptr);
  ASSERT_EQ(declaration.targets, std::vector<SpotData*>{home});
  ASSERT_EQ(declaration.sorties.size(), 1u);
  EXPECT_EQ(declaration.sorties[0].source, home);
  EXPECT_EQ(declaration.sorties[0].leaders, std::vector<UnitData*>{lord});
}

TEST_F(WindowLinksTest, TheDragPictureFollowsAndLeavesOnce) {
  ASSERT_NE(manager_.window.view, nullptr);
  std::vector<FrontView*>& views = manager_.window.view->frontViews;
  StrategyWindowLinks& links = *TheWindowTable().strategyLinks;
  const std::size_t before = views.size();
  links.ShowDragChip("lord", {10, 20});
  links.ShowDragChip("lord", {30, 40});
  EXPECT_EQ(views.size(), before + 1);
  EXPECT_EQ(views.back()->layer, 100);
  links.HideDragPicture();
  links.HideDragPicture();
  EXPECT_EQ(views.size(), before);
}

TEST_F(WindowLinksTest, TheJointFrontsEnemyIsPickedFromThePowersList) {
  testsupport::ShownMap shown;
  SetWorldLinks(&shown);
  WindowTable& table = TheWindowTable();
  PowerData* ally = data_->GetOrCreatePower("ally");
  PowerData* enemy = data_->GetOrCreatePower("enemy");
  PowerData* far = data_->GetOrCreatePower("far");
  ally->territories = {"a"};
  enemy->territories = {"e"};
  far->territories = {"f"};
  mine->money = 100000;
  data_->SetLeague(mine, ally, data_->CurrentTurn() + 5);
  // Only the enemy borders the player's realm.
  wiring->infoLinks.powersAdjacent = [&](const PowerData& a, const PowerData& b) {
    return (&a == mine && &b == enemy) || (&a == enemy && &b == mine);
  };
  DiploWnd& diplomacy = table.diplomacy;
  diplomacy.Open(400, 300);
  Settle(diplomacy);
  std::int32_t allyRow = -1;
  for (std::int32_t row = 0; row < diplomacy.rowCount; ++row) {
    if (diplomacy.rowPowers[static_cast<std::size_t>(row)] == ally) allyRow = row;
  }
  ASSERT_GE(allyRow, 0);
  // The ally's "共闘": the powers list in its joint-front form, listing the
  // powers the player may march on with it.
  ClickItem(diplomacy, diplomacy.allianceRects[static_cast<std::size_t>(allyRow)]);
  PowersInfoWnd& list = table.powersList;
  ASSERT_TRUE(list.IsOpen(true));
  EXPECT_TRUE(list.IsJointFrontChoice());
  EXPECT_EQ(wiring->infoLinks.DiplomacyPartner(), ally);
  Settle(list);
  ASSERT_EQ(list.rowCount, 1);
  EXPECT_EQ(list.rowPowers[0], enemy);
  // The enemy picked: the question is asked, and the diplomacy window's
  // offer reads the picked enemy.
  ClickItem(list, list.rowRects[0]);
  EXPECT_TRUE(flow.Screen().IsDialogPending());
  EXPECT_EQ(wiring->strategyWindows.PickedPower(), enemy);
  // Confirmed, the offer goes to the turn controller's decisions (the
  // player proposing, the ally asked, against the enemy) and the list
  // closes.
  GameCtrl ctrl;
  RecordingDecisions decisions;
  ctrl.SetDecisions(&decisions);
  wiring->strategyWindows.turnController = &ctrl;
  diplomacy.CarryOutOffer(DiploWnd::JointFront);
  EXPECT_EQ(decisions.offers, std::vector<std::string>{"joint mine ally enemy"});
  EXPECT_FALSE(list.IsOpen(true));
  EXPECT_TRUE(mine->turnMarks.count("ally") > 0);
  wiring->strategyWindows.turnController = nullptr;
  SetWorldLinks(nullptr);
}

// The player's confirmed friendship and alliance offers reach the turn
// controller's decisions with the row's power as the one asked; without a
// turn controller nobody answers and the turn mark is still set.
TEST_F(WindowLinksTest, ThePlayersOffersGoToTheComputerPowersDecisions) {
  PowerData* other = data_->GetOrCreatePower("other");
  DiploWnd& diplomacy = TheWindowTable().diplomacy;
  GameCtrl ctrl;
  RecordingDecisions decisions;
  ctrl.SetDecisions(&decisions);
  const struct {
    std::int32_t offer;
    bool controller;
    std::vector<std::string> offers;
  } cases[] = {
      {DiploWnd::Friendship, true, {"friendship other mine"}},
      {DiploWnd::Alliance, true, {"alliance other mine"}},
      {DiploWnd::Friendship, false, {}},
  };
  for (const auto& c : cases) {
    decisions.offers.clear();
    mine->turnMarks.clear();
    wiring->strategyWindows.turnController = c.controller ? &ctrl : nullptr;
    diplomacy.offeringPower = mine;
    diplomacy.targetPower = other;
    diplomacy.CarryOutOffer(c.offer);
    EXPECT_EQ(decisions.offers, c.offers) << c.offer << " " << c.controller;
    EXPECT_EQ(mine->turnMarks.count("other"), 1u) << c.offer << " " << c.controller;
  }
  wiring->strategyWindows.turnController = nullptr;
}

TEST_F(WindowLinksTest, TheHerosTroopsDragPictureFollowsTheMouseAndGoes) {
  ChipRects()["soldier"] = ChipRect{0, 0, 32, 40};
  StrategyWindowLinks& links = wiring->strategyWindows;
  GameView& view = *manager_.window.view;
  const std::size_t before = view.frontViews.size();
  links.ShowDragChip("soldier", {100, 120});
  ASSERT_EQ(view.frontViews.size(), before + 1);
  const FrontView* picture = view.frontViews.back();
  ASSERT_NE(picture->image, nullptr);
  const IntRect first = picture->rect;
  EXPECT_EQ(first.left, 100);
  EXPECT_EQ(first.top, 120);
  // Moved, it keeps its size and stays one picture in front.
  links.ShowDragChip("soldier", {140, 150});
  ASSERT_EQ(view.frontViews.size(), before + 1);
  EXPECT_EQ(view.frontViews.back(), picture);
  EXPECT_EQ(picture->rect.left, 140);
  EXPECT_EQ(picture->rect.right - picture->rect.left, first.right - first.left);
  links.HideDragPicture();
  EXPECT_EQ(view.frontViews.size(), before);
  ClearChipBitmaps();
  ResetAtlasChips();
}

}  // namespace
