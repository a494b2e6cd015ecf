// A skill's cut-in at its costliest: a picture larger than the screen with
// 25 after-images flying in at once and a flash, drawn through the view as
// the game draws it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "battle/ui/screen/BattleScreenRules.h"
#include "battle/ui/screen/Cutin.h"
#include "battle/units/Unit.h"
#include "platform/gfx/Drawing.h"
#include "support/ImageFiles.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

class FiringUnit : public Unit {};

class CutinAllowanceTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ReadContext("", "unit hero {\n name = H\n picture = big\n}\n");
    testsupport::WriteImage(temp_.Path() / "scen" / "picture" / "big.png",
                            testsupport::ImageKind::Png, 2 * kW, 2 * kH,
                            std::vector<std::uint32_t>(4 * kW * kH, 0xFFC08080u));
    record_.gameData = data_.get();
    record_.id = record_.definition = "hero";
    unit_.data = &record_;
    // A unit drawn as large as the screen, standing in its middle: its
    // after-images start from twice its size.
    unit_.rect = {0, 0, kW, kH};
    skill_.name = "strike";
    skill_.cutin = {{"phantom", kMaxAfterImages}, {"wake_time", 200}, {"flash", 900}};
  }
  void TearDown() override {
    Cutin::ForgetAll();
    UiTest::TearDown();
  }

  UnitData record_;
  FiringUnit unit_;
  SkillData skill_;
};

// Every after-image in flight covers the screen, scaled, and the picture
// too: 26 screens and more before the allowance.
TEST_F(CutinAllowanceTest, ItsPictureAfterImagesAndFlashCopyAtMostTheCutinAllowance) {
  Cutin* cutin = Cutin::CreateSkillCutin(&manager_.window, &manager_.task, *data_, unit_, skill_);
  ASSERT_NE(cutin, nullptr);
  Step(5 * kMaxAfterImages + 10);
  ASSERT_EQ(cutin->activeFantoms, kMaxAfterImages);
  const std::vector<std::uint32_t> frame = Render();
  const std::int64_t screen = std::int64_t{kW} * kH;
  const platform::CopyTally& tally = platform::CopiesSinceClear(*device_);
  EXPECT_GT(tally.pixels, 0);
  EXPECT_LE(tally.pixels, GameView::kMostCutinScreens * screen);
  EXPECT_NE(frame[static_cast<std::size_t>(kH / 2) * kW + kW / 2], 0xFF000000u);
}

}  // namespace
