// The fixture battle fought to its end with the real combat: a swordsman
// against a defenceless enemy, seeded, twice.

#include <vector>

#include "CombatFixture.h"
#include "core/Random.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

class FixtureBattleTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    Define(R"(
skill slash30 {
  func = sword
  str = fix*30
  range = 30
}
)");
  }

  struct Outcome {
    std::vector<std::int32_t> losses;  // every hit point change of the victim
    std::int32_t frames = 0;           // until the blue side was beaten
    std::int32_t merits = 0;
    std::uint32_t exp = 0;
    IntPoint winnerAt;
    bool operator==(const Outcome&) const = default;
  };

  Outcome Fight(std::uint32_t seed) {
    red_->ReleaseUnits();
    blue_->ReleaseUnits();
    manager_.task.ClearTasks();
    LoadMap(60, 40);
    SeedRand(seed);
    Unit& swordsman = *Fighter(*red_, 300, 300, {"slash30"});
    Unit& victim = *Fighter(*blue_, 420, 300);
    victim.hp = victim.maxHp = 120;
    victim.noEscape = true;
    victim.hprec = 0;
    red_->mode = blue_->mode = 3;
    Outcome outcome;
    const std::int32_t merits = swordsman.leaderData->merits;
    const std::uint32_t exp = swordsman.data->exp;
    std::int32_t hp = victim.hp;
    for (; outcome.frames < 3000 && !blue_->IsDefeated(); ++outcome.frames) {
      RunFrames(1);
      if (victim.hp != hp) outcome.losses.push_back(hp - victim.hp);
      hp = victim.hp;
    }
    outcome.merits = swordsman.leaderData->merits - merits;
    outcome.exp = swordsman.data->exp - exp;
    outcome.winnerAt = swordsman.MapPoint();
    EXPECT_TRUE(victim.dead);
    return outcome;
  }
};

TEST_F(FixtureBattleTest, FourSlashesOfThirtyEndItAndASeedRepeatsIt) {
  const Outcome first = Fight(11);
  ASSERT_TRUE(blue_->IsDefeated());
  EXPECT_FALSE(red_->IsDefeated());
  // Every slash takes 30; the fourth kills.
  EXPECT_EQ(first.losses, (std::vector<std::int32_t>{30, 30, 30, 30}));
  EXPECT_GT(first.merits, 0);
  EXPECT_GE(first.exp, 40u);  // at least 10 a hit
  const Outcome second = Fight(11);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace battletest
