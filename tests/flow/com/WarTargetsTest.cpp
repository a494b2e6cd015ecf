// A computer power's war targets: which neighbours it ranks, their weights,
// the cut below which targets are taken lightly, the territories assigned
// as fronts and the troops moved toward them.

#include <cmath>

#include "core/Random.h"
#include "flow/com/ComFixture.h"
#include "flow/com/SpotWork.h"
#include "script/vars/RelationKeys.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using comtest::ComTest;
using namespace spotwork;

constexpr std::string_view kUnits = R"(
class hundred {
  value = 91
}
)";

std::int32_t Nearest(double value) {
  return static_cast<std::int32_t>(std::trunc(value + 0.5));
}

class WarTargetsTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    BuildWorld({}, kUnits);
    PhaseOf("red", 1);
  }
  std::vector<std::string> Targets() const {
    std::vector<std::string> ids;
    for (const SpotData* spot : ctrl.targetSpots) ids.push_back(spot->id);
    return ids;
  }
  // Territories e0 .. e(n-1) of the owner around red's a, of the gains
  // given and each with troops worth 100 times its index.
  void Ring(const std::vector<std::int32_t>& gains, const char* owner = nullptr) {
    for (std::size_t i = 0; i < gains.size(); ++i) {
      const std::string id = "e" + std::to_string(i);
      SpotData* spot = AddSpot(id, owner);
      spot->gain = gains[i];
      Join("a", id);
      for (std::size_t n = 0; n < i; ++n) AddTroop("hundred", id.c_str());
    }
  }
};

// max(10, gain + castle / 2), weighted by trunc((i x 0.5 + 1) x value + 0.5)
// from the farthest (i = 0) when the power has a home point.
TEST_F(WarTargetsTest, RouteWeights) {
  struct Case {
    std::int32_t gain, castle;
    std::int32_t withoutHome, withHome;
  };
  const Case cases[] = {
      {5, 0, 10, 10},                   // i = 0: at least 10
      {30, 11, 35, Nearest(1.5 * 35)},  // i = 1: castle halved toward 0
      {7, 7, 10, Nearest(2.0 * 10)},    // i = 2
      {-50, 3, 10, Nearest(2.5 * 10)},  // i = 3
  };
  std::vector<SpotData*> targets;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SpotData* spot = AddSpot("t" + std::to_string(i), nullptr);
    spot->gain = cases[i].gain;
    spot->castle = cases[i].castle;
    targets.push_back(spot);
  }
  decisions.WeighRoutes(targets, false);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Score(*targets[i]), cases[i].withoutHome) << i;
  decisions.WeighRoutes(targets, true);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Score(*targets[i]), cases[i].withHome) << i;
}

// The cut is the first target whose score is below the stance's share of
// the best: 0.33, 0.66, 0.25, 0.25. Targets below it are marked, and a
// stance 1 or 2 power means to bring three quarters or two thirds of the
// strength (at ambition 50 the strength itself, at least 100).
TEST_F(WarTargetsTest, TargetsBelowTheCutAreMarkedAndTakenLightly) {
  // Green's territories, on good terms: friendship weighs nothing, and the
  // scores spread by place and strength.
  Ring({5, 20, 40, 80, 120, 200, 300}, "green");
  data.SetFriendship(Power("red"), Power("green"), 100);
  const double ratios[] = {0.33, 0.66, 0.25, 0.25};
  const double lighter[] = {1.0, 0.75, 0.66, 1.0};
  std::int32_t cutByStance[4] = {};
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    for (std::int32_t stance = 0; stance < 4; ++stance) {
      SeedRand(seed);
      Power("red")->stance = stance;
      decisions.ChooseWarTarget(ctrl);
      ASSERT_FALSE(ctrl.targetSpots.empty());
      const double top = Score(*ctrl.targetSpots.front());
      bool cut = false;
      for (SpotData* target : ctrl.targetSpots) {
        cut = cut || Score(*target) / top < ratios[stance];
        EXPECT_EQ(BeyondCut(*target), cut) << stance << " " << target->id;
        const std::int32_t full = std::max(target->GetStrength(), 100);
        EXPECT_EQ(Required(*target), cut ? Nearest(full * lighter[stance]) : full)
            << stance << " " << target->id;
        cutByStance[stance] += cut;
      }
      EXPECT_FALSE(BeyondCut(*ctrl.targetSpots.front()));
    }
  }
  // A higher share cuts more.
  EXPECT_GT(cutByStance[1], cutByStance[0]);
  EXPECT_GT(cutByStance[0], cutByStance[2]);
}

TEST_F(WarTargetsTest, AlliesAndPowersUnderTruceAreNoTargets) {
  data.SetLeague(Power("red"), Power("blue"), 10);
  decisions.ChooseWarTarget(ctrl);
  EXPECT_TRUE(ctrl.targetSpots.empty());
  EXPECT_TRUE(ctrl.frontSpots.empty());
  data.SetLeague(Power("red"), Power("blue"), 0);
  data.SetTruce(Power("red"), Power("blue"), 3);
  decisions.ChooseWarTarget(ctrl);
  EXPECT_TRUE(ctrl.targetSpots.empty());
  data.SetTruce(Power("red"), Power("blue"), 0);
  decisions.ChooseWarTarget(ctrl);
  EXPECT_EQ(Targets(), std::vector<std::string>{"c"});
  ASSERT_EQ(ctrl.frontSpots.size(), 1u);
  EXPECT_EQ(ctrl.frontSpots.front(), Spot("b"));
  EXPECT_EQ(FrontOrder(*Spot("b")), 0);
  EXPECT_EQ(FrontOrder(*Spot("a")), kNoFront);
  // Blue is no enemy of note: its territory is a target but no attack
  // target of the front.
  EXPECT_EQ(AttackTarget(*Spot("b")), nullptr);
}

