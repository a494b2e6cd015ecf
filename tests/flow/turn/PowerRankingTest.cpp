// The computer powers' judgements of one another: the dominant power, the
// sole rival, enemies, joint targets, partners, adjacency, split territory
// and reach.

#include <limits>

#include "core/Random.h"
#include "flow/turn/TurnFixture.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using turntest::TurnTest;

class PowerRankingTest : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    Build({}, "context {\n  diplo_most_power = " + std::to_string(mostPower_) + "\n}\n");
    ctrl.StartNewGame();
  }
  // Base strengths of the territories (the units add nothing).
  void Strengths(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    Spot("a")->value = a;
    Spot("b")->value = b;
    Spot("c")->value = c;
    Spot("d")->value = d;
  }
  std::vector<std::string> Ids(const std::vector<PowerData*>& powers) const {
    std::vector<std::string> ids;
    for (const PowerData* power : powers) ids.push_back(power->id);
    return ids;
  }
  std::int32_t mostPower_ = 200;
};

TEST_F(PowerRankingTest, StrengthsAddTheTerritoriesUp) {
  Strengths(30, 20, 7, 0);
  EXPECT_EQ(Power("red")->SumSpotStrength(), 50);
  EXPECT_EQ(Power("blue")->SumSpotStrength(), 7);
}

TEST_F(PowerRankingTest, TheStrongestDominatesByTheMostPowerRatio) {
  struct Case {
    std::int32_t red, blue, green;
    const char* dominant;
  };
  // Red has twice the runner-up: dominant at the default 200 percent.
  for (const Case c : {Case{40, 20, 5, "red"}, Case{39, 20, 5, ""}, Case{10, 0, 0, "red"},
                       Case{20, 20, 20, ""}, Case{0, 0, 0, ""}}) {
    Strengths(c.red, 0, c.blue, c.green);
    PowerData* dominant = ctrl.GetDominantPower();
    EXPECT_EQ(dominant ? dominant->id : "", c.dominant) << c.red << " " << c.blue;
  }
}

class EqualStrengthTest : public PowerRankingTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    mostPower_ = GetParam();
    PowerRankingTest::SetUp();
  }
};

TEST_P(EqualStrengthTest, EqualStrengthsDominateOnlyUpToAHundredPercent) {
  Strengths(10, 0, 10, 3);
  PowerData* dominant = ctrl.GetDominantPower();
  EXPECT_EQ(dominant != nullptr, GetParam() <= 100);
}

INSTANTIATE_TEST_SUITE_P(MostPower, EqualStrengthTest, ::testing::Values(50, 100, 101, 200));

// A ratio exactly at the threshold dominates: these products miss it in
// floating point (1.1 x 50 is a little above 55, 1.1 x 1.1 above 1.21).
struct ThresholdCase {
  std::int32_t percent, red, blue;
  bool bluePlays;
  const char* dominant;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) {
  *out << c.red << " against " << c.blue << " at " << c.percent
       << (c.bluePlays ? " percent, blue played" : " percent");
}

class ThresholdTest : public PowerRankingTest, public ::testing::WithParamInterface<ThresholdCase> {
 protected:
  void SetUp() override {
    mostPower_ = GetParam().percent;
    PowerRankingTest::SetUp();
  }
};

TEST_P(ThresholdTest, TheStrongestAtTheThresholdIsDominant) {
  const ThresholdCase& c = GetParam();
  Strengths(c.red, 0, c.blue, 0);
  if (c.bluePlays) data.SetPlayerPower(Power("blue"));
  PowerData* dominant = ctrl.GetDominantPower();
  EXPECT_EQ(dominant ? dominant->id : "", c.dominant);
}

INSTANTIATE_TEST_SUITE_P(MostPower, ThresholdTest,
                         ::testing::Values(ThresholdCase{110, 55, 50, false, "red"},
                                           ThresholdCase{109, 109, 100, false, "red"},
                                           ThresholdCase{110, 99, 90, false, "red"},
                                           ThresholdCase{110, 54, 50, false, ""},
                                           ThresholdCase{110, 121, 100, true, "red"},
                                           ThresholdCase{110, 120, 100, true, ""},
                                           // A runner-up of 0 divides nothing.
                                           ThresholdCase{110, 5, 0, false, "red"},
                                           ThresholdCase{110, 0, 0, false, ""}));

