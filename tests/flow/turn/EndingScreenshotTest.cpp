// The victory as the player sees it: the ending of a player who leads a
// power puts the "Congratulation" title card over the screen. The frame is
// checked for the card's letters; with RENDER_TEST_PNG_DIR set it is
// written out to be looked at.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/view/GameView.h"
#include "flow/GameEvent.h"
#include "flow/turn/GameCtrl.h"
#include "script/GameData.h"
#include "ui/sheet/SheetSkins.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace {

using uitest::UiTest;

class EndingScreenshotTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ReadContext("", R"(
class soldier {
}
unit queen {
  class = soldier
  talent = on
}
spot castle {
  member = queen
}
power kingdom {
  master = queen
  member = castle
}
)");
    data_->SetScenarioName("s");
    data_->InitRecordTables();
    data_->GetOrCreateSpot("castle");
    data_->SetPlayerPower(data_->GetOrCreatePower("kingdom"));
    data_->SetHero(data_->FindUnit("queen"));
    flow_.root = &manager_;
    flow_.data = data_.get();
    ctrl_.Reset(&flow_);
    backdrop_ =
        std::make_unique<DungeonSheetSkin>(0x305070, 255, 255, &manager_.window, 1, 0x102030, 100);
    manager_.window.view->AddFrontView(backdrop_.get());
  }
  void TearDown() override {
    manager_.window.view->RemoveFrontView(backdrop_.get());
    UiTest::TearDown();
  }
  static int WhitePixels(const std::vector<std::uint32_t>& frame, std::int32_t top,
                         std::int32_t bottom) {
    int count = 0;
    for (std::int32_t y = top; y < bottom; ++y)
      for (std::int32_t x = 0; x < kW; ++x) {
        const std::uint32_t p = frame[static_cast<std::size_t>(y) * kW + x];
        count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
      }
    return count;
  }

  GameEvent flow_;
  GameCtrl ctrl_;
  std::unique_ptr<DungeonSheetSkin> backdrop_;
};

TEST_F(EndingScreenshotTest, AVictoryShowsTheTitleCard) {
  ctrl_.ShowEnding();
  EXPECT_TRUE(ctrl_.IsGameClear());
  EXPECT_TRUE(manager_.task.IsLocked("sheet"));
  // The card fades in over 50 frames, then leaves with its chain.
  Step(46);
  const auto frame = Render();
  SaveShot("ending_victory");
  // The band is centred at 0.4 of the screen's height (240): white letters
  // there, nothing white elsewhere.
  EXPECT_GT(WhitePixels(frame, 200, 280), 300);
  EXPECT_EQ(WhitePixels(frame, 0, 200), 0);
  EXPECT_EQ(WhitePixels(frame, 280, kH), 0);
  Step(10);
  EXPECT_EQ(manager_.task.QueuedReleases().count("sheet"), 1u);
}

}  // namespace
