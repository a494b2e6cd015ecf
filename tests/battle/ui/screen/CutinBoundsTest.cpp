// A skill's cut-in at its costliest: a picture larger than the screen with
// 25 after-images flying in at once and a flash, drawn through the view as
// the game draws it; and sizes past any screen asked for by a definition.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "battle/ui/screen/BattleScreenRules.h"
#include "battle/ui/screen/Cutin.h"
#include "battle/ui/screen/CutinMaking.h"
#include "battle/units/Unit.h"
#include "platform/gfx/Drawing.h"
#include "support/ImageFiles.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

class FiringUnit : public Unit {};

class CutinBoundsTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ReadContext("", "unit hero {\n name = H\n picture = big\n}\n");
    // As large as the screen: the cut-ins the tests make, held together,
    // stay within the texture budget.
    testsupport::WriteImage(temp_.Path() / "scen" / "picture" / "big.png",
                            testsupport::ImageKind::Png, kW, kH,
                            std::vector<std::uint32_t>(std::size_t{kW} * kH, 0xFFC08080u));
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

// Every after-image in flight covers the screen, scaled and tinted, and the
// picture too: a hundred screens of weight and more before the allowance.
TEST_F(CutinBoundsTest, ItsPictureAfterImagesAndFlashDrawWithinTheFrameAllowance) {
  Cutin* cutin = Cutin::CreateSkillCutin(&manager_.window, &manager_.task, *data_, unit_, skill_);
  ASSERT_NE(cutin, nullptr);
  Step(5 * kMaxAfterImages + 10);
  ASSERT_EQ(cutin->activeFantoms, kMaxAfterImages);
  const std::vector<std::uint32_t> frame = Render();
  const std::int64_t screen = std::int64_t{kW} * kH;
  const platform::CopyTally& tally = platform::CopiesSinceClear(*device_);
  EXPECT_GT(tally.pixels, 0);
  EXPECT_LE(tally.weight, GameView::kMostFrameScreens * screen);
  EXPECT_LE(tally.pixels, GameView::kMostFrameScreens * screen);
  EXPECT_NE(frame[static_cast<std::size_t>(kH / 2) * kW + kW / 2], 0xFF000000u);
}

// A definition's zoom and growth far past any screen, a script's place at
// the end of the int range: every rectangle stays within a few times the
// renderer's reach (16,777,216 pixels), none turned over; its sums fit.
TEST_F(CutinBoundsTest, SizesAndPlacesPastAnyScreenAreHeldWithinTheRenderersReach) {
  constexpr std::int32_t kReach = 1 << 26;
  const auto held = [&](const IntRect& r) {
    return r.left >= -kReach && r.right <= kReach && r.top >= -kReach && r.bottom <= kReach &&
           r.left <= r.right && r.top <= r.bottom;
  };
  const std::vector<std::map<std::string, std::int32_t>> lists = {
      {{"zoom", 2'000'000'000}, {"shift", 2'000'000'000}},
      {{"inflate", 100'000}, {"trans", 1}},
      {{"type", 2}, {"inflate", 100'000}, {"slide", 1}},
      {{"inflate", -300}, {"trans", 1}},
      {{"y", 2'000'000'000}, {"zoom", 70'000}}};
  for (const auto& list : lists) {
    skill_.cutin = list;
    Cutin* cutin = Cutin::CreateSkillCutin(&manager_.window, &manager_.task, *data_, unit_, skill_);
    ASSERT_NE(cutin, nullptr);
    EXPECT_TRUE(held(cutin->startRect)) << list.begin()->first;
    EXPECT_TRUE(held(cutin->endRect)) << list.begin()->first;
    Step(40);
    EXPECT_TRUE(held(cutin->rect)) << list.begin()->first;
    Render();
  }
  for (const std::int32_t kind : {3, 4}) {
    Cutin* cutin = Cutin::CreatePictureCutin(&manager_.window, &manager_.task, *data_, "big",
                                             2'000'000'000, kind, 2'147'483'647, -2'147'483'647);
    ASSERT_NE(cutin, nullptr);
    EXPECT_TRUE(held(cutin->startRect)) << kind;
    EXPECT_TRUE(held(cutin->endRect)) << kind;
  }
}

// Pictures at a quarter of the largest size, cut in by one frame's
// skills: four take what the allowance of making cut-ins saves, the fifth
// shows none; sixteen frames later there is room for one more. Decoding and
// making textures of them at every use is what the allowance bounds.
TEST_F(CutinBoundsTest, CutinsMakeAtMostTheirAllowanceOfPicturePixels) {
  constexpr std::int32_t kSide = 2048;
  static_assert(std::int64_t{kSide} * kSide * 4 == cutins::kMostCutinPixelsSaved);
  static_assert(std::int64_t{kSide} * kSide == 16 * cutins::kCutinPixelsPerFrame);
  testsupport::WriteImage(temp_.Path() / "scen" / "picture" / "quarter.png",
                          testsupport::ImageKind::Png, kSide, kSide,
                          std::vector<std::uint32_t>(std::size_t{kSide} * kSide, 0xFF4080C0u));
  manager_.task.SetFrameCounterForTest(100);
  // Each cut-in's texture let go once it is made, as a cut-in that has
  // ended lets go of it: what the allowance bounds is the making, and the
  // texture budget does not hold four such textures beside the others.
  auto cutIn = [&] {
    Cutin* cutin =
        Cutin::CreatePictureCutin(&manager_.window, &manager_.task, *data_, "quarter", 0, 3, 0, 0);
    if (cutin == nullptr) return false;
    cutin->ReleaseImage();
    return true;
  };
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(cutIn()) << i;
  EXPECT_FALSE(cutIn());
  manager_.task.SetFrameCounterForTest(115);
  EXPECT_FALSE(cutIn());
  manager_.task.SetFrameCounterForTest(116);
  EXPECT_TRUE(cutIn());
  EXPECT_FALSE(cutIn());
}

}  // namespace