TEST_F(PowerRankingTest, APlayerFacesTheSquaredRatio) {
  Strengths(30, 0, 10, 0);  // red three times blue
  data.SetPlayerPower(Power("blue"));
  TearDown();
  mostPower_ = 180;  // 1.8 squared is 3.24
  SetUp();
  Strengths(30, 0, 10, 0);
  EXPECT_EQ(ctrl.GetDominantPower(), Power("red"));
  data.SetPlayerPower(Power("blue"));
  EXPECT_EQ(ctrl.GetDominantPower(), nullptr);
  data.SetPlayerPower(Power("red"));
  EXPECT_EQ(ctrl.GetDominantPower(), Power("red"));
}

TEST_F(PowerRankingTest, TheOnlyOtherLivingPowerIsTheEnemy) {
  roads.hidden = {"d"};  // green shows no territory
  data.SetFriendship(Power("red"), Power("blue"), 90);
  // Blue is not next to red's a, and red's stance does not matter.
  for (std::int32_t stance = 0; stance < 4; ++stance) {
    Power("red")->stance = stance;
    EXPECT_EQ(ctrl.FindSoleRival(*Power("red")), Power("blue"));
    EXPECT_EQ(Ids(ctrl.ListWarEnemies(*Power("red"), true)), (std::vector<std::string>{"blue"}));
  }
  roads.hidden.clear();
  EXPECT_EQ(ctrl.FindSoleRival(*Power("red")), nullptr);
}

TEST_F(PowerRankingTest, APermanentAllyScoresHighestAndIsNeverAnEnemy) {
  Strengths(10, 10, 10, 10);
  data.SetLeague(Power("red"), Power("blue"), -1);
  data.SetFriendship(Power("red"), Power("green"), 50);
  std::vector<PowerData*> both{Power("blue"), Power("green")};
  ctrl.ScoreRelations(*Power("red"), both, 10, 10, 1, 1, false);
  EXPECT_EQ(Power("blue")->workScore, std::numeric_limits<std::int32_t>::max());
  EXPECT_LT(Power("green")->workScore, Power("blue")->workScore);
  // Green is the sole rival left once blue is allied for ever.
  EXPECT_EQ(Ids(ctrl.ListWarEnemies(*Power("red"), false)), (std::vector<std::string>{"green"}));
}

TEST_F(PowerRankingTest, ScoresFollowTheStance) {
  // l = k * strength, m = b * affinity, r = a * friendship.
  Strengths(0, 0, 40, 0);
  PowerData* red = Power("red");
  PowerData* blue = Power("blue");
  blue->workStrength = 40;
  data.SetFriendship(red, blue, 30);
  const std::int32_t affinity = UnitData::GetAffinity(*blue->GetMaster(), *red->GetMaster());
  struct Case {
    std::int32_t stance;
    bool inversion;
    double expected;
  };
  const double l = 2.0 * 40, m = 1.0 * affinity, r = 3.0 * 30;
  for (const Case c : {Case{0, false, 2 * l + m + r}, Case{1, false, l + m * 0.5 + r},
                       Case{2, false, 30 * l * 0.01 + m + 2 * r},
                       Case{3, false, (1000 - l) + m + r}, Case{3, true, l + m + r}}) {
    red->stance = c.stance;
    ctrl.ScoreRelations(*red, {blue}, 3, 1, 2, 0.5, c.inversion);
    EXPECT_EQ(blue->workScore, static_cast<std::int32_t>(c.expected * 0.5 + 0.5)) << c.stance;
  }
}

TEST_F(PowerRankingTest, AllStrengthsZeroRankWithoutDividing) {
  Strengths(0, 0, 0, 0);
  data.SetFriendship(Power("red"), Power("blue"), 20);
  data.SetFriendship(Power("red"), Power("green"), 60);
  Power("red")->stance = 1;
  // The friendlier power scores higher and comes last among the enemies.
  EXPECT_EQ(Ids(ctrl.ListWarEnemies(*Power("red"), false)),
            (std::vector<std::string>{"blue", "green"}));
  EXPECT_GE(Power("blue")->workScore, 0);
  EXPECT_LT(Power("blue")->workScore, Power("green")->workScore);
}