// b lies between red's a and c, which do not join through red's land: b is
// lifted above every other target and its fronts attack it.
TEST_F(WarTargetsTest, ATargetThatJoinsTheLandIsLiftedAndAttacked) {
  Ring({500, 400, 300});
  Power("blue")->territories = {"b"};
  Power("red")->territories = {"a", "c"};
  decisions.ChooseWarTarget(ctrl);
  ASSERT_FALSE(ctrl.targetSpots.empty());
  EXPECT_EQ(ctrl.targetSpots.front(), Spot("b"));
  EXPECT_EQ(AttackTarget(*Spot("a")), Spot("b"));
  EXPECT_EQ(AttackTarget(*Spot("c")), Spot("b"));
}

// The player's territory scores 10 percent more, or caution_adjust percent
// with "@mode_hostil" 1.
TEST_F(WarTargetsTest, ThePlayersTerritoryScoresMore) {
  auto scoreOfC = [this] {
    SeedRand(7);
    decisions.ChooseWarTarget(ctrl);
    return Score(*Spot("c"));
  };
  const std::int32_t plain = scoreOfC();
  data.SetPlayerPower(Power("blue"));
  EXPECT_EQ(scoreOfC(), plain + Nearest(plain * 0.1));
  data.SetVar("@mode_hostil", 1, true);
  EXPECT_EQ(scoreOfC(), plain + Nearest(plain * 0.3));
  // The player's territory is an attack target of its front.
  EXPECT_EQ(AttackTarget(*Spot("b")), Spot("c"));
}

// A neutral target scores t2 = (100 - f) x 10 by the power's friendship f
// with the neutral side, stored under the power's id. Alone it is also first
// in place (1000) and no weaker than the strongest (0).
TEST_F(WarTargetsTest, ANeutralTargetScoresByTheFriendshipWithTheNeutralSide) {
  Power("blue")->territories.erase("c");
  ASSERT_TRUE(Spot("c")->IsNeutral());
  for (const auto& [friendship, score] : {std::pair{75, 1250}, std::pair{20, 1800}}) {
    data.SetVar("@frd_red", friendship, true);
    decisions.ChooseWarTarget(ctrl);
    ASSERT_EQ(Targets(), std::vector<std::string>{"c"});
    EXPECT_EQ(Score(*Spot("c")), score) << friendship;
  }
}

// Among three targets, the neutral one first by its route weight, of
// strength 1100 against the strongest's 1500: 1000 + 250 + 2 x 266.67.
TEST_F(WarTargetsTest, ANeutralTargetAmongOthersScoresItsFriendshipTerm) {
  Power("blue")->territories.erase("c");
  Spot("c")->members.clear();
  Spot("c")->gain = 300;
  Spot("c")->value = 1100;
  for (const auto& [id, gain, value] : {std::tuple{"f", 200, 1500}, std::tuple{"g", 100, 500}}) {
    SpotData* spot = AddSpot(id, "green");
    spot->gain = gain;
    spot->value = value;
    Join("a", id);
  }
  data.SetFriendship(Power("red"), Power("green"), 100);
  data.SetVar("@frd_red", 75, true);
  decisions.ChooseWarTarget(ctrl);
  ASSERT_EQ(ctrl.targetSpots.size(), 3u);
  EXPECT_EQ(Score(*Spot("c")), 1783);
}

// A target the power failed to take within the last two turns needs four
// times the strength.
TEST_F(WarTargetsTest, ARecentFailureQuadruplesTheStrengthNeeded) {
  for (int i = 0; i < 3; ++i) AddTroop("hundred", "c");
  const std::int32_t strength = Spot("c")->GetStrength();
  ASSERT_EQ(strength, 300);
  for (const auto& [failed, need] : {std::pair{-1, 300}, std::pair{3, 300}, std::pair{4, 1200},
                                     std::pair{8, 1200}, std::pair{9, 300}}) {
    ctrl.turn = 6;
    Power("red")->warTargetTurns.clear();
    if (failed >= 0) Power("red")->warTargetTurns["c"] = failed;
    decisions.ChooseWarTarget(ctrl);
    EXPECT_EQ(Required(*Spot("c")), need) << failed;
  }
}

// With zones, the troops behind the front move up to it; a power that
// holds its ground moves nothing.
TEST_F(WarTargetsTest, TroopsMoveUpToTheFrontUnlessThePowerHolds) {
  Spot("b")->capacity = 5;
  Spot("a")->capacity = 5;
  std::vector<UnitData*> rear;
  for (int i = 0; i < 3; ++i) rear.push_back(AddTroop("hundred", "a"));
  for (const bool hold : {true, false}) {
    Power("red")->fixType = hold ? FixType::Hold : FixType::None;
    decisions.ChooseWarTarget(ctrl);
    decisions.RunAmbitionStep(ctrl);
    for (UnitData* leader : rear) {
      EXPECT_EQ(leader->GetSpotData(), hold ? Spot("a") : Spot("b")) << hold;
      EXPECT_EQ(leader->actedTurn, hold ? -1 : 1) << hold;
    }
  }
}

}  // namespace
