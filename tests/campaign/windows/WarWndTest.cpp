// The war window: the attack checks in their order, the sortie limit (and
// its form while an invaded territory asks for help), registering troops in
// the order they come, the list's height, and the support requests' button.

#include <gtest/gtest.h>

#include "RosterFixture.h"
#include "core/loop/Options.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using rostertest::RosterTest;

constexpr const char* kWorld = R"(
scenario s {
  power_order = ORDER
}
context {
  member = 8
}
class soldier {
}
spot home {
  capacity = 8
}
spot camp {
  capacity = 8
}
spot target {
  capacity = 8
}
spot ally {
  capacity = 8
}
spot lonely {
  capacity = 8
}
)";

class WarWndTest : public RosterTest {
 protected:
  // home and camp of the player's next to target (other's); ally (a
  // friend's) next to home; lonely (other's) far from everything.
  void SetUp() override {
    RosterTest::SetUp();
    std::string world = kWorld;
    world.replace(world.find("ORDER"), 5, Order());
    Build(world);
    Power("mine", {"home", "camp"});
    Power("other", {"target", "lonely"});
    Power("friend", {"ally"});
    for (const char* id : {"home", "camp", "target", "ally", "lonely"}) Icon(id);
    Link("home", "target");
    Link("camp", "target");
    Link("home", "ally");
    ShowAll();
    data_.my_range = 1;
    data_.war_capacity = 5;
    turn_.turn = 1;
  }
  void TearDown() override {
    ScreenHeight = 600;
    RosterTest::TearDown();
  }
  virtual const char* Order() const { return "normal"; }
  std::string Last() const { return Said().empty() ? std::string() : Said().back(); }
  SpotData& Record(const char* id) { return *data_.FindSpot(id); }
  // The window opened on the target, settled at rest.
  WarWnd& OpenOn(const char* id) {
    WarWnd& war = War();
    war.pendingTarget = &Record(id);
    war.Open();
    war.rect = war.restingRect;
    war.fadeInCounter = Unset;
    return war;
  }
};

TEST_F(WarWndTest, ARosterOpenedDuringTheSetUpStandsInFrontOfTheWarWindow) {
  Troop("home", {"soldier"});
  Troop("camp", {"soldier"});
  OnScreen();
  for (const auto& [width, height] : {std::pair{960, 720}, std::pair{800, 600}}) {
    ScreenWidth = width;
    ScreenHeight = height;
    WarWnd& war = War();
    ASSERT_TRUE(war.CheckPowerWar(Record("target")));
    war.Open();
    war.rect = war.restingRect;
    war.fadeInCounter = Unset;
    // Opened by a click on the map: both rosters come up in front, the
    // newer first; nothing of them lies under the war window.
    CharaWnd& home = Open(0, "home");
    CharaWnd& camp = Open(1, "camp");
    ASSERT_GE(openWindows_->Windows().size(), 3u);
    EXPECT_EQ(openWindows_->Windows()[0], &camp) << width;
    EXPECT_EQ(openWindows_->Windows()[1], &home) << width;
    // Neither hides the war window's sortie button.
    const IntRect& button = war.sortieButtonRect;
    const IntRect shown{war.rect.left + button.left, war.rect.top + button.top,
                        war.rect.left + button.right, war.rect.top + button.bottom};
    for (CharaWnd* roster : {&home, &camp}) {
      const IntRect& r = roster->rect;
      EXPECT_TRUE(r.right <= shown.left || shown.right <= r.left || r.bottom <= shown.top ||
                  shown.bottom <= r.top)
          << width;
    }
    war.Close(false);
  }
}

