// Troops: formation rows and slots, placement at deployment, the leader's
// settings, goals, activation and retreat.

#include <algorithm>
#include <map>
#include <set>

#include "BattleFixture.h"
#include "battle/units/UnitGeometry.h"
#include "core/Random.h"
#include "core/Sjis.h"
#include "support/MeteredWork.h"
#include "world/ContextSettings.h"

namespace battletest {
namespace {

class TroopTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadMap(40, 40);
  }

  Troop* Soldiers(std::int32_t n, const std::string& definition = "fighter") {
    return MakeTroop(*red_, redPower_, std::vector<std::string>(n, definition));
  }

  // The number of slots in each row (rows told apart by their depth).
  static std::vector<std::int32_t> RowSizes(const std::vector<IntPoint>& slots) {
    std::map<std::int32_t, std::int32_t> rows;
    for (const IntPoint& slot : slots) ++rows[slot.y];
    std::vector<std::int32_t> sizes;
    for (const auto& [depth, count] : rows) sizes.push_back(count);
    return sizes;
  }
};

TEST_F(TroopTest, RowLengthsOfTheFormationModes) {
  struct Case {
    std::int32_t members;
    std::int32_t mode;
    std::vector<std::int32_t> rows;
  } cases[] = {{9, 0, {3, 3, 3}}, {9, 2, {2, 2, 2, 2, 1}}, {20, 1, {15, 5}}, {1, 2, {1}}};
  for (const Case& c : cases) {
    Troop* troop = Soldiers(c.members);
    troop->formationMode = c.mode;
    EXPECT_EQ(RowSizes(troop->ComputeFormationSlots(1000, 1000, false, 0)), c.rows)
        << c.members << " in mode " << c.mode;
  }
}

TEST_F(TroopTest, SlotsAlternateFromTheCentreAndCentreAShortRow) {
  Define("class small {\n super = fighter\n radius = 16\n}\n");
  Troop* troop = Soldiers(3, "small");
  const std::vector<IntPoint> slots = troop->ComputeFormationSlots(500, 500, false, 0);
  // 2.1 radii (rounded) to the side, the next row as deep; the short row's
  // one unit stands a radius off the centre.
  EXPECT_EQ(slots, (std::vector<IntPoint>{{500, 500}, {534, 500}, {516, 534}}));
  // A full row of five: 0, +s, -s, +2s, -2s.
  Troop* row = Soldiers(5, "small");
  row->formationMode = 1;
  EXPECT_EQ(row->ComputeFormationSlots(500, 500, false, 0),
            (std::vector<IntPoint>{{500, 500}, {534, 500}, {466, 500}, {568, 500}, {432, 500}}));
  // With the same spot every member goes to the point.
  EXPECT_EQ(row->ComputeFormationSlots(10, 20, true, 0), std::vector<IntPoint>(5, {10, 20}));
  // Facing right (3/2 pi) the rows lie to the left of the front.
  const std::vector<IntPoint> turned = troop->ComputeFormationSlots(500, 500, false, 3 * kHalfPi);
  EXPECT_EQ(turned[0], (IntPoint{500, 500}));
  EXPECT_EQ(turned[2].x, 500 - 34);
}

TEST_F(TroopTest, SlotsFollowTroopSortWithMemberOrderAmongEquals) {
  Define("class rear {\n super = fighter\n troop_sort = 5\n}\n");
  Troop* troop = MakeTroop(*red_, redPower_, {"rear", "fighter", "fighter"});
  troop->formationMode = 1;
  troop->MoveInFormation(600, 600, false, true, 0);
  // The two plain fighters take the first slots (the centre, then one to
  // the side) in member order; the rear unit the last.
  const std::int32_t step = static_cast<std::int32_t>(2.1 * troop->members[0]->radius + 0.5);
  EXPECT_EQ(troop->members[1]->route.back(), (IntPoint{600, 600}));
  EXPECT_EQ(troop->members[2]->route.back(), (IntPoint{600 + step, 600}));
  EXPECT_EQ(troop->members[0]->route.back(), (IntPoint{600 - step, 600}));
}

