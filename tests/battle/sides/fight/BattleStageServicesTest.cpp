// A skill fired for show by the event runtime ("doskill"): launched for
// real by an invisible shooter, as one shot or as a volley.

#include "BattleFixture.h"
#include "battle/combat/CombatPools.h"
#include "battle/combat/Missile.h"
#include "battle/sides/fight/BattleStageServices.h"
#include "core/Directions.h"
#include "world/skill/SkillData.h"

namespace battletest {
namespace {

class BattleStageServicesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(40, 30);
    Define(R"(
skill flare {
  func = missile
  str = fix*5
  range = 300
  speed = 500
  w = 16
  h = 16
}
skill flares {
  func = missile
  str = fix*5
  range = 300
  speed = 500
  rush = 3
  w = 16
  h = 16
}
)");
  }
  void TearDown() override {
    BattleTest::TearDown();
    ClearCombatPools();
  }

  static std::size_t Flying() {
    std::size_t n = 0;
    CombatPool<Missile>().ForEach([&n](Missile& m) { n += m.inUse != 0 ? 1 : 0; });
    return n;
  }
};

TEST_F(BattleStageServicesTest, AFiredSkillLeavesThePointAlongTheAngle) {
  BattleStageServices services(manager_);
  services.FireSkill("flare", 400, 300, kHalfPi);
  ASSERT_EQ(Flying(), 1u);
  ASSERT_NE(services.Shooter(), nullptr);
  Missile* shot = nullptr;
  CombatPool<Missile>().ForEach([&shot](Missile& m) {
    if (m.inUse != 0) shot = &m;
  });
  EXPECT_EQ(shot->skill, data_.GetSkill("flare"));
  EXPECT_NEAR(shot->direction, kHalfPi, 1e-9);
  const IntPoint centre = shot->Centre();
  EXPECT_NEAR(centre.x, 400, 8);
  EXPECT_NEAR(centre.y, 300, 8);
  // The shooter never stands on the field.
  EXPECT_TRUE(services.Shooter()->dead);
}

TEST_F(BattleStageServicesTest, AVolleyFiresEveryShotAndNoNameNothing) {
  BattleStageServices services(manager_);
  services.FireSkill("", 400, 300, 0);
  EXPECT_EQ(Flying(), 0u);
  services.FireSkill("flares", 400, 300, 0);
  // One shot every 5 frames, the first on the volley's first frame (it
  // joins the task list at the end of the frame it was started in).
  RunFrames(2);
  EXPECT_EQ(Flying(), 1u);
  RunFrames(5);
  EXPECT_EQ(Flying(), 2u);
  RunFrames(5);
  EXPECT_EQ(Flying(), 3u);
}

}  // namespace
}  // namespace battletest
