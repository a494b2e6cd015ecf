// Politics and the camp: the entries read three values at a time, the
// separator's gap, the window's height beside the command menu, the
// refusal of a scenario without entries, and the politics-unit grid with
// its rows, its erasing and its hiring.

#include <gtest/gtest.h>

#include "StrategyWindowTest.h"
#include "campaign/windows/PoliWnd.h"
#include "campaign/windows/PoliticsWnd.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using windowtest::StrategyWindowTest;

// Fixture with a command menu, a politics window and a unit grid wired to one set of records and
// recording links. Each test calls Build first, since that loads the definitions and attaches the
// windows; units are stationed after it, and the grid is opened last so that its cells include
// them.
class PoliticsWndTest : public StrategyWindowTest {
 protected:
  void Build(const std::string& politics) {
    // An empty argument leaves the "politics" line out of the context altogether, which gives a
    // scenario without entries.
    Load(R"(
scenario s {
}
context {
)" + (politics.empty() ? std::string() : "  politics = " + politics + "\n") +
         R"(
}
detail {
  h1 = 町の説明;
}
class soldier {
}
unit keeper {
  class = soldier
  politics = fix
}
unit smith {
  class = soldier
  politics = erase
}
unit cook {
  class = soldier
  politics = on
}
unit sage {
  class = soldier
  talent = on
}
spot town {
  name = 町
}
)");
    data_.GetOrCreateSpot("town");
    menu_.skinName = "menu";
    menu_.Setup(FrameWnd::kTiled, 0, 250, 250, 250, 250, 0, 216, false, true);
    politics_.Setup();
    grid_.Setup();
    politics_.SetPartners(&menu_, nullptr, &grid_);
    politics_.Attach(nullptr, nullptr, &data_, &links_);
    grid_.Attach(nullptr, nullptr, &data_, &links_);
  }
  void TearDown() override {
    // The windows are fixture members and still exist while the base class tears down, so they are
    // closed before that starts.
    for (FrameWnd* window : std::initializer_list<FrameWnd*>{&politics_, &grid_, &menu_})
      window->Close(false);
    StrategyWindowTest::TearDown();
  }
  // A unit of the definition stationed in the town with a troop order.
  UnitData* Station(const std::string& name, std::int32_t order) {
    UnitData* unit = data_.CreateUnit(name, nullptr, false);
    unit->troopOrder = order;
    // The territory keeps the ids of its units, not pointers, so a unit erased from it can still
    // be looked up in the data.
    data_.GetOrCreateSpot("town")->members.insert(unit->id);
    return unit;
  }
  void OpenGrid() {
    grid_.Open(*data_.GetOrCreateSpot("town"));
    // Jumps to the resting place, so that clicks computed from the cell rectangles don't depend on
    // an opening movement.
    grid_.rect = grid_.restingRect;
  }

  FadeWnd menu_;
  PoliticsWnd politics_;
  PoliWnd grid_;
};

TEST_F(PoliticsWndTest, EntriesSeparatorsAndTheHeight) {
  // Both "@" triples look alike, but "nowhere" names no territory and so separates, while "town"
  // does and becomes an entry.
  Build("町, town, h1, @, nowhere, h2, @, town, h3, 金庫, @gold, h4, X");
  data_.SetVar("@gold", 120, true);
  politics_.BuildList(false, false);
  // Four triples (the thirteenth value is left over): two territories and a
  // variable, and a separator that is no entry.
  ASSERT_EQ(politics_.entryCount, 3);
  EXPECT_EQ(politics_.entryKinds[0], PoliticsWnd::kSpotEntry);
  EXPECT_EQ(politics_.entryKinds[1], PoliticsWnd::kSpotEntry);  // "@" naming a territory
  EXPECT_EQ(politics_.entryKinds[2], PoliticsWnd::kVariableEntry);
  EXPECT_EQ(politics_.entryTargets.At(2), "@gold");
  EXPECT_EQ(politics_.entryRects[0], (IntRect{8, 4, 180, 36}));
  // Rows are 36 pixels apart, so the second entry would start at 4 + 36 = 40; the separator before
  // it makes that 52. The third follows at 52 + 36 = 88.
  EXPECT_EQ(politics_.entryRects[1], (IntRect{8, 52, 180, 84}));  // 12 pixels of gap
  EXPECT_EQ(politics_.entryRects[2], (IntRect{8, 88, 180, 120}));
  // The separator counts as a full row here: 36 * 4 + 4 = 148. That is below the visible 198, so
  // the visible height decides.
  EXPECT_EQ(politics_.ContentHeight(), std::max(36 * 4 + 4, politics_.ContentVisibleHeight()));
  EXPECT_EQ(politics_.ContentVisibleHeight(), 198);
  menu_.Open(nullptr);
  // The list is built again once the menu is open, and the visible height then comes out 20 pixels
  // larger.
  politics_.BuildList(false, false);
  EXPECT_EQ(politics_.ContentVisibleHeight(), 218);
}

TEST_F(PoliticsWndTest, SevenValuesMakeTwoEntriesAndAVariableIsNeverPressed) {
  Build("町, town, h1, 税, @tax, h2, 余り");
  const IntPoint at{0, 0};
  politics_.Open(&at);
  politics_.rect = politics_.restingRect;
  EXPECT_EQ(politics_.entryCount, 2);
  EXPECT_EQ(Press(politics_, Middle(politics_.entryRects[1])), MouseResult::NotHandled);
  EXPECT_EQ(Press(politics_, Middle(politics_.entryRects[1]), false), MouseResult::Swallowed);
  // Hovering shows the entry's help from the "detail" definition.
  const IntPoint over = ContentToScreen(politics_, Middle(politics_.entryRects[0]));
  // Hovering takes screen coordinates, hence the conversion from the entry's place in the content.
  politics_.OnHover(over.x, over.y);
  EXPECT_EQ(links_.help, "町の説明");
  Click(politics_, Middle(politics_.entryRects[0]));
  EXPECT_TRUE(grid_.IsOpen());
  EXPECT_EQ(grid_.spot, data_.FindSpot("town"));
}

