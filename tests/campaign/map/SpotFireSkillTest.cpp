// A territory's battle effect fires the scenario's skill for its form
// ("spot_fire1" for an attack, "spot_fire2" for a defence) at its centre
// in its first frame, and then only counts to its end without drawing; a
// form without a skill plays the built-in chips.

#include <string>
#include <vector>

#include "MapFixture.h"
#include "campaign/map/MapContext.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
}
context {
  spot_fire1 = burst
}
spot plain {
  x = 100
  y = 120
}
)";

struct Shot {
  std::string skill;
  std::int32_t x;
  std::int32_t y;
  bool operator==(const Shot&) const = default;
};

class SpotFireSkillTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    Load(kScript);
    MapContext& context = TheMapContext();
    context.data = &data_;
    context.fireSpotSkill = [this](const std::string& skill, std::int32_t x, std::int32_t y) {
      shots_.push_back({skill, x, y});
    };
  }
  void TearDown() override {
    ResetMapContext();
    MapTest::TearDown();
  }

  std::vector<Shot> shots_;
};

TEST_F(SpotFireSkillTest, TheAttackFiresItsSkillOnceAndStillEndsAtFrame16) {
  Spot* icon = Icon("plain");
  icon->Show(false);
  icon->SetBattle(true);
  icon->fire.Act();
  EXPECT_EQ(shots_, (std::vector<Shot>{{"burst", 100, 120}}));
  EXPECT_TRUE(icon->fire.skillFired);
  for (int frame = 1; frame < 16; ++frame) icon->fire.Act();
  EXPECT_EQ(shots_.size(), 1u);
  EXPECT_FALSE(icon->fire.playing);
  EXPECT_FALSE(icon->fire.skillFired);
}

TEST_F(SpotFireSkillTest, ADefenceWithoutASkillPlaysTheChips) {
  Spot* icon = Icon("plain");
  icon->Show(false);
  icon->SetBattle(false);
  icon->fire.Act();
  EXPECT_TRUE(shots_.empty());
  EXPECT_FALSE(icon->fire.skillFired);
  EXPECT_TRUE(icon->fire.playing);
}

}  // namespace
