// The fixture battle drawn by the renderer with the default scenario's
// images: two troops with their rings, life bars and weapons walking toward
// each other on a small map of grass and road, in the flat and the quarter
// view. With RENDER_TEST_PNG_DIR set the frames are written out to be
// looked at.

#include <cstdlib>
#include <memory>

#include "BattleFixture.h"
#include "DrawnScreen.h"
#include "battle/field/objects/Block.h"
#include "battle/units/UnitGeometry.h"
#include "core/view/GameView.h"

namespace battletest {
namespace {

// The same size as the window rectangle the base SetUp sets, so the view and the back buffer
// agree.
constexpr std::int32_t kW = 800;
constexpr std::int32_t kH = 600;

class BattleScreenshotTest : public BattleTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // Needs the window the base SetUp has prepared, and must be ready before anything is drawn.
    screen_ = std::make_unique<DrawnScreen>(manager_, kW, kH);
    ASSERT_TRUE(screen_->Ready());
    Define(R"(
class guard {
  super = fighter
  image = soldier
  tkool = on
  weapon = w_sword, w_sword
}
class pikeman {
  super = fighter
  image = lancer
  tkool = on
  weapon = spire, spire
}
class bowman {
  super = fighter
  image = archer
  tkool = on
  weapon = bow, bow, 50
  skill = shoot
}
)");
    // The base gives each floor its one-letter key as its image. The keys stay, so maps are
    // written as before, but the chips now name real images; this has to happen before the test
    // loads its map.
    stage_.fieldChips["g"].image = "grass";
    stage_.fieldChips["r"].image = "road";
    stage_.quarterViewSetting = GetParam();
  }

  void TearDown() override {
    // Tasks and units are let go while the screen still exists, and the screen goes before the
    // base deletes the model. The base TearDown then releases the units of both sides a second
    // time, now with none left.
    manager_.task.ClearTasks();
    red_->ReleaseUnits();
    blue_->ReleaseUnits();
    screen_.reset();
    BattleTest::TearDown();
  }

  // Draws one frame and returns what the back buffer holds. Writing the PNG is a side effect that
  // does not change the pixels returned.
  std::vector<std::uint32_t> Render(const std::string& name) {
    manager_.window.view->Render();
    std::vector<std::uint32_t> pixels;
    EXPECT_TRUE(screen_->Device().ReadBackBuffer(pixels));
    if (const char* out = std::getenv("RENDER_TEST_PNG_DIR")) {
      screen_->Device().SaveScreenshot(std::string(out) + "/" + name + ".png");
    }
    return pixels;
  }

  // Pixels that look like an attacker's (red) or a defender's (blue) ring
  // or life bar.
  static std::pair<int, int> SideColours(const std::vector<std::uint32_t>& pixels) {
    int red = 0, blue = 0;
    for (std::uint32_t p : pixels) {
      // Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest eight; the top byte is
      // ignored. 0xFFC82828 splits into 200, 40, 40 and adds one to red. No pixel counts for both
      // sides, since one test wants red above 140 and the other below 90.
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      red += r > 140 && g < 100 && b < 90;
      blue += b > 120 && r < 90 && g < 110;
    }
    return {red, blue};
  }

  std::unique_ptr<DrawnScreen> screen_;
};

TEST_P(BattleScreenshotTest, TwoTroopsWalkTowardEachOther) {
  // A field of grass crossed by a road.
  std::vector<Cell> road;
  for (std::int32_t column = 0; column < 24; ++column) road.push_back({column, 9, "r"});
  LoadMap(24, 18, road);
  manager_.window.ResetForMode(GameView::kBattleFloor, &stage_);
  // ToStage turns map points into stage points for the view in use, so the same cells serve both
  // views. Columns 5 and 19 lie 14 * 32 = 448 map pixels apart.
  const IntPoint left = stage_.ToStage({5 * 32, 9 * 32});
  const IntPoint right = stage_.ToStage({19 * 32, 9 * 32});
  Troop* reds = MakeTroop(*red_, redPower_, {"guard", "pikeman", "guard", "bowman", "guard"});
  Troop* blues = MakeTroop(*blue_, bluePower_, {"guard", "guard", "pikeman", "bowman"});
  // The two angles differ by half a turn, so the troops are arranged in opposite directions.
  reds->ArrangeFormation(left.x, left.y, 3 * kHalfPi);
  blues->ArrangeFormation(right.x, right.y, kHalfPi);
  for (Person* side : {static_cast<Person*>(red_.get()), static_cast<Person*>(blue_.get())}) {
    side->mode = 3;
    // No frame has run before the first picture, so the life bars are brought up to date by hand.
    for (Unit* unit : side->units) unit->UpdateLifeBar(true);
  }
  const IntPoint centre = stage_.ToStage({12 * 32, 9 * 32});
  // The scroll is the view's top left corner, so half the screen is taken off to bring the middle
  // of the road to the centre.
  manager_.window.view->SetScroll(centre.x - kW / 2, centre.y - kH / 2);
  const std::string view = GetParam() ? "quarter" : "flat";

  const std::vector<std::uint32_t> first = Render("fixture_battle_" + view + "_0");
  const auto [red0, blue0] = SideColours(first);
  EXPECT_GT(red0, 200);
  EXPECT_GT(blue0, 200);

  // Measured between map points, so the same limit of 100 serves the flat and the quarter view.
  const double before =
      units::DistanceBetween(reds->members[0]->MapPoint(), blues->members[0]->MapPoint());
  RunFrames(120);
  // Swung after the 120 frames and with none run before the next picture, so the swings are caught
  // at their start.
  reds->members[0]->SwingWeapon(*data_.GetSkill("cut"));
  blues->members[3]->SwingWeapon(*data_.GetSkill("shoot"));
  const std::vector<std::uint32_t> later = Render("fixture_battle_" + view + "_120");
  const auto [red1, blue1] = SideColours(later);
  EXPECT_GT(red1, 200);
  EXPECT_GT(blue1, 200);
  EXPECT_NE(first, later);
  EXPECT_LT(units::DistanceBetween(reds->members[0]->MapPoint(), blues->members[0]->MapPoint()),
            before - 100);
}

INSTANTIATE_TEST_SUITE_P(Views, BattleScreenshotTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           // Names the two instances, so a failure ends in /Flat or /Quarter
                           // instead of a bare index.
                           return info.param ? std::string("Quarter") : std::string("Flat");
                         });

}  // namespace
}  // namespace battletest
