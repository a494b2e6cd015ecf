// The dungeon list: the floors reached so far, the floor's confirmation,
// and the lock a script's opening holds until the list closes.

#include <gtest/gtest.h>

#include "StrategyWindowTest.h"
#include "campaign/windows/DungeonWnd.h"
#include "core/loop/GameMngBase.h"
#include "core/loop/GameWindow.h"

namespace {

using windowtest::StrategyWindowTest;

class Manager : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

class DungeonWndTest : public StrategyWindowTest {
 protected:
  void SetUp() override {
    StrategyWindowTest::SetUp();
    Load(R"(
dungeon cave {
  name = 洞窟
  max = 3
}
dungeon deep {
  name = 深淵
  max = 500
  lv_adjust = 9
}
dungeon open {
  name = 無限
}
spot hill {
  name = 丘
  dungeon = cave
}
)");
    window_.owner = &manager_;
    list_.Setup();
    list_.Attach(&window_, nullptr, &data_, &links_);
  }
  void TearDown() override {
    list_.Close(false);
    manager_.task.ClearTasks();
    StrategyWindowTest::TearDown();
  }
  // The confirmation of the floor's button.
  std::string Floor(std::int32_t index);

  Manager manager_;
  GameWindow window_;
  DungeonWnd list_;
};

std::string DungeonWndTest::Floor(std::int32_t index) {
  // The button's caption is the floor's name; the confirmation carries it.
  links_.said.clear();
  Click(list_, Middle(list_.floorRects[static_cast<std::size_t>(index)]));
  return links_.said.empty() ? std::string() : links_.said.back();
}

TEST_F(DungeonWndTest, FloorsReachedSoFar) {
  struct Case {
    const char* dungeon;
    std::int32_t progress;  // -1: never set
    std::int32_t floors;
  } cases[] = {{"cave", -1, 1}, {"cave", 1, 2}, {"cave", 5, 3}, {"open", 4, 0}, {"deep", 300, 200}};
  for (const Case& c : cases) {
    if (c.progress >= 0) data_.SetVar(std::string("@dun_") + c.dungeon, c.progress, true);
    list_.Open(data_.GetOrCreateSpot("hill"), c.dungeon);
    EXPECT_EQ(list_.floorCount, c.floors) << c.dungeon << " " << c.progress;
    EXPECT_EQ(list_.floorRects.size(), static_cast<std::size_t>(c.floors));
  }
  // 200 floors take 3000 pixels of content; the surface grew to hold them.
  EXPECT_EQ(list_.ContentHeight(), 3000);
  // Reading the progress never creates it.
  EXPECT_FALSE(data_.HasVar("@dun_never"));
}

TEST_F(DungeonWndTest, AChosenFloorIsConfirmedOnTwoLines) {
  data_.SetVar("@dun_cave", 2, true);
  list_.Open(data_.GetOrCreateSpot("hill"), "cave");
  EXPECT_EQ(list_.floorRects[1], (IntRect{16, 48, 284, 72}));
  EXPECT_EQ(Floor(0), "ask dungeon B 1 階$を探索しますか？");
  EXPECT_EQ(list_.chosenFloor, 0);
  // The right button chooses too.
  links_.said.clear();
  Click(list_, Middle(list_.floorRects[2]), false);
  ASSERT_EQ(links_.said.size(), 1u);
  EXPECT_EQ(links_.said[0], "ask dungeon B 3 階$を探索しますか？");
  EXPECT_EQ(list_.chosenFloor, 2);

  list_.Open(nullptr, "deep");
  EXPECT_EQ(Floor(0), "ask dungeon B 10 階$を探索しますか？");

  // Released off the pressed floor: nothing.
  links_.said.clear();
  ASSERT_EQ(Press(list_, Middle(list_.floorRects[0])), MouseResult::Capture);
  const IntPoint away = ContentToScreen(list_, {150, 300});
  list_.OnClick(away.x, away.y);
  EXPECT_TRUE(links_.said.empty());
  EXPECT_EQ(list_.pressedFloor, Unset);
}

TEST_F(DungeonWndTest, AScriptOpeningHoldsTheLockUntilTheListCloses) {
  list_.Open(nullptr, "cave");
  EXPECT_TRUE(list_.holdsLock);
  EXPECT_TRUE(manager_.task.IsLocked(DungeonWnd::kLock));
  // While it holds the lock it takes the mouse and acts.
  EXPECT_TRUE(list_.IsModal());
  EXPECT_TRUE(list_.ActsWhileLocked());

  // Opening it for a territory lets the script's lock go first.
  list_.Open(data_.GetOrCreateSpot("hill"), "cave");
  EXPECT_FALSE(list_.holdsLock);
  EXPECT_FALSE(list_.IsModal());
  EXPECT_EQ(manager_.task.QueuedReleases().count(DungeonWnd::kLock), 1u);

  // Closing (any way) lets it go for the next frame.
  list_.Open(nullptr, "cave");
  list_.Close(true);
  EXPECT_FALSE(list_.holdsLock);
  EXPECT_EQ(manager_.task.QueuedReleases().count(DungeonWnd::kLock), 1u);
}

}  // namespace
