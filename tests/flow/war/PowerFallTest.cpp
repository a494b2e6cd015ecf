// The fall of a power and the fates of units: the notices, the territories
// that become neutral, who dies, who goes free and who is deleted, the
// player's hero, the records kept until nothing points to them, and the
// new power a lone hero raises on the spot its army took.

#include <gtest/gtest.h>

#include "WarFixture.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace wartest {
namespace {

using Texts = std::vector<std::string>;

class PowerFallTest : public WarTest {
 protected:
  void SetUp() override {
    WarTest::SetUp();
    Build(R"(
unit rover {
  name = 旅人
  class = soldier
  talent = on
  member = soldier
}
unit sellsword {
  name = 剣客
  class = soldier
  talent = on
  arbeit = fix
}
)");
  }
};

TEST_F(PowerFallTest, AFallenPowersTerritoriesBecomeNeutralAndItsPeopleGoFree) {
  PowerData& blue = Power("blue");
  UnitData* soldier = data.FindUnit("soldier+0");
  ASSERT_NE(soldier, nullptr);
  flow.DestroyPower(blue);
  EXPECT_TRUE(Told("青国のマスターが失われた為\n全ての領地は消滅します"));
  EXPECT_TRUE(Told("青国が滅亡しました"));
  EXPECT_TRUE(Told("青王は野に下りました"));
  EXPECT_TRUE(Told("青一（兵士）は放浪しました"));
  // The record stays among the powers, only no longer alive.
  EXPECT_EQ(data.FindPower("blue"), &blue);
  EXPECT_FALSE(blue.alive);
  EXPECT_TRUE(blue.territories.empty());
  EXPECT_TRUE(Spot("c").IsNeutral());
  EXPECT_TRUE(Spot("c").members.empty());
  // The named roam where they stood; the generic soldier is gone.
  EXPECT_EQ(Unit("bluelord").roamingSpot, "c");
  EXPECT_EQ(Unit("blue2").roamingSpot, "g");
  EXPECT_FALSE(Unit("bluelord").master);
  EXPECT_EQ(data.FindUnit("soldier+0"), nullptr);
  // Deleted units wait among the retired records until the scene ends.
  EXPECT_EQ(soldier->id, "soldier+0");
  flow.Reset();
  EXPECT_EQ(data.FindPower("blue"), &blue);
}

TEST_F(PowerFallTest, ThePlayersFallenPowerLeavesThePlayerWithoutOne) {
  data.SetPlayerPower(&Power("blue"));
  flow.DestroyPower(Power("blue"));
  EXPECT_EQ(data.playerPower, nullptr);
  EXPECT_FALSE(Power("blue").player);
}

TEST_F(PowerFallTest, TheFatesOfUnitsThatFell) {
  const struct {
    const char* unit;
    const char* told;
    bool deleted;
  } cases[] = {
      {"red1", "赤一（兵士）が死亡しました", true},
      {"redlord", "赤王が死亡しました", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    UnitData& unit = Unit(c.unit);
    unit.dead = true;
    std::vector<UnitData*> deletions;
    flow.ResolveUnitFates(unit, &Power("red"), true, &Spot("a"), &deletions);
    EXPECT_TRUE(Told(c.told));
    EXPECT_EQ(deletions, std::vector<UnitData*>{&unit});
  }
  // Without a list the deletion is at once; a generic unit is told nothing.
  const std::size_t told = dialogs.texts.size();
  flow.ResolveUnitFates(*data.FindUnit("soldier+0"), &Power("blue"), true, &Spot("c"), nullptr);
  EXPECT_EQ(data.FindUnit("soldier+0"), nullptr);
  EXPECT_EQ(dialogs.texts.size(), told);
}

TEST_F(PowerFallTest, WhenThePlayersHeroDiesTheGameGoesOnWithoutHim) {
  UnitData& hero = Unit("red1");
  data.SetHero(&hero);
  hero.dead = true;
  flow.ResolveUnitFates(hero, &Power("red"), true, &Spot("a"), nullptr);
  EXPECT_EQ(data.hero, nullptr);
  EXPECT_EQ(data.playerPower, data.neutralPower.get());
  EXPECT_TRUE(Told("赤一（兵士）が死亡しました"));
}

TEST_F(PowerFallTest, ATextArbeitKeepsTheMercenaryKind) {
  UnitData& sword = *data.CreateUnit("sellsword", &Power("blue"), false);
  sword.arbeit = 2;
  flow.ResolveUnitFates(sword, &Power("blue"), true, &Spot("c"), nullptr);
  EXPECT_EQ(sword.arbeit, 2);
  EXPECT_EQ(sword.roamingSpot, "c");
}

TEST_F(PowerFallTest, ALoneHerosArmyRaisesANewPowerOnTheSpotItTook) {
  UnitData& rover = *data.CreateUnit("rover", nullptr, true);
  data.MakeRoamer(rover, Spot("e"));
  rover.money = 120;
  Attack("f", {{"e", {"rover"}}});
  ArriveAll();
  PowerData* raised = data.FindPower("rover@np");
  ASSERT_NE(raised, nullptr);
  EXPECT_EQ(raised->master, "rover");
  EXPECT_EQ(raised->money, 120);
  EXPECT_EQ(raised->territories, std::set<std::string>{"f"});
  EXPECT_TRUE(rover.master && rover.troopLeader);
  EXPECT_TRUE(rover.roamingSpot.empty());
  EXPECT_EQ(rover.money, 0);
  EXPECT_TRUE(Told("旅人が\n森に新勢力を興しました"));
  EXPECT_EQ(Spot("f").GetPower(), raised);
}

}  // namespace
}  // namespace wartest
