// A computer power's invasion attempts: which candidates it spares, how it
// gathers an army and when the army is strong enough to start the war.

#include "core/Random.h"
#include "core/Unset.h"
#include "flow/com/ComFixture.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using comtest::ComTest;

// A unit of class "hundred" is worth 100 (91 at level 1, with the level's
// tenth); the strength factor is exactly 0.8 unless a test says otherwise.
constexpr std::string_view kUnits = R"(
class hundred {
  value = 91
}
context {
  raid_min = 80
  raid_max = 80
  raid_coe = 0
}
)";

class InvasionTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    BuildWorld({}, kUnits);
    data.my_range = 1;
    data.war_capacity = 12;
    // b holds only the troops a test puts there.
    Spot("b")->members.clear();
    PhaseOf("red", 1);
    ctrl.targetSpots = {Spot("c")};
    ctrl.stepState = 0;
  }
  // A troop of ten units (1000) at b, red's border with blue's c.
  UnitData* StrongTroop() { return AddTroop("hundred", "b", 9, "hundred"); }
};

TEST_F(InvasionTest, NobodyInvadesOnTheFirstTurn) {
  StrongTroop();
  ctrl.turn = 0;
  EXPECT_FALSE(decisions.TryInvasion(ctrl));
  EXPECT_EQ(ctrl.stepState, Unset);
  EXPECT_TRUE(wars.wars.empty());
}

// trunc(strength x factor + 0.5) must reach the target's strength: 1000 x
// 0.8 takes a territory of 800, not one of 801.
TEST_F(InvasionTest, TheArmyMustMatchTheTargetsStrength) {
  UnitData* leader = StrongTroop();
  ASSERT_EQ(leader->GetTroopValue(), 1000);
  for (const auto& [defence, attacks] : {std::pair{800, true}, std::pair{801, false}}) {
    wars.wars.clear();
    ctrl.stepState = 0;
    Spot("c")->value = defence;
    ASSERT_EQ(Spot("c")->GetStrength(), defence);
    EXPECT_EQ(decisions.TryInvasion(ctrl), attacks) << defence;
    EXPECT_EQ(wars.wars, attacks ? std::vector<std::string>{"c: b " + leader->id + ";"}
                                 : std::vector<std::string>{})
        << defence;
    // A weak army leaves the candidate for the next frame's try.
    EXPECT_EQ(ctrl.stepState, 1) << defence;
  }
}

// kosen 50 against an owner of friendship 100: the candidate is spared
// three times in four, else the friendship counts as 75 against the
// threshold.
TEST_F(InvasionTest, AFriendIsSparedThreeTimesInFourAndThenCountsAs75) {
  StrongTroop();
  data.SetFriendship(Power("red"), Power("blue"), 100);
  ASSERT_EQ(Power("red")->GetRate("kosen"), 50);
  for (const auto& [threshold, low, high] :
       {std::tuple{76, 0.22, 0.28}, std::tuple{75, 0.0, 0.0}}) {
    wars.wars.clear();
    ctrl.raidThreshold = threshold;
    constexpr int kTries = 2000;
    for (int i = 0; i < kTries; ++i) {
      ctrl.stepState = 0;
      decisions.TryInvasion(ctrl);
    }
    const double rate = static_cast<double>(wars.wars.size()) / kTries;
    EXPECT_GE(rate, low) << threshold;
    EXPECT_LE(rate, high) << threshold;
  }
}

// Neutral land is held by the side of the empty id; a power's friendship
// with it is stored under the power's id alone and decides against the
// threshold like any other.
TEST_F(InvasionTest, NeutralLandIsReadAtThePowersFriendshipWithTheNeutralSide) {
  StrongTroop();
  Power("blue")->territories.erase("c");
  Spot("c")->members.clear();
  Spot("c")->value = 100;
  ASSERT_TRUE(Spot("c")->IsNeutral());
  data.SetVar("@frd_red", 75, true);
  for (const auto& [threshold, attacks] : {std::pair{50, false}, std::pair{90, true}}) {
    wars.wars.clear();
    ctrl.stepState = 0;
    ctrl.raidThreshold = threshold;
    EXPECT_EQ(decisions.TryInvasion(ctrl), attacks) << threshold;
    EXPECT_EQ(wars.wars.size(), attacks ? 1u : 0u) << threshold;
  }
  // The read stores nothing new and changes nothing.
  EXPECT_EQ(data.GetVar("@frd_red").number, 75);
}

TEST_F(InvasionTest, ThePowersTemperDecidesWhatItInvades) {
  StrongTroop();
  Spot("c")->value = 100000;
  AddTroop("hundred", "a", 9, "hundred");
  Join("a", "d");
  struct Case {
    std::int32_t fix;
    std::vector<std::string> homes;
    std::vector<std::string> attacked;
  };
  const Case cases[] = {
      {FixType::On, {}, {}},
      {FixType::Hold, {}, {}},
      {FixType::Home, {"d"}, {"d"}},
      // Warlike always wins: even c's 100000 falls to 1000.
      {FixType::Warlike, {}, {"c", "d"}},
  };
  for (const Case& c : cases) {
    PowerData& red = *Power("red");
    red.fixType = c.fix;
    red.homeSpots = c.homes;
    ctrl.targetSpots = {Spot("c"), Spot("d")};
    ctrl.stepState = 0;
    wars.wars.clear();
    for (int frame = 0; frame < 4 && ctrl.stepState != Unset; ++frame) decisions.TryInvasion(ctrl);
    std::vector<std::string> attacked;
    for (const std::string& war : wars.wars) attacked.push_back(war.substr(0, 1));
    EXPECT_EQ(attacked, c.attacked) << c.fix;
  }
}

// An empty territory of value 0 falls to one troop, and never to the
// player's hero.
TEST_F(InvasionTest, AnEmptyTerritoryTakesOneTroopNeverTheHero) {
  UnitData* hero = AddTroop("hundred", "b");
  UnitData* other = AddTroop("hundred", "b");
  hero->troopOrder = 1;
  other->troopOrder = 2;
  data.SetHero(hero);
  hero->hero = true;
  Spot("c")->members.clear();
  Spot("c")->value = 0;
  EXPECT_TRUE(decisions.TryInvasion(ctrl));
  ASSERT_EQ(wars.wars.size(), 1u);
  EXPECT_EQ(wars.wars.front(), "c: b " + other->id + ";");
}

TEST_F(InvasionTest, NoArmyIsLargerThanTheWarCapacity) {
  for (int i = 0; i < 15; ++i) AddTroop("hundred", "b");
  data.war_capacity = 12;
  Spot("c")->value = 1;
  EXPECT_TRUE(decisions.TryInvasion(ctrl));
  ASSERT_EQ(wars.wars.size(), 1u);
  // "c: b" and the leaders.
  EXPECT_EQ(std::count(wars.wars.front().begin(), wars.wars.front().end(), ' '), 1 + 12);
}

}  // namespace