TEST_F(PowerRankingTest, EnemiesAdjacentOnlyLeaveOutDistantPowers) {
  Strengths(10, 10, 10, 10);
  data.SetFriendship(Power("red"), Power("blue"), 50);
  data.SetFriendship(Power("red"), Power("green"), 50);
  EXPECT_EQ(Ids(ctrl.ListWarEnemies(*Power("red"), true)), (std::vector<std::string>{"blue"}));
  EXPECT_TRUE(ctrl.ArePowersAdjacent(*Power("red"), *Power("blue")));
  EXPECT_FALSE(ctrl.ArePowersAdjacent(*Power("red"), *Power("green")));
  roads.hidden = {"b"};  // red's border territory is not shown
  EXPECT_FALSE(ctrl.ArePowersAdjacent(*Power("red"), *Power("blue")));
}

TEST_F(PowerRankingTest, JointTargetsTakeWhatTheStrengthCovers) {
  Strengths(25, 0, 10, 10);
  Power("red")->stance = 1;
  const std::vector<PowerData*> list{Power("blue"), Power("green")};
  EXPECT_EQ(ctrl.PickJointTargets(*Power("red"), list, 1.0),
            (std::set<PowerData*>{Power("blue"), Power("green")}));
  EXPECT_EQ(ctrl.PickJointTargets(*Power("red"), list, 0.4), (std::set<PowerData*>{Power("blue")}));
  Power("red")->stance = 3;  // takes one at most
  EXPECT_EQ(ctrl.PickJointTargets(*Power("red"), list, 1.0), (std::set<PowerData*>{Power("blue")}));
}

TEST_F(PowerRankingTest, PartnersAreTheEnemysOtherNeighbours) {
  // Blue (the enemy, next to red) also borders green, whom red could court.
  Strengths(10, 10, 5, 5);
  Power("red")->stance = 3;
  data.SetFriendship(Power("red"), Power("blue"), 10);
  data.SetFriendship(Power("red"), Power("green"), 40);
  data.SetLeague(Power("red"), Power("green"), 1);
  roads.Join("a", "d");  // green becomes red's neighbour too
  const std::vector<PowerData*>& partners = ctrl.ListDiplomacyPartners(*Power("red"));
  EXPECT_EQ(std::count(partners.begin(), partners.end(), Power("green")), 1);
  // Friendship 0 rules a partner out.
  data.SetFriendship(Power("red"), Power("green"), 0);
  const std::vector<PowerData*> without = ctrl.ListDiplomacyPartners(*Power("red"));
  EXPECT_EQ(std::count(without.begin(), without.end(), Power("green")), 0);
}

TEST_F(PowerRankingTest, ATerritoryBetweenTwoOfAnotherPowersSplitsIt) {
  // c (blue) lies between red's b and d once red holds d.
  Power("green")->territories.erase("d");
  Power("red")->territories.insert("d");
  Spot("d")->ownerCache = nullptr;
  EXPECT_TRUE(ctrl.SplitsTerritory(*Power("blue"), *Power("red")));
  roads.Join("b", "d");  // a road of red's own joins them
  EXPECT_FALSE(ctrl.SplitsTerritory(*Power("blue"), *Power("red")));
}

TEST_F(PowerRankingTest, ReachCountsStepsOutsideTheOwnTerritory) {
  // Leaving blue's own territory costs nothing, leaving any other one step;
  // spots are taken up to the support range + 1.
  Load("power blue {\n  home = c\n}\n");
  data.support_range = 0;
  EXPECT_TRUE(ctrl.CanReachPower(*Power("red"), *Power("blue"), *Power("blue")));
  EXPECT_TRUE(ctrl.CanReachPower(*Power("red"), *Power("blue"), *Power("green")));
  EXPECT_TRUE(ctrl.CanReachPower(*Power("red"), *Power("blue"), *Power("red")));
  // c - d (green) - f (nobody's) - e (red): e costs 2.
  roads.roads.clear();
  roads.Join("c", "d");
  roads.Join("d", "f");
  roads.Join("f", "e");
  data.GetOrCreateSpot("e");
  data.GetOrCreateSpot("f");
  Power("red")->territories = {"e"};
  EXPECT_FALSE(ctrl.CanReachPower(*Power("red"), *Power("blue"), *Power("red")));
  data.support_range = 1;
  EXPECT_TRUE(ctrl.CanReachPower(*Power("red"), *Power("blue"), *Power("red")));
}

}  // namespace
