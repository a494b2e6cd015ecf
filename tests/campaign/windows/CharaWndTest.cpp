// The territory roster: its cells and level labels, the summary line, which
// rosters may be edited and renumber their troops, how far it scrolls to a
// leader's row, and a layout far larger than the usual one.

#include <gtest/gtest.h>

#include <algorithm>

#include "RosterFixture.h"
#include "platform/sys/TextCodec.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using rostertest::RosterTest;

constexpr const char* kWorld = R"(
context {
  member = 8
}
class soldier {
}
spot home {
  name = 本拠
  gain = 300
  castle = 30
  capacity = 3
}
spot field {
  name = 野原
  capacity = 10
}
)";

TEST(CharaWndLayoutTest, CellWidthAndLevelLabels) {
  struct Case {
    std::int32_t member, width;
  };
  for (const Case c : {Case{1, 40}, Case{8, 40}, Case{12, 40}, Case{16, 30}, Case{20, 24},
                       Case{24, 20}, Case{41, 20}, Case{60, 20}}) {
    EXPECT_EQ(CharaWnd::CellWidthFor(c.member), c.width) << c.member;
  }
  EXPECT_EQ(CharaWnd::LevelText(7, 40), "lv7");
  EXPECT_EQ(CharaWnd::LevelText(7, 30), "lv7");
  EXPECT_EQ(CharaWnd::LevelText(7, 29), "7");
  EXPECT_EQ(CharaWnd::LevelText(7, 24), "7");
}

TEST_F(RosterTest, TheSummaryLineAndTheRowsOfAnOwnTerritory) {
  Build(kWorld);
  Power("mine", {"home"});
  UnitData* first = Troop("home", {"soldier", "soldier", "soldier"}, 7);
  UnitData* second = Troop("home", {"soldier"}, 3);
  CharaWnd& roster = Open(0, "home");
  EXPECT_TRUE(roster.editable);
  const std::string summary = platform::Cp932ToUtf8(roster.summaryLine);
  EXPECT_EQ(summary.substr(0, summary.find("戦力")), "経済 300    城壁 30    ");
  EXPECT_EQ(summary.substr(summary.find("    部隊数")), "    部隊数 2/3");
  // Rows in troop order, renumbered from 0; three rows of eight cells; a
  // capacity of three does not scroll the 420-pixel list.
  EXPECT_EQ(second->troopOrder, 0);
  EXPECT_EQ(first->troopOrder, 1);
  EXPECT_EQ(roster.cellCount, 24);
  EXPECT_EQ(roster.cellUnits[0], second);
  EXPECT_EQ(roster.cellUnits[8], first);
  EXPECT_NE(roster.cellUnits[10], nullptr);
  EXPECT_EQ(roster.cellUnits[11], nullptr);
  EXPECT_FALSE(roster.scrollable);
  EXPECT_EQ(roster.ContentVisibleHeight(), CharaWnd::kListHeight);
}

// Looking at another power's territory must not change that power: only
// the player's own rosters renumber their troops.
TEST_F(RosterTest, ViewingAReadOnlyRosterKeepsThatPowersTroopOrders) {
  Build(kWorld);
  Power("mine", {"home"});
  Power("other", {"field"});
  UnitData* low = Troop("field", {"soldier"}, 5);
  UnitData* high = Troop("field", {"soldier"}, 9);
  high->rank = 2;  // listed first by rank
  CharaWnd& roster = Open(0, "field");
  EXPECT_FALSE(roster.editable);
  EXPECT_EQ(roster.cellUnits[0], high);
  EXPECT_EQ(roster.cellUnits[8], low);
  EXPECT_EQ(low->troopOrder, 5);
  EXPECT_EQ(high->troopOrder, 9);
  // The capacity of ten scrolls the list.
  EXPECT_TRUE(roster.scrollable);
}