// At every window size the game offers (any of 640..1600 × 480..1200, and
// the automatic 960 × 720 and 1024 × 768), with the war window where it
// opens or dragged down to the screen's bottom, and wherever the
// territory's icon stands on the screen, a roster opened during the set-up
// leaves the war window's close box and sortie button clear (a click there
// reaches the war window) and keeps its own title bar on the screen.
TEST_F(WarWndTest, ARosterLeavesTheWarWindowsCloseBoxAndButtonClearAtEverySize) {
  Troop("home", {"soldier"});
  OnScreen();
  std::vector<std::pair<std::int32_t, std::int32_t>> sizes = {{960, 720}, {1024, 768}};
  for (std::int32_t width = 640; width <= 1600; width += 160) {
    for (std::int32_t height = 480; height <= 1200; height += 120)
      sizes.emplace_back(width, height);
  }
  auto onScreen = [](const FrameWnd& window, const IntRect& part) {
    return IntRect{window.rect.left + part.left, window.rect.top + part.top,
                   window.rect.left + part.right, window.rect.top + part.bottom};
  };
  auto overlap = [](const IntRect& a, const IntRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  WarWnd& war = War();
  CharaWnd& roster = Open(0, "home");
  roster.Close(false);
  for (const auto& [width, height] : sizes) {
    ScreenWidth = width;
    ScreenHeight = height;
    ASSERT_TRUE(war.CheckPowerWar(Record("target")));
    war.Open();
    war.fadeInCounter = Unset;
    for (const bool dragged : {false, true}) {
      war.rect = war.restingRect;
      if (dragged) {
        const std::int32_t down = height - war.rect.bottom;
        war.rect.top += down;
        war.rect.bottom += down;
      }
      const IntRect closeBox = onScreen(war, war.closeBoxRect);
      const IntRect button = onScreen(war, war.sortieButtonRect);
      // The territory's icon near each side of the screen and near the
      // middle, at the top, the middle and the bottom.
      for (const double across : {0.05, 0.45, 0.55, 0.95}) {
        for (const double down : {0.02, 0.5, 0.98}) {
          const std::int32_t x = static_cast<std::int32_t>(across * width);
          const std::int32_t y = static_cast<std::int32_t>(down * height);
          SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) +
                       (dragged ? ", war window dragged down" : "") + ", icon at " +
                       std::to_string(x) + ", " + std::to_string(y));
          At("home")->rect = {x - 24, y - 24, x + 24, y + 24};
          roster.OpenForSpot(Record("home"));
          const IntRect r = roster.restingRect;
          EXPECT_FALSE(overlap(r, closeBox)) << r.left << ", " << r.top;
          EXPECT_FALSE(overlap(r, button)) << r.left << ", " << r.top;
          EXPECT_GE(r.left, 0);
          EXPECT_LE(r.right, width);
          EXPECT_GE(r.top, 0);
          EXPECT_LE(r.top + roster.contentRect.top, height);
          roster.Close(false);
        }
      }
    }
    war.Close(false);
  }
}

TEST_F(WarWndTest, TheAttackChecksInTheirOrder) {
  WarWnd& war = War();
  Troop("home", {"soldier"});
  // The first turn of a scenario whose powers move in the normal order.
  turn_.turn = 0;
  EXPECT_FALSE(war.CheckPowerWar(Record("target")));
  EXPECT_EQ(Last(), "dialog  1 50 最初の１ターン目は戦争できません error1");
  turn_.turn = 1;
  EXPECT_FALSE(war.CheckPowerWar(Record("home")));
  EXPECT_EQ(Last(), "error 自勢力の領地には攻め込めません");
  data_.SetLeague(data_.FindPower("friend"), mine_, 10);
  EXPECT_FALSE(war.CheckPowerWar(Record("ally")));
  EXPECT_EQ(Last(), "error 同盟国には攻め込めません");
  EXPECT_FALSE(war.CheckPowerWar(Record("lonely")));
  EXPECT_EQ(Last(), "error 味方領が隣接してない領地には攻め込めません");
  EXPECT_EQ(war.pendingTarget, nullptr);
  // A neighbour: the own territories with troops next to it sortie (camp
  // has none).
  EXPECT_TRUE(war.CheckPowerWar(Record("target")));
  EXPECT_EQ(war.pendingTarget, &Record("target"));
  EXPECT_EQ(war.sortieSpots, (std::vector<Spot*>{At("home")}));
}

class TestOrderWarWndTest : public WarWndTest {
 protected:
  const char* Order() const override { return "test"; }
};

TEST_F(TestOrderWarWndTest, AnotherPowerOrderAllowsWarOnTheFirstTurn) {
  WarWnd& war = War();
  Troop("home", {"soldier"});
  turn_.turn = 0;
  EXPECT_TRUE(war.CheckPowerWar(Record("target")));
}

TEST_F(WarWndTest, TheSortieLimitAndWhatIsRegisteredBeyondIt) {
  WarWnd& war = OpenOn("target");
  std::vector<UnitData*> home, camp;
  for (std::int32_t i = 0; i < 3; ++i) home.push_back(Troop("home", {"soldier"}, i));
  for (std::int32_t i = 0; i < 4; ++i) camp.push_back(Troop("camp", {"soldier"}, i));
  for (UnitData* leader : home) war.AddTroop(Record("home"), *leader);
  // All of camp's four with three registered: two go, and the player is
  // told so.
  war.AddAllTroops(Record("camp"));
  EXPECT_EQ(war.CountRegisteredTroops(), 5);
  EXPECT_EQ(Last(), "dialog  1 50 2部隊だけ出撃しました");
  war.AddTroop(Record("camp"), *camp[3]);
  EXPECT_EQ(Last(), "dialog  1 50 出撃できるのは5部隊までです error1");
  EXPECT_EQ(war.CountRegisteredTroops(), 5);
  // The groups in the order of their first registration, each in the
  // order its troops were registered, whatever their addresses.
  ASSERT_EQ(war.registeredTroops.size(), 2u);
  EXPECT_EQ(war.registeredTroops[0].source, &Record("home"));
  EXPECT_EQ(war.registeredTroops[0].leaders, home);
  EXPECT_EQ(war.registeredTroops[1].leaders, (std::vector<UnitData*>{camp[0], camp[1]}));
  war.Refresh(false);
  EXPECT_EQ(platform::Cp932ToUtf8(war.titleLine), "へ出撃 （5/5）");
}

