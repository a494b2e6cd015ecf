// The scenario list windows: their rows in order, split into two groups, and
// a click that starts the scenario.

#include <gtest/gtest.h>

#include <algorithm>

#include "WorldTestSupport.h"
#include "campaign/select/ScenarioSelectWnd.h"
#include "campaign/select/ScenarioTextWnd.h"
#include "core/loop/Options.h"

namespace {

// Drives the scenario list windows over a small loaded script and records which scenario a click
// starts. Build loads three scenarios, sets up the prologue window and both lists, and attaches
// the lists to the same data and hooks. OpenList then fills the rows, so rows and rectangles are
// read only after it. A start request comes back through StartScenario, where the tests read it
// from the vector.
class Started : public ScenarioListHooks {
 public:
  void StartScenario(const std::string& scenario) override { started.push_back(scenario); }
  std::vector<std::string> started;
};

class ScenarioListTest : public worldtest::WorldTest {
 protected:
  // The context text goes in front of the scenarios, so a test can switch the split on before the
  // lists open. An empty string leaves one list for all scenarios.
  void Build(const std::string& context) {
    Load(context + R"(
scenario late {
  name = Late
  sortkey = 9
}
scenario early {
  name = Early
  sortkey = -3
}
scenario plain {
  name = Plain
}
)");
    prologue.Setup();
    for (ScenarioSelectWnd& list : lists) {
      list.Setup();
      list.AttachTo(data_, prologue, hooks, nullptr, nullptr);
    }
  }
  std::vector<std::string> Rows(const ScenarioSelectWnd& list) {
    // Only the first rowCount entries belong to the open list, so the copy stops there.
    return {list.rowScenarios.begin(), list.rowScenarios.begin() + list.rowCount};
  }

  Started hooks;
  ScenarioTextWnd prologue;
  std::array<ScenarioSelectWnd, 2> lists;
};

TEST_F(ScenarioListTest, OneListOffersEveryScenarioInOrder) {
  Build("");
  lists[0].OpenList(false, nullptr);
  // The keys are -3 for "early", 0 for "plain", which has none, and 9 for "late"; the script
  // defines them in another order.
  EXPECT_EQ(Rows(lists[0]), (std::vector<std::string>{"early", "plain", "late"}));
  EXPECT_EQ(lists[0].ContentVisibleHeight(), 560);
}

TEST_F(ScenarioListTest, TwoListsSplitByTheSortKeysSign) {
  Build("context {\n  scenario_select2 = 25, Later\n}\n");
  lists[0].OpenList(false, nullptr);
  // The second list takes the first as an argument because its position depends on where that one
  // ends; open the first one before it.
  lists[1].OpenList(true, &lists[0]);
  EXPECT_EQ(Rows(lists[0]), (std::vector<std::string>{"early"}));
  EXPECT_EQ(Rows(lists[1]), (std::vector<std::string>{"plain", "late"}));
  // The second list gets 25 percent of 488 pixels, 122, and the first the remaining 366.
  EXPECT_EQ(lists[0].ContentVisibleHeight(), 366);
  EXPECT_EQ(lists[1].ContentVisibleHeight(), 122);
  // Below the first list, as far as the screen holds the second one.
  const std::int32_t height = lists[1].rect.bottom - lists[1].rect.top;
  EXPECT_EQ(lists[1].rect.top, std::min(lists[0].GetHomeRect().bottom, ScreenHeight - height));
  // The second list ends exactly at the screen's bottom, so the ScreenHeight term of the minimum
  // is the one that holds here.
  EXPECT_EQ(lists[1].rect.bottom, ScreenHeight);
}

TEST_F(ScenarioListTest, AClickReleasedOnThePressedRowStartsItsScenario) {
  Build("");
  lists[0].OpenList(false, nullptr);
  // Row rectangles are relative to the content area, which is relative to the window, so both
  // origins are added to get screen coordinates. The 4 pixels move the point off the row's edge to
  // its inside.
  const auto screen = [&](const IntRect& row, std::int32_t dy) {
    return IntPoint{lists[0].rect.left + lists[0].contentRect.left + row.left + 4,
                    lists[0].rect.top + lists[0].contentRect.top + row.top + 4 + dy};
  };
  // Released on another row: nothing starts.
  const IntPoint first = screen(lists[0].rowRects[1], 0);
  const IntPoint other = screen(lists[0].rowRects[2], 0);
  lists[0].OnPress(true, first.x, first.y);
  lists[0].OnClick(other.x, other.y);
  EXPECT_TRUE(hooks.started.empty());
  // The second attempt needs a press of its own, since a click counts only against the row pressed
  // before it.
  lists[0].OnPress(true, first.x, first.y);
  lists[0].OnClick(first.x, first.y);
  EXPECT_EQ(hooks.started, (std::vector<std::string>{"plain"}));
}

}  // namespace
