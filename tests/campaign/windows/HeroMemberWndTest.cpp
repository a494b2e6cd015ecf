// The hero's troop: the window's width for the troop size, the status on a
// left click, moving members by a right drag and the front and back line.

#include <gtest/gtest.h>

#include "StrategyWindowTest.h"
#include "campaign/windows/HeroMemberWnd.h"
#include "world/unit/UnitData.h"

namespace {

using windowtest::StrategyWindowTest;

// Checks the hero's troop window with a hero and three members, a, b and c. Build loads the script
// and attaches the window but does not open it, so each test that needs cells opens or refreshes
// it first. Cell 0 is the hero and cell i shows member i - 1, which is how the tests translate
// between cells and the member list.
class HeroMemberWndTest : public StrategyWindowTest {
 protected:
  // Both strings are pasted into script blocks, so they must be whole lines ending in a line
  // break.
  void Build(const std::string& context, const std::string& heroKeys = "") {
    Load(R"(
context {
)" + context +
         R"(
}
class soldier {
}
unit hero {
  name = 勇者
  class = soldier
  talent = on
)" + heroKeys +
         R"(
}
unit a {
  class = soldier
}
unit b {
  class = soldier
}
unit c {
  class = soldier
}
)");
    hero_ = data_.CreateUnit("hero", nullptr, false);
    data_.hero = hero_;
    // The member list holds the ids of the created units, which need not be the script names, so
    // the tests compare against ids read back from it.
    for (const char* name : {"a", "b", "c"})
      hero_->members.push_back(data_.CreateUnit(name, nullptr, false)->id);
    troop_.Setup();
    troop_.Attach(nullptr, nullptr, &data_, &links_);
  }
  void TearDown() override {
    troop_.Close(false);
    StrategyWindowTest::TearDown();
  }
  // A right drag from one cell to another.
  void Drag(std::int32_t from, std::int32_t to) {
    ASSERT_EQ(Press(troop_, Middle(troop_.cellRects[static_cast<std::size_t>(from)]), false),
              MouseResult::Capture);
    // While the button is held, the movement arrives as another press at the new place; the drop
    // itself comes with OnClick, which takes screen coordinates.
    Press(troop_, Middle(troop_.cellRects[static_cast<std::size_t>(to)]), false);
    const IntPoint at =
        ContentToScreen(troop_, Middle(troop_.cellRects[static_cast<std::size_t>(to)]));
    troop_.OnClick(at.x, at.y);
  }

  HeroMemberWnd troop_;
  UnitData* hero_ = nullptr;
};

TEST_F(HeroMemberWndTest, TheWidthFollowsTheTroopSize) {
  // For 12 and 16 units the width is member × (cell + 16) + 16: 12 × 56 + 16 = 688 and 16 × 46 +
  // 16 = 752. The same sum gives 464 for 8 units and 880 for 24, where 480 and 800 are expected
  // instead.
  struct Case {
    std::int32_t member, cell, width;
  } cases[] = {{8, 40, 480}, {24, 20, 800}, {12, 40, 688}, {16, 30, 752}};
  for (const Case& c : cases) {
    EXPECT_EQ(HeroMemberWnd::CellWidthFor(c.member), c.cell) << c.member;
    EXPECT_EQ(HeroMemberWnd::WidthFor(c.member), c.width) << c.member;
  }
  Build("  member = 24\n");
  troop_.Open(0, 0);
  EXPECT_EQ(troop_.capacity, 24);
  EXPECT_EQ(troop_.cellWidth, 20);
  EXPECT_EQ(troop_.contentRect.right - troop_.contentRect.left, 800);
  // Cell i from 24 + i × (width + 16), line buttons at its left.
  EXPECT_EQ(troop_.cellRects[2], (IntRect{96, 8, 116, 60}));
  // Cell 2 starts at 24 + 2 × 36 = 96; its two buttons fill the 16-pixel gap before it, front
  // above back.
  EXPECT_EQ(troop_.frontButtons[2], (IntRect{80, 14, 96, 34}));
  EXPECT_EQ(troop_.backButtons[2], (IntRect{80, 34, 96, 54}));
  EXPECT_EQ(troop_.cellUnits[0], hero_);
  EXPECT_EQ(troop_.cellUnits[3]->id, hero_->members[2]);
  EXPECT_EQ(troop_.cellUnits[4], nullptr);
}

TEST_F(HeroMemberWndTest, AFreeAgentsOwnCapacityUnlessZero) {
  // A capacity of 0 counts as not given, so the size falls back to the context's 8.
  Build("  member = 8\n", "  arbeit = on\n  arbeit_capacity = 0\n  money = 10000\n");
  hero_->roamingSpot = "somewhere";
  troop_.Refresh(false);
  EXPECT_EQ(troop_.capacity, 8);
}

TEST_F(HeroMemberWndTest, DropsMoveMembers) {
  Build("  member = 8\n");
  troop_.Open(0, 0);
  const std::vector<std::string> abc = hero_->members;
  // On an empty cell: to the end.
  Drag(1, 6);
  // Cell 1 is a. It goes behind c and not into cell 6, so the list keeps no gaps.
  EXPECT_EQ(hero_->members, (std::vector<std::string>{abc[1], abc[2], abc[0]}));
  // On another member: the two change places.
  Drag(1, 3);
  // The cells now read b, c, a; exchanging cells 1 and 3 gives a, c, b.
  EXPECT_EQ(hero_->members, (std::vector<std::string>{abc[0], abc[2], abc[1]}));
  // On the hero: nothing changes.
  Drag(2, 0);
  EXPECT_EQ(hero_->members, (std::vector<std::string>{abc[0], abc[2], abc[1]}));
  // The drag ends even when the drop was refused.
  EXPECT_EQ(troop_.dragSource, Unset);
  // The hero itself does not move.
  EXPECT_EQ(Press(troop_, Middle(troop_.cellRects[0]), false), MouseResult::Swallowed);
}

TEST_F(HeroMemberWndTest, StatusOnceAndTheLineButtons) {
  Build("  member = 8\n");
  troop_.Open(0, 0);
  EXPECT_EQ(links_.said, std::vector<std::string>{"close rosters"});
  links_.said.clear();
  Press(troop_, Middle(troop_.cellRects[1]));
  // The repeated press of a held button must not report the status twice; statusCell remembers the
  // cell already shown.
  Press(troop_, Middle(troop_.cellRects[1]));
  EXPECT_EQ(links_.said, std::vector<std::string>{"status " + hero_->members[0]});
  EXPECT_EQ(troop_.statusCell, 1);

  UnitData* b = data_.FindUnit(hero_->members[1]);
  // The line buttons act on the press and do not capture the mouse, so no release is needed.
  EXPECT_EQ(Press(troop_, Middle(troop_.frontButtons[2])), MouseResult::Swallowed);
  EXPECT_TRUE(b->frontLine);
  EXPECT_EQ(Press(troop_, Middle(troop_.backButtons[2])), MouseResult::Swallowed);
  EXPECT_FALSE(b->frontLine);
}

}  // namespace
