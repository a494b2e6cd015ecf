// Without zones a computer power places its troops anew facing its
// targets; at the end of its phase its master may leave an exposed home.

#include <set>

#include "core/Random.h"
#include "flow/com/ComFixture.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using comtest::ComTest;

class TroopPlacementTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    BuildWorld({}, "class hundred {\n  value = 91\n}\n");
    data.SetZonesOff(true);
    PhaseOf("red", 1);
    for (const char* id : {"a", "b", "c", "d"}) Spot(id)->capacity = 8;
  }
  void Place() {
    decisions.ChooseWarTarget(ctrl);
    decisions.RunNoZoneStep(ctrl);
  }
};

// With 10 leaders (a quarter is 2) a hero at index 7 changes places with
// the leader at index 0 or 1; a hero at 2 stays; with 3 leaders nothing
// changes.
TEST_F(TroopPlacementTest, TheHeroComesAmongTheFirstQuarter) {
  std::vector<UnitData> units(10);
  std::vector<UnitData*> ten;
  for (UnitData& unit : units) ten.push_back(&unit);
  std::set<std::size_t> places;
  SeedRand(5);
  for (int draw = 0; draw < 40; ++draw) {
    std::vector<UnitData*> leaders = ten;
    ComPowers::PutHeroForward(leaders, ten[7]);
    const std::size_t at = std::find(leaders.begin(), leaders.end(), ten[7]) - leaders.begin();
    ASSERT_LE(at, 1u);
    EXPECT_EQ(leaders[7], ten[at]);
    places.insert(at);
  }
  EXPECT_EQ(places, (std::set<std::size_t>{0, 1}));
  std::vector<UnitData*> leaders = ten;
  ComPowers::PutHeroForward(leaders, ten[2]);
  EXPECT_EQ(leaders, ten);
  std::vector<UnitData*> three(ten.begin(), ten.begin() + 3);
  leaders = three;
  ComPowers::PutHeroForward(leaders, ten[2]);
  EXPECT_EQ(leaders, three);
}

// Every troop stands facing the target again: those that came from
// elsewhere count as having acted, those back in their own territory do
// not. A power that holds its ground moves nothing.
TEST_F(TroopPlacementTest, TroopsArePlacedFacingTheTarget) {
  std::vector<UnitData*> rear{AddTroop("hundred", "a"), AddTroop("hundred", "a")};
  UnitData* knight = Unit("knight");
  Power("red")->fixType = FixType::Hold;
  Place();
  for (UnitData* leader : rear) EXPECT_EQ(leader->GetSpotData(), Spot("a"));
  Power("red")->fixType = FixType::None;
  Place();
  for (UnitData* leader : rear) {
    EXPECT_EQ(leader->GetSpotData(), Spot("b"));
    EXPECT_EQ(leader->actedTurn, 1);
  }
  EXPECT_EQ(knight->GetSpotData(), Spot("b"));
  EXPECT_EQ(knight->actedTurn, -1);
  // The master's troop went too, its soldier with it.
  EXPECT_EQ(Unit("redlord")->GetSpotData(), Spot("b"));
  EXPECT_EQ(Spot("a")->members.size(), 0u);
}

// A troop in a territory that joins no other (its roads hidden) finds no
// place facing a target; the placement ends and it stays where it stood.
// A unit outside any troop stays too.
TEST_F(TroopPlacementTest, ATroopWithNoWayStaysAndLoneUnitsAreKept) {
  AddSpot("z", "red")->capacity = 8;
  UnitData* cut = AddTroop("hundred", "z");
  UnitData* lone = data.CreateUnit("hundred", Power("red"), false);
  Spot("z")->members.insert(lone->id);
  Place();
  EXPECT_EQ(cut->GetSpotData(), Spot("z"));
  EXPECT_EQ(Spot("z")->members.count(lone->id), 1u);
  EXPECT_EQ(Unit("knight")->GetSpotData(), Spot("b"));
}

// A master whose home has two own neighbours and two troops stays; a lone
// master next to an occupied enemy territory goes to the best candidate:
// into it when it has room, else changing places with an idle troop.
TEST_F(TroopPlacementTest, AnExposedMasterLeavesHome) {
  UnitData* master = Unit("redlord");
  UnitData* knight = Unit("knight");
  ASSERT_EQ(Power("red")->GetHomeSpot(), Spot("a"));
  // The master alone at home.
  Spot("a")->members = {master->id};
  for (const auto& [room, swapped] : {std::pair{8, false}, std::pair{1, true}}) {
    Spot("a")->RemoveTroop(*master, false);
    Spot("b")->RemoveTroop(*master, false);
    Spot("b")->RemoveTroop(*knight, false);
    Spot("a")->RemoveTroop(*knight, false);
    Spot("a")->AddTroop(*master);
    Spot("b")->AddTroop(*knight);
    master->actedTurn = knight->actedTurn = -1;
    Spot("b")->capacity = room;
    decisions.RelocateMaster(ctrl);
    EXPECT_EQ(master->GetSpotData(), Spot("b")) << room;
    EXPECT_EQ(knight->GetSpotData(), swapped ? Spot("a") : Spot("b")) << room;
    EXPECT_EQ(master->actedTurn, 1) << room;
  }
  // Two own neighbours and two troops at home: the master stays.
  AddSpot("e", "red");
  Join("a", "e");
  Spot("b")->RemoveTroop(*master, false);
  Spot("a")->AddTroop(*master);
  AddTroop("hundred", "a");
  decisions.RelocateMaster(ctrl);
  EXPECT_EQ(master->GetSpotData(), Spot("a"));
}

}  // namespace

namespace {

// Nobody stands in the enemy territories beside home: the master stays,
// however weak its home.
TEST_F(TroopPlacementTest, AMasterWithNoEnemyInSightStays) {
  UnitData* master = Unit("redlord");
  Spot("a")->members = {master->id};
  Spot("c")->members.clear();
  Spot("b")->capacity = 8;
  decisions.RelocateMaster(ctrl);
  EXPECT_EQ(master->GetSpotData(), Spot("a"));
  EXPECT_NE(master->actedTurn, 1);
}

}  // namespace
