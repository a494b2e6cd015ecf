// Support in a war being set up: who comes to the defender's aid or joins
// the attack, what a refusal costs, and the trust the player loses for a
// broken or stingy promise.

#include "core/Random.h"
#include "core/Sjis.h"
#include "flow/com/ComFixture.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using comtest::ComTest;
using comtest::ListArmies;

enum { kAgreed = 0, kToReport = 1, kForAlliance = 2, kPenalised = 3 };

// A unit of class "hundred" is worth 100.
constexpr std::string_view kUnits = R"(
class hundred {
  value = 91
}
)";

// green attacks blue's c from d; red's b lies beside c.
class WarSupportTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    BuildWorld({}, kUnits);
    PhaseOf("green", 2);
    data.support_range = 1;
    data.myhelp_range = 1;
    data.war_capacity = 12;
    red = Power("red");
    blue = Power("blue");
    green = Power("green");
  }
  // n troops of one hundred-unit each at the spot.
  std::vector<UnitData*> Troops(const char* spot, int n) {
    std::vector<UnitData*> leaders;
    for (int i = 0; i < n; ++i) leaders.push_back(AddTroop("hundred", spot));
    return leaders;
  }
  // green's army from d.
  void Attack(int troops) {
    armies.armies.push_back({Spot("d"), Troops("d", troops), false, nullptr, false});
  }
  // A free agent roaming in red's b under a contract with the employer.
  UnitData* Mercenary(PowerData* employer) {
    UnitData* mercenary = data.CreateUnit("hundred", nullptr, false);
    data.MakeRoamer(*mercenary, *Spot("b"));
    mercenary->arbeit = 3;
    data.AddMercenaryContract(employer, mercenary->id, 3);
    return mercenary;
  }
  std::size_t SentBy(const PowerData* power) const {
    std::size_t n = 0;
    for (const WarArmy& army : armies.armies) {
      if (army.reinforcement && army.sender == power) n += army.leaders.size();
    }
    return n;
  }

  ListArmies armies;
  PowerData* red = nullptr;
  PowerData* blue = nullptr;
  PowerData* green = nullptr;
};

// An ally of the attacker never helps the defender; the defending player
// hears of it as a refusal for the alliance.
TEST_F(WarSupportTest, AnAllyOfTheAttackerRefusesTheDefender) {
  data.SetLeague(red, green, 10);
  data.SetLeague(red, blue, 10);
  Attack(1);
  for (PowerData* player : {static_cast<PowerData*>(nullptr), blue}) {
    data.playerPower = player;
    ctrl.supportSets = {};
    EXPECT_FALSE(decisions.AcceptSupportRequest(blue, *red, green, *Spot("c"), *Spot("b"), armies));
    EXPECT_EQ(ctrl.supportSets[kForAlliance].count(red), player != nullptr ? 1u : 0u);
    EXPECT_EQ(ctrl.supportSets[kToReport].count(red), player != nullptr ? 1u : 0u);
  }
  // Allied with both, red sends nobody to either side.
  data.playerPower = nullptr;
  Troops("b", 2);
  EXPECT_FALSE(decisions.GatherAllySupport(ctrl, *Spot("c"), armies, blue, green, false));
  EXPECT_EQ(SentBy(red), 0u);
}

// A computer defender much stronger than the attackers asks nobody: no
// roll, no friendship lost.
TEST_F(WarSupportTest, AConfidentDefenderAsksNobody) {
  Troops("c", 10);
  Attack(0);
  data.SetFriendship(blue, red, 50);
  EXPECT_FALSE(decisions.AcceptSupportRequest(blue, *red, green, *Spot("c"), *Spot("b"), armies));
  EXPECT_EQ(data.GetFriendship(blue, red), 50);
  EXPECT_TRUE(ctrl.supportSets[kPenalised].empty());
}

// Attackers of strength 0 weigh as 1: a defender's ally with strength
// agrees instead of dividing by 0 (the player defends, so nothing is
// judged confident).
TEST_F(WarSupportTest, AttackersWithoutStrengthDoNotDivide) {
  data.playerPower = blue;
  Troops("c", 10);
  EXPECT_TRUE(decisions.AcceptSupportRequest(blue, *red, green, *Spot("c"), *Spot("b"), armies));
  EXPECT_EQ(ctrl.supportSets[kAgreed].count(red), 1u);
}

// A refusal costs diplo_frd_down / 2 of friendship once per war, however
// often the power is asked.
TEST_F(WarSupportTest, ARefusalCostsFriendshipOncePerWar) {
  Attack(12);
  data.SetFriendship(green, red, 100);
  Unit("bluelord")->trust = 0;
  data.SetFriendship(blue, red, 50);
  for (int ask = 0; ask < 3; ++ask) {
    EXPECT_FALSE(decisions.AcceptSupportRequest(blue, *red, green, *Spot("c"), *Spot("b"), armies));
  }
  EXPECT_EQ(data.GetFriendship(blue, red), 45);
  EXPECT_EQ(ctrl.supportSets[kPenalised].count(red), 1u);
}

