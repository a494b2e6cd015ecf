// The turn counter: its two lines and its place at the top right.

#include "MapFixture.h"
#include "campaign/map/TurnWnd.h"
#include "core/loop/Options.h"
#include "platform/sys/TextCodec.h"
#include "ui/font/UiFonts.h"
#include "world/unit/UnitData.h"

namespace {

using maptest::MapTest;

class TurnWndTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    // The fonts are created before the window is set up and deleted only after it is closed.
    CreateUiFonts();
    Load(R"(
scenario s {
}
class soldier {
}
unit hero {
  name = 勇者
  class = soldier
  talent = on
}
)");
    window_.Setup(&data_);
  }
  void TearDown() override {
    window_.Close(false);
    DeleteUiFonts();
    MapTest::TearDown();
  }
  TurnWnd window_;
};

TEST_F(TurnWndTest, FirstTurnReadsTurnOneAtTheTopRight) {
  // The stored turn counts from 0 and the line from 1. No hero has been named yet, so the second
  // line stays empty.
  turn_.turn = 0;
  window_.Show(data_);
  EXPECT_EQ(window_.turnLine, "turn 1");
  EXPECT_TRUE(window_.heroLine.empty());
  EXPECT_TRUE(window_.IsOpen());
  EXPECT_EQ(window_.rect.right, ScreenWidth);
  EXPECT_EQ(window_.rect.top, 0);
  EXPECT_EQ(window_.rect.right - window_.rect.left, TurnWnd::kWidth);
}

TEST_F(TurnWndTest, HeroLineAndRedrawWithoutASecondOpen) {
  UnitData* hero = data_.CreateUnit("hero", nullptr, false);
  ASSERT_NE(hero, nullptr);
  // GetHero finds the hero through this variable, which holds the unit's id. Creating the unit
  // alone does not name it.
  data_.SetVarString("@hero", hero->id, true);
  ASSERT_NE(data_.GetHero(), nullptr);
  turn_.turn = 4;
  window_.Show(data_);
  EXPECT_EQ(window_.turnLine, "turn 5");
  // The line is held in code page 932, so it is converted before it is compared with the UTF-8
  // literal.
  EXPECT_EQ(platform::Cp932ToUtf8(window_.heroLine), "勇者を静観");
  turn_.turn = 5;
  // Show on an open window refreshes its text and leaves it open.
  window_.Show(data_);
  EXPECT_EQ(window_.turnLine, "turn 6");
  EXPECT_TRUE(window_.IsOpen());
}

}  // namespace