TEST_F(PoliticsWndTest, WithoutEntriesTheWindowStaysClosed) {
  Build("");
  politics_.Open(nullptr);
  EXPECT_FALSE(politics_.IsOpen());
  // With a hero set, the same empty list is refused as a camp instead of as politics, so the two
  // messages differ.
  data_.hero = data_.CreateUnit("sage", nullptr, false);
  politics_.Open(nullptr);
  EXPECT_EQ(links_.said, (std::vector<std::string>{"error このシナリオでは内政は出来ません",
                                                   "error このシナリオではキャンプは出来ません"}));
}

TEST_F(PoliticsWndTest, TheFirstRowsStandApartInTheGrid) {
  Build("町, town, h1");
  UnitData* keeper = Station("keeper", -100);
  UnitData* smith = Station("smith", -100);
  UnitData* cook = Station("cook", 3);
  OpenGrid();
  // Both units share the order -100, so only the order is checked, not which of them comes first.
  EXPECT_EQ(grid_.cellUnits[0]->troopOrder, -100);
  EXPECT_EQ(grid_.cellUnits[1]->troopOrder, -100);
  EXPECT_EQ(grid_.cellUnits[2], nullptr);
  // Rows hold eight cells. The two units of order -100 leave the rest of the first row empty, and
  // the cook starts the next one at cell 8, giving a count of 9.
  EXPECT_EQ(grid_.cellUnits[8], cook);
  EXPECT_EQ(grid_.cellCount, 9);
  // Cell 9 is column 1 of row 1, and cells are 40 pixels square, hence 40, 40.
  EXPECT_EQ(grid_.cellRects[9], (IntRect{40, 40, 80, 80}));
  // All of them in the first rows: no break.
  cook->troopOrder = -100;
  // Changing the order alone doesn't move a cell; the refresh lays the grid out again.
  grid_.Refresh(false);
  EXPECT_EQ(grid_.cellCount, 3);
  (void)keeper;
  (void)smith;
}

TEST_F(PoliticsWndTest, ErasingAndHiringPoliticsUnits) {
  Build("町, town, h1");
  UnitData* keeper = Station("keeper", -100);
  UnitData* smith = Station("smith", -100);
  UnitData* sage = Station("sage", -100);
  OpenGrid();
  // Searches at the time of the call, because cells shift when a unit leaves. It gives -1 for a
  // unit not in the grid, which must not be used as an index.
  const auto cellOf = [&](UnitData* unit) {
    for (std::int32_t i = 0; i < grid_.cellCount; ++i)
      if (grid_.cellUnits[static_cast<std::size_t>(i)] == unit) return i;
    return -1;
  };
  links_.said.clear();
  // The keeper is refused for "politics = fix", the sage although it has no politics line at all;
  // both get the same text.
  Click(grid_, Middle(grid_.cellRects[static_cast<std::size_t>(cellOf(keeper))]), false);
  Click(grid_, Middle(grid_.cellRects[static_cast<std::size_t>(cellOf(sage))]), false);
  EXPECT_EQ(links_.said, (std::vector<std::string>{"error この内政ユニットは削除できません",
                                                   "error この内政ユニットは削除できません"}));
  links_.said.clear();
  Click(grid_, Middle(grid_.cellRects[static_cast<std::size_t>(cellOf(smith))]), false);
  // The click only asks and marks the unit. The removal waits for EraseMarkedUnit, which the test
  // calls itself in place of an answer to the question.
  EXPECT_EQ(links_.said[0], "ask erase_poli この内政ユニットを削除しますか？");
  EXPECT_EQ(grid_.markedUnit, smith);
  grid_.EraseMarkedUnit();
  EXPECT_EQ(data_.FindSpot("town")->members.count(smith->id), 0u);
  EXPECT_NE(data_.FindUnit(smith->id), nullptr);  // the record stays
  EXPECT_EQ(grid_.markedUnit, nullptr);
  // The unit's cell is gone without a refresh from the test.
  EXPECT_EQ(cellOf(smith), -1);

  links_.said.clear();
  // Without the false argument the click hires, and a unit that can't be erased can still be
  // hired.
  Click(grid_, Middle(grid_.cellRects[static_cast<std::size_t>(cellOf(keeper))]));
  EXPECT_EQ(links_.said, std::vector<std::string>{"hiring " + keeper->id});
}

TEST_F(PoliticsWndTest, FiftyEntriesAtMostAndTheSurfaceGrowsToHoldThem) {
  std::string list;
  // Gives 55 triples, "v, @n0, h" up to "v, @n54, h". The variables are never set, yet they count
  // as entries.
  for (int i = 0; i < 55; ++i)
    list += (i > 0 ? ", " : "") + std::string("v, @n") + std::to_string(i) + ", h";
  Build(list);
  politics_.BuildList(false, false);
  EXPECT_EQ(politics_.entryCount, PoliticsWnd::kMaxEntries);
  // The first fifty are kept, so the last index 49 holds "@n49" and the five after it are dropped.
  EXPECT_EQ(politics_.entryTargets.At(49), "@n49");
  EXPECT_EQ(politics_.ContentHeight(), 36 * 50 + 4);
  EXPECT_GE(politics_.ContentSurface().bitmap.height, 36 * 50 + 4);
}

}  // namespace