// A supporter brings at most war_capacity troops into one war.
TEST_F(WarSupportTest, ASupporterBringsAtMostTheWarCapacity) {
  data.war_capacity = 3;
  Attack(1);
  Troops("b", 3);
  // red joins green's attack on a joint front against blue.
  data.SetJointFront(red, blue, green, 10);
  SeedRand(3);
  decisions.SendSupport(*Spot("c"), *Spot("b"), *red, armies, blue, green);
  EXPECT_EQ(SentBy(red), 3u);
  EXPECT_FALSE(armies.armies.back().joinsDefence);
  decisions.SendSupport(*Spot("c"), *Spot("b"), *red, armies, blue, green);
  EXPECT_EQ(SentBy(red), 3u);
}

// A mercenary under contract with the attacker marches through foreign
// land when the battle spot is within support_range of it.
TEST_F(WarSupportTest, AMercenaryMarchesThroughForeignLand) {
  Attack(1);
  UnitData* mercenary = Mercenary(green);
  ASSERT_EQ(data.GetMercenaries(green).size(), 1u);
  decisions.GatherAllySupport(ctrl, *Spot("c"), armies, blue, green, false);
  ASSERT_EQ(armies.armies.size(), 2u);
  EXPECT_EQ(armies.armies[1].leaders, std::vector<UnitData*>{mercenary});
  EXPECT_EQ(armies.armies[1].sender, GameData::EmptyPower());
  EXPECT_FALSE(armies.armies[1].joinsDefence);
  // Two steps away it stays.
  armies.armies.resize(1);
  mercenary->roamingSpot = "a";
  decisions.GatherAllySupport(ctrl, *Spot("c"), armies, blue, green, false);
  EXPECT_EQ(armies.armies.size(), 1u);
}

// A mercenary marches in one army whatever the contracts say: recorded
// twice with the attacker and once more with the defender, it still joins
// the attack once and the defence not at all.
TEST_F(WarSupportTest, AMercenaryJoinsOneArmyHoweverOftenItIsContracted) {
  Attack(1);
  UnitData* mercenary = Mercenary(green);
  data.AddMercenaryContract(green, mercenary->id, 3);
  data.AddMercenaryContract(blue, mercenary->id, 3);
  ASSERT_EQ(data.GetMercenaries(green).size(), 2u);
  decisions.GatherAllySupport(ctrl, *Spot("c"), armies, blue, green, false);
  decisions.GatherHomeDefence(ctrl, *Spot("c"), armies, blue, green);
  std::vector<const WarArmy*> marching;
  for (const WarArmy& army : armies.armies) {
    if (army.leaders == std::vector<UnitData*>{mercenary}) marching.push_back(&army);
  }
  ASSERT_EQ(marching.size(), 1u);
  EXPECT_EQ(marching[0]->sender, GameData::EmptyPower());
  EXPECT_FALSE(marching[0]->joinsDefence);
}

// The player's trust after the war window: sending nothing on a joint
// front costs the full trunc((1 - 0.25) x 40 + 0.5) = 30 with the broken
// promise's message, an ally's optional request half of that; 75 % of the
// offered strength, or war_capacity - 2 troops, costs nothing.
TEST_F(WarSupportTest, ThePlayerLosesTrustForABrokenOrStingySupport) {
  data.playerPower = red;
  UnitData* master = Unit("redlord");
  const std::vector<UnitData*> offered = Troops("b", 4);
  struct Case {
    std::int32_t mode;
    std::size_t sent;
    std::int32_t capacity;
    std::int32_t loss;
    const char* message;
  };
  const char* broken = "共闘約束を反故にしたので信用度が下がりました。";
  const char* stingy = "援軍の出し惜しみをしたと見られ信用度が下がりました。";
  for (const Case& c :
       {Case{1, 0, 12, 30, broken}, Case{3, 0, 12, 15, broken}, Case{1, 1, 12, 20, stingy},
        Case{1, 3, 12, 0, nullptr}, Case{1, 1, 3, 0, nullptr}, Case{4, 0, 12, 0, nullptr}}) {
    comScreens.dialogs.clear();
    comScreens.supportMode = c.mode;
    comScreens.offered = {Spot("b")};
    comScreens.chosen.clear();
    if (c.sent > 0) {
      comScreens.chosen.push_back(
          {Spot("b"), std::vector<UnitData*>(offered.begin(), offered.begin() + c.sent)});
    }
    data.war_capacity = c.capacity;
    master->trust = 100;
    decisions.PenalizeBrokenSupport(ctrl);
    EXPECT_EQ(master->trust, 100 - c.loss) << c.mode << " " << c.sent;
    EXPECT_EQ(comScreens.supportMode, 0);
    if (c.message != nullptr) {
      ASSERT_EQ(comScreens.dialogs.size(), 1u) << c.mode << " " << c.sent;
      EXPECT_EQ(comScreens.dialogs[0].text, turntest::Cp(c.message));
    } else {
      EXPECT_TRUE(comScreens.dialogs.empty()) << c.mode << " " << c.sent;
    }
  }
}

}  // namespace