TEST_F(TroopTest, ABreastWidthOfZeroOrLessIsOneUnitARow) {
  Define("unit narrow {\n class = fighter\n breast_width = -4\n}\n");
  Troop* troop = MakeTroop(*red_, redPower_, {"narrow", "fighter", "fighter"});
  EXPECT_EQ(troop->breastWidth, 1);
  troop->formationMode = 1;
  EXPECT_EQ(RowSizes(troop->ComputeFormationSlots(500, 500, false, 0)),
            (std::vector<std::int32_t>{1, 1, 1}));
  troop->UpdateExtent();
  EXPECT_EQ(troop->extent, 2 * troop->members[0]->radius);
}

TEST_F(TroopTest, DeploymentPlacesEveryMemberOnFreeGroundFacingTheTroop) {
  Troop* troop = Soldiers(9);
  troop->ArrangeFormation(640, 640, 0);
  std::set<std::pair<std::int32_t, std::int32_t>> points;
  for (const Unit* unit : troop->members) {
    EXPECT_FALSE(unit->dead);
    EXPECT_EQ(unit->facing, 0);
    points.insert({unit->footX, unit->footY});
  }
  EXPECT_EQ(points.size(), 9u);
  // Placed on the field: drawn and acting.
  EXPECT_EQ(red_->UnitCount(), 9);
  EXPECT_TRUE(troop->IsInFormation(0.5));
}

TEST_F(TroopTest, AMemberWithNoRoomLeftIsMarkedDead) {
  // A map of 3 x 3 cells in grid mode holds nine units at most.
  LoadMap(3, 3, {}, {}, true);
  Troop* troop = Soldiers(10);
  troop->ArrangeFormation(48, 48, 0);
  const auto dead = std::count_if(troop->members.begin(), troop->members.end(),
                                  [](const Unit* unit) { return unit->dead; });
  EXPECT_EQ(dead, 1);
  // Grid rows stand 32 pixels apart on cell bottoms.
  for (const Unit* unit : troop->members) {
    if (unit->dead) continue;
    EXPECT_EQ(unit->footX % 32, 16);
    EXPECT_EQ(unit->footY % 32, 31);
  }
}

TEST_F(TroopTest, AScriptPaysForTheMembersItMovesAndThePointsTriedForThem) {
  using testsupport::ChargedUnits;
  Troop* few = Soldiers(4);
  few->ArrangeFormation(300, 300, 0);
  // On open ground each member takes its first point; where others stand
  // more points are tried and more units looked at.
  Troop* open = Soldiers(40);
  const std::int64_t openPlaced = ChargedUnits([&] { open->ArrangeFormation(1000, 1000, 0); });
  Troop* crowded = Soldiers(40);
  const std::int64_t crowdedPlaced = ChargedUnits([&] { crowded->ArrangeFormation(300, 300, 0); });
  EXPECT_GE(openPlaced, 40 * Troop::kPlaceProbed);
  EXPECT_GT(crowdedPlaced, openPlaced);
  // A move forms each living member.
  const std::int64_t fewMoved = ChargedUnits([&] { few->MoveTo(600, 600, 0); });
  const std::int64_t openMoved = ChargedUnits([&] { open->MoveTo(600, 900, 0); });
  EXPECT_GE(fewMoved, 4 * Troop::kMemberFormed);
  EXPECT_GE(openMoved - fewMoved, 36 * Troop::kMemberFormed);
}