TEST_F(RosterTest, TroopsBeyondTheCapacityAreNeitherShownNorRenumbered) {
  Build(kWorld);
  Power("mine", {"home"});
  std::vector<UnitData*> leaders;
  for (std::int32_t i = 0; i < 4; ++i) leaders.push_back(Troop("home", {"soldier"}, 10 + i));
  CharaWnd& roster = Open(0, "home");
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(leaders[static_cast<std::size_t>(i)]->troopOrder, i);
    EXPECT_EQ(roster.cellUnits[static_cast<std::size_t>(8 * i)],
              leaders[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(leaders[3]->troopOrder, 13);
}

// The largest troop and twenty-four rows (984 cells) fit: the surface
// grows to the cells, so nothing is drawn outside it.
TEST_F(RosterTest, AHugeTroopSizeAndCapacityGrowTheSurface) {
  Build(R"(
context {
  member = 41
}
class soldier {
}
spot big {
  capacity = 30
}
)");
  Power("mine", {"big"});
  for (std::int32_t row = 0; row < 24; ++row) Troop("big", std::vector<std::string>(41, "soldier"));
  CharaWnd& roster = Open(0, "big");
  ASSERT_EQ(data_.FindSpot("big")->capacity, 24);
  EXPECT_EQ(roster.cellCount, 24 * 41);
  EXPECT_LE(roster.cellCount, 1000);
  const IntRect last = roster.CellRect(roster.cellCount - 1);
  EXPECT_EQ(last.right, 24 + 20 * 41);
  EXPECT_LE(last.right, roster.ContentSurface().bitmap.width);
  EXPECT_LE(last.bottom, roster.ContentSurface().bitmap.height);
  EXPECT_NE(roster.cellUnits.back(), nullptr);
}

// A troop size at the 32-bit limit asked for a window and a table of cells
// of that size: the game stopped as it started.
TEST_F(RosterTest, ATroopSizeAtTheLimitShowsTheMostUnitsARowHolds) {
  Build(R"(
context {
  member = 2147483647
}
class soldier {
}
spot big {
  capacity = 2
}
)");
  Power("mine", {"big"});
  Troop("big", std::vector<std::string>(120, "soldier"));
  CharaWnd& roster = Open(0, "big");
  EXPECT_EQ(CharaWnd::Shared().member, CharaWnd::kMostRowUnits);
  EXPECT_EQ(roster.cellCount, 2 * CharaWnd::kMostRowUnits);
  const IntRect last = roster.CellRect(CharaWnd::kMostRowUnits - 1);
  EXPECT_LE(last.right, roster.ContentSurface().bitmap.width);
  EXPECT_NE(roster.cellUnits[CharaWnd::kMostRowUnits - 1], nullptr);
}

// After a hire the roster scrolls to the hiring leader's row: only as far
// as brings it into view, so the rows above it stay in view where they fit.
TEST_F(RosterTest, ScrollingToALeaderBringsItsRowIntoViewAndNoFurther) {
  Build(R"(
context {
  member = 8
}
class soldier {
}
spot wide {
  capacity = 24
}
)");
  Power("mine", {"wide"});
  std::vector<UnitData*> leaders;
  for (std::int32_t row = 0; row < 24; ++row) leaders.push_back(Troop("wide", {"soldier"}, row));
  CharaWnd& roster = Open(0, "wide");
  ASSERT_TRUE(roster.scrollable);
  ASSERT_EQ(roster.ScrollOffset(), 0);
  const std::int32_t visible = roster.ContentVisibleHeight();
  // The rows wholly in view.
  const auto shownRows = [&] {
    std::vector<std::int32_t> rows;
    for (std::int32_t row = 0; row < 24; ++row) {
      const std::int32_t top = CharaWnd::kRowHeight * row;
      if (top >= roster.ScrollOffset() &&
          top + CharaWnd::kRowHeight <= roster.ScrollOffset() + visible)
        rows.push_back(row);
    }
    return rows;
  };
  struct Step {
    std::int32_t row;
    std::int32_t firstShown;  // the first row wholly in view afterwards
  };
  // From the top: row 1 is in view already. Down to the last row, which
  // then shows at the lower edge; row 20 is in view there; row 12 lies
  // above and comes in at the upper edge; row 0 back at the top.
  const std::int32_t lastFirst = 24 - visible / CharaWnd::kRowHeight;
  for (const Step& step :
       {Step{1, 0}, Step{23, lastFirst}, Step{20, lastFirst}, Step{12, 12}, Step{0, 0}}) {
    roster.ScrollToUnit(*leaders[static_cast<std::size_t>(step.row)]);
    const std::vector<std::int32_t> rows = shownRows();
    ASSERT_FALSE(rows.empty()) << "row " << step.row;
    EXPECT_EQ(rows.front(), step.firstShown) << "row " << step.row;
    EXPECT_NE(std::find(rows.begin(), rows.end(), step.row), rows.end()) << "row " << step.row;
  }
}

TEST_F(RosterTest, ALeftClickSelectsAUnitAndAClickOnAnotherMovesTheMark) {
  Build(kWorld);
  Power("mine", {"home"});
  UnitData* leader = Troop("home", {"soldier", "soldier"});
  CharaWnd& roster = Open(0, "home");
  const IntPoint first = CellPoint(roster, 0), second = CellPoint(roster, 1);
  // The chip area is the top 40 pixels of the 52-pixel cell.
  EXPECT_EQ(roster.OnPress(true, first.x, first.y - 10), MouseResult::Handled);
  EXPECT_EQ(roster.selectedCell, 0);
  EXPECT_EQ(links_.status, leader);
  // Held: the repeated press changes nothing.
  EXPECT_EQ(roster.OnPress(true, first.x, first.y - 10), MouseResult::Handled);
  roster.OnClick(first.x, first.y - 10);
  roster.OnPress(true, second.x, second.y - 10);
  EXPECT_EQ(roster.selectedCell, 1);
  EXPECT_EQ(links_.said,
            (std::vector<std::string>{"status " + leader->id, "status " + leader->members[0]}));
}

TEST_F(RosterTest, AUnitsSheetStaysInFrontOfTheRosterWhileTheButtonIsHeld) {
  Build(kWorld);
  Power("mine", {"home"});
  Troop("home", {"soldier", "soldier"});
  OnScreen();
  CharaWnd& roster = Open(0, "home");
  // The unit's sheet, over part of the roster, as the status window opens.
  FrameWnd sheet;
  sheet.Setup(2, 0, 300, 300, 300, 300, 0, 255, true, true);
  sheet.Attach(owner_, openWindows_);
  sheet.rect = {roster.rect.right - 100, 0, roster.rect.right + 200, 300};
  links_.sheet = &sheet;
  const IntPoint leader = CellPoint(roster, 0);
  // The press is offered again every frame while the button is held.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(roster.OnMouseDown(true, leader.x, leader.y - 10), MouseResult::Handled);
    EXPECT_EQ(openWindows_->Windows().front(), &sheet) << frame;
  }
  // Let go, a press on the roster brings it back to the front.
  openWindows_->EndPress();
  roster.OnMouseDown(true, leader.x, leader.y - 10);
  EXPECT_EQ(openWindows_->Windows().front(), &roster);
  links_.sheet = nullptr;
  sheet.Close(false);
}

TEST_F(RosterTest, ARightDragCarriesThePictureOfWhatItMoves) {
  Build(kWorld);
  Power("mine", {"home"});
  Troop("home", {"soldier", "soldier"});
  CharaWnd& roster = Open(0, "home");
  struct Case {
    const char* what;
    IntPoint at;
    std::int32_t width, height;
  };
  const IntPoint leader = CellPoint(roster, 0);
  const IntRect all = CharaWnd::Shared().allButtonRect;
  const IntPoint allButton{roster.rect.left + (all.left + all.right) / 2,
                           roster.rect.top + (all.top + all.bottom) / 2};
  // A leader's cell carries the troop's strip, "全部" a grid of every unit
  // (the test's atlas has no chips: the pictures are empty but sized).
  for (const Case c : {Case{"troop", {leader.x, leader.y - 10}, 256, 32},
                       Case{"all units", allButton, 160, 160}}) {
    EXPECT_EQ(roster.OnPress(false, c.at.x, c.at.y), MouseResult::Capture) << c.what;
    const IntRect& picture = roster.dragPicture.rect;
    EXPECT_EQ(picture.right - picture.left, c.width) << c.what;
    EXPECT_EQ(picture.bottom - picture.top, c.height) << c.what;
    EXPECT_EQ(picture.left, c.at.x - 16) << c.what;
    roster.OnClick(c.at.x, c.at.y);
    EXPECT_EQ(roster.dragCell, Unset) << c.what;
  }
}

}  // namespace