TEST_F(WarWndTest, ActedAndRegisteredTroopsAreRefused) {
  WarWnd& war = OpenOn("target");
  UnitData* acted = Troop("home", {"soldier"});
  acted->actedTurn = data_.CurrentTurn();
  UnitData* fresh = Troop("home", {"soldier"});
  war.AddTroop(Record("home"), *acted);
  EXPECT_EQ(Last(), "dialog  1 50 行動済のユニットがいる部隊は出撃できません error1");
  war.AddTroop(Record("home"), *fresh);
  war.AddTroop(Record("home"), *fresh);
  EXPECT_EQ(Last(), "dialog  1 50 その部隊は出撃済みです error1");
  EXPECT_EQ(war.CountRegisteredTroops(), 1);
}

TEST_F(WarWndTest, AnInvadedTerritoryLimitsHelpByTheTroopsAlreadyThere) {
  links_.supportMode = 4;
  Troop("home", {"soldier"});
  Troop("home", {"soldier"});
  WarWnd& war = OpenOn("home");
  EXPECT_EQ(war.SortieLimit(), 3);
  war.Refresh(false);
  EXPECT_NE(war.titleLine.find("0/3"), std::string::npos);
  // The button asks even with nothing registered, and the window will not
  // close before it is answered.
  const IntPoint button{
      war.rect.left + (war.sortieButtonRect.left + war.sortieButtonRect.right) / 2,
      war.rect.top + (war.sortieButtonRect.top + war.sortieButtonRect.bottom) / 2};
  EXPECT_EQ(war.OnPress(true, button.x, button.y), MouseResult::Capture);
  war.OnClick(button.x, button.y);
  EXPECT_EQ(Last(), "dialog send_help 2 50 援軍派遣を取り止めます。\nよろしいですか？");
  EXPECT_EQ(war.Close(true), 0);
  EXPECT_TRUE(war.IsOpen(true));
  links_.supportMode = 0;
}

TEST_F(WarWndTest, TheListGrowsWithItsRowsAndScrollsBeyondItsSurface) {
  WarWnd& war = OpenOn("target");
  UnitData* first = Troop("home", {"soldier"});
  UnitData* second = Troop("camp", {"soldier"});
  war.AddTroop(Record("home"), *first);
  war.AddTroop(Record("camp"), *second);
  war.Refresh(false);
  // Two troops in two groups: 32 × 2 + 40 × 2 + 12; the visible part is
  // 320 pixels on a screen under 700 pixels high, 420 on a higher one.
  EXPECT_EQ(war.ContentHeight(), std::max(32 * 2 + 40 * 2 + 12, war.ContentVisibleHeight()));
  EXPECT_EQ(war.ContentVisibleHeight(), 320);
  ScreenHeight = 768;
  war.Refresh(false);
  EXPECT_EQ(war.ContentVisibleHeight(), 420);
  // Two hundred troops: the list is far taller than 800 pixels and every
  // row lies inside the surface.
  data_.war_capacity = 200;
  for (std::int32_t i = 0; i < 198; ++i) {
    war.AddTroop(Record("home"), *Troop("home", {"soldier"}));
  }
  war.Refresh(false);
  ASSERT_EQ(war.rowRects.size(), 200u);
  EXPECT_GT(war.ContentHeight(), WarWnd::kMaxContentHeight);
  EXPECT_TRUE(war.scrollable);
  for (const IntRect& row : war.rowRects) EXPECT_LE(row.bottom, war.ContentSurface().bitmap.height);
}

TEST_F(WarWndTest, ARightClickOnARowTakesTheTroopOutAndAnEmptyGroupGoes) {
  WarWnd& war = OpenOn("target");
  UnitData* leader = Troop("home", {"soldier"});
  war.AddTroop(Record("home"), *leader);
  war.Refresh(true);
  ASSERT_EQ(war.rowRects.size(), 1u);
  const IntRect& row = war.rowRects[0];
  const std::int32_t x = war.rect.left + war.contentRect.left + (row.left + row.right) / 2;
  const std::int32_t y = war.rect.top + war.contentRect.top + (row.top + row.bottom) / 2;
  EXPECT_EQ(war.OnPress(false, x, y), MouseResult::Swallowed);
  EXPECT_TRUE(war.registeredTroops.empty());
  EXPECT_EQ(war.registeredCount, 0);
}

}  // namespace