TEST_F(TroopTest, TheLeadersActiveValueHoldsTheTroopBack) {
  Define(R"(
unit watcher {
  class = fighter
  active = range2
  activenum = 200
}
unit never {
  class = fighter
  active = never
}
)");
  Troop* troop = MakeTroop(*red_, redPower_, {"watcher", "fighter"});
  EXPECT_FALSE(troop->active);
  EXPECT_TRUE(troop->activateTwice);
  EXPECT_EQ(troop->activationKind, Activation::Range);
  troop->ArrangeFormation(300, 300, 0);
  Unit* enemy = Place(*blue_, bluePower_, "fighter", 300, 700);
  enemy->move = 0;
  red_->mode = 3;
  // Held back, its members neither walk nor decide.
  const IntPoint start = troop->members[0]->MapPoint();
  RunFrames(120);
  EXPECT_FALSE(troop->active);
  EXPECT_EQ(troop->members[0]->MapPoint(), start);
  EXPECT_TRUE(combat_.skillTicks.empty() ||
              std::none_of(combat_.skillTicks.begin(), combat_.skillTicks.end(),
                           [&](const Unit* u) { return u->troop == troop; }));
  // An enemy exactly at the range does not wake it; nearer does.
  enemy->footY = 300 + 200;
  RunFrames(41);
  EXPECT_FALSE(troop->active);
  enemy->footY = 300 + 199;
  RunFrames(41);
  EXPECT_TRUE(troop->active);

  Troop* sleeper = MakeTroop(*red_, redPower_, {"never"});
  EXPECT_FALSE(sleeper->active);
  EXPECT_EQ(sleeper->activationValue, 0);
}

TEST_F(TroopTest, ATroopReachesItsGoalAndGoesBackToNormalOrders) {
  Troop* troop = Soldiers(4);
  troop->ArrangeFormation(300, 300, 0);
  troop->SetOrderMode(2);
  troop->MoveTo(800, 300, 3 * kHalfPi);
  EXPECT_EQ(troop->goalX, 800);
  RunFrames(900);
  EXPECT_EQ(troop->goalX, Unset);
  for (const Unit* unit : troop->members) EXPECT_EQ(unit->commandMode, 0);
  EXPECT_LT(units::DistanceBetween(troop->members[0]->MapPoint(), {800, 300}), 200);
}

TEST_F(TroopTest, ATargetIsApproachedAfterARandomDelayOrAtOnce) {
  Troop* troop = Soldiers(2);
  troop->ArrangeFormation(300, 300, 0);
  Unit* target = Place(*blue_, bluePower_, "fighter", 700, 300);
  // Without a route the move comes on the next frame.
  troop->SetTargetUnit(target, true);
  EXPECT_EQ(troop->delayTimer, 0);
  EXPECT_EQ(troop->goalUnit, target);
  EXPECT_NEAR(troop->delayFacing, 3 * kHalfPi, 1e-6);
  troop->Act();
  EXPECT_EQ(troop->delayTimer, Unset);
  EXPECT_TRUE(troop->members[0]->HasRoute());
  // With a route the approach waits up to 99 frames.
  troop->SetTargetUnit(target, true);
  EXPECT_GE(troop->delayTimer, 0);
  EXPECT_LT(troop->delayTimer, 100);
}

TEST_F(TroopTest, ANewTroopsCounterStartsWithinAHundredFrames) {
  for (int i = 0; i < 20; ++i) {
    const Troop* troop = Soldiers(1);
    EXPECT_GE(troop->frameCounter, 0);
    EXPECT_LT(troop->frameCounter, 100);
  }
}

TEST_F(TroopTest, ADefendersRetreatFailsWithoutAFriendlyTerritory) {
  flow_.attackingLeaders = 3;
  Troop* troop = MakeTroop(*blue_, bluePower_, {"blueking", "fighter"});
  troop->ArrangeFormation(300, 300, 0);
  const std::string message = troop->Retreat();
  EXPECT_EQ(message, troop->members[0]->data->GetName() +
                         Sjis("の部隊は退却に失敗しました\n退却出来る領地がありません"));
  // The attackers always retreat: the order goes to the combat code.
  Troop* attackers = Soldiers(2);
  attackers->ArrangeFormation(600, 300, 0);
  EXPECT_TRUE(attackers->Retreat().empty());
}

TEST_F(TroopTest, TheLastMemberGoneEndsTheTroop) {
  Troop* troop = Soldiers(2);
  troop->ArrangeFormation(300, 300, 0);
  troop->members[0]->Vanish();
  EXPECT_FALSE(troop->ended);
  troop->members[1]->MarkDead();
  EXPECT_TRUE(troop->ended);
  EXPECT_TRUE(troop->IsBeaten());
}

}  // namespace
}  // namespace battletest
