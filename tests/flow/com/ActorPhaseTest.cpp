// The actor phase: named characters recruit roamers, hire soldiers with
// their own money, and the disloyal break away to a neutral territory.

#include <climits>

#include "core/Random.h"
#include "core/ScriptLimitError.h"
#include "core/Sjis.h"
#include "flow/com/ComFixture.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using comtest::ComTest;

class ActorPhaseTest : public ComTest {
 protected:
  // e: a neutral territory beside red's b, free to be raised.
  void World(std::string_view context = {}) {
    BuildWorld({}, std::string("class hundred {\n  value = 91\n}\n") + std::string(context));
    AddSpot("e", nullptr);
    Join("b", "e");
    PhaseOf("red", 3);
  }
  // The knight, as disloyal as asked toward red's master of trust 80
  // (border 50 + 100 - 80 = 70).
  UnitData& Knight(std::int32_t loyalty) {
    Unit("redlord")->trust = 80;
    UnitData& knight = *Unit("knight");
    knight.loyalty = loyalty;
    return knight;
  }
  bool Defects(UnitData& unit) {
    std::vector<SpotData*> spots;
    std::vector<ComPowers::RaiseSpot> raise;
    for (SpotData* spot : data.CollectRaisableSpots(spots)) {
      raise.push_back(decisions.WeighRaiseSpot(*spot));
    }
    return decisions.CheckLoyalty(unit, raise, {});
  }
};

// The places of a troop beside its leader and members, counted wide at the
// 32-bit limits of a troop size.
TEST_F(ActorPhaseTest, TheFreePlacesOfATroopAtEveryTroopSize) {
  struct Case {
    std::int32_t size;
    std::size_t members;
    std::int32_t places;
  };
  const Case cases[] = {{8, 0, 7},
                        {8, 7, 0},
                        {8, 9, -2},
                        {0, 0, -1},
                        {INT32_MIN, 3, INT32_MIN},
                        {INT32_MAX, 0, INT32_MAX - 1},
                        {INT32_MAX, 5'000'000'000, INT32_MIN}};
  for (const Case& c : cases) {
    EXPECT_EQ(ComPowers::FreePlaces(c.size, c.members), c.places) << c.size << " " << c.members;
  }
}

// A free agent's troop size past the world's most units (an arbeit_capacity
// near the 32-bit limit, with the money for it) hires until the world is
// full, not for ever.
TEST_F(ActorPhaseTest, AHugeTroopSizeHiresUntilTheWorldHoldsItsMostUnits) {
  World(R"(
class cheap {
  price = 1
}
unit agent {
  class = cheap
  arbeit_capacity = 150000
  merce = cheap
}
)");
  UnitData* agent = data.CreateUnit("agent", nullptr, false);
  data.MakeRoamer(*agent, *Spot("e"));
  agent->arbeit = 3;
  agent->money = INT32_MAX;
  ASSERT_TRUE(agent->IsFreeAgent());
  decisions.HireMercenaries(*agent);
  EXPECT_EQ(data.units.size(), kMostUnits);
  EXPECT_GT(agent->members.size(), kMostUnits / 2);
}

// No neighbour: the plain gain; 2 neutral neighbours of 4 with gain 10:
// trunc((2 / 4 x 10 + 1) x 10 + 0.5) = 60.
TEST_F(ActorPhaseTest, ARaiseCandidateWeighsItsNeutralNeighbours) {
  World();
  SpotData* lone = AddSpot("lone", nullptr);
  lone->gain = 10;
  EXPECT_EQ(decisions.WeighRaiseSpot(*lone).weight, 10);
  for (const char* id : {"n1", "n2"}) {
    AddSpot(id, nullptr);
    Join("lone", id);
  }
  Join("lone", "a");
  Join("lone", "c");
  const ComPowers::RaiseSpot weighed = decisions.WeighRaiseSpot(*lone);
  EXPECT_EQ(weighed.weight, 60);
  EXPECT_EQ(weighed.strength, lone->GetStrength());
}

// Loyal iff loyalty >= loyal_border + 100 - the master's trust; a unit of
// the player's power may break away without retainers, one of a computer
// power only with one; nobody on the first turn.
TEST_F(ActorPhaseTest, WhoBreaksAway) {
  World();
  struct Case {
    const char* what;
    std::int32_t loyalty;
    bool playerPower;
    bool retainer;
    std::int32_t turn;
    bool defects;
  };
  const Case cases[] = {
      {"loyal at the border", 70, true, false, 3, false},
      {"one below", 69, true, false, 3, true},
      {"a computer power's unit without retainers", 10, false, false, 3, false},
      {"a computer power's unit with a retainer", 10, false, true, 3, true},
      {"the first turn", 10, true, true, 0, false},
  };
  for (const Case& c : cases) {
    data.SetPlayerPower(c.playerPower ? Power("red") : nullptr);
    UnitData& knight = Knight(c.loyalty);
    knight.members.clear();
    if (c.retainer) {
      UnitData* follower = data.CreateUnit("hundred", Power("red"), false);
      follower->retainer = true;
      knight.members.push_back(follower->id);
    }
    ctrl.turn = c.turn;
    EXPECT_EQ(Defects(knight), c.defects) << c.what;
    if (c.defects) {
      // Back for the next case.
      data.RemoveRoamer(&knight);
      knight.troopLeader = true;
      Spot("b")->AddTroop(knight);
    }
  }
}

// The unit leaves with its troop and roams at the target, where its war
// begins; named members of nearby troops who are disloyal follow it, each
// told before the departure.
TEST_F(ActorPhaseTest, AUnitBreaksAwayWithFollowers) {
  World();
  data.SetPlayerPower(Power("red"));
  UnitData& knight = Knight(0);
  UnitData* other = AddTroop("hundred", "b");
  UnitData* friend_ = data.CreateUnit("hundred", Power("red"), false);
  friend_->talent = true;
  friend_->loyalty = 0;
  other->members.push_back(friend_->id);
  Spot("b")->members.insert(friend_->id);
  ASSERT_TRUE(Defects(knight));

  EXPECT_EQ(knight.roamingSpot, "e");
  EXPECT_EQ(Spot("b")->members.count("knight"), 0u);
  EXPECT_EQ(wars.wars, std::vector<std::string>{"e: e knight;"});
  EXPECT_EQ(knight.members, std::vector<std::string>{friend_->id});
  EXPECT_TRUE(friend_->retainer);
  EXPECT_TRUE(other->members.empty());
  EXPECT_EQ(Spot("b")->members.count(friend_->id), 0u);
  ASSERT_EQ(comScreens.dialogs.size(), 2u);
  EXPECT_NE(comScreens.dialogs[0].text.find(Sjis("が離反して\n")), std::string::npos);
  EXPECT_NE(comScreens.dialogs[1].text.find(Sjis("から出奔しました")), std::string::npos);
}

// Under the leader flag the unit sets out from its own territory and its
// war waits for the flag's arrival; without a walking flag it starts at
// once.
TEST_F(ActorPhaseTest, ABreakAwayMarchesUnderTheFlagBeforeItsWar) {
  World();
  data.SetPlayerPower(Power("red"));
  for (const bool marches : {true, false}) {
    SCOPED_TRACE(marches);
    wars.wars.clear();
    comScreens.defectorMarches.clear();
    comScreens.marches = marches;
    UnitData& knight = Knight(0);
    ASSERT_TRUE(Defects(knight));
    EXPECT_EQ(comScreens.defectorMarches, std::vector<std::string>{"b to e"});
    EXPECT_EQ(knight.roamingSpot, "e");
    EXPECT_EQ(wars.wars.size(), marches ? 0u : 1u);
    data.RemoveRoamer(&knight);
    knight.troopLeader = true;
    Spot("b")->AddTroop(knight);
  }
}

// When one power holds at least raise_most_power percent of the shown
// territories nobody breaks away anywhere.
TEST_F(ActorPhaseTest, ADominantPowerStopsEveryBreakAway) {
  for (const auto& [percent, defects] : {std::pair{"80", true}, std::pair{"10", false}}) {
    SCOPED_TRACE(percent);
    TearDown();
    SetUp();
    World(std::string("context {\n  raise_most_power = ") + percent + "\n}\n");
    // Green, far the strongest, holds one territory of the five shown.
    for (int i = 0; i < 5; ++i) AddTroop("hundred", "d");
    ASSERT_EQ(ctrl.GetDominantPower(), Power("green"));
    data.SetPlayerPower(Power("red"));
    UnitData& knight = Knight(0);
    knight.actor = true;
    ctrl.phase = 1;
    decisions.RunActorStep(ctrl);
    EXPECT_EQ(knight.roamingSpot.empty(), !defects);
  }
}

// With actor_per 0 a talent of the player's power acts only with its actor
// flag; an empty actor list ends the phase in the call that built it.
TEST_F(ActorPhaseTest, WhoActs) {
  World("context {\n  actor_per = 0\n}\n");
  data.SetPlayerPower(Power("red"));
  Knight(100);
  ctrl.phase = 1;
  decisions.RunActorStep(ctrl);
  EXPECT_TRUE(ctrl.actorList.empty());
  EXPECT_EQ(ctrl.phase, 2);
  ctrl.phase = 1;
  Unit("knight")->actor = true;
  decisions.RunActorStep(ctrl);
  EXPECT_EQ(ctrl.actorList, std::vector<UnitData*>{Unit("knight")});
}

// A full troop swaps its last generic member for a roamer it can pay (the
// newcomer first in the list); a full troop of named members stops.
TEST_F(ActorPhaseTest, AnActorRecruitsAtItsTerritory) {
  World();
  UnitData& knight = *Unit("knight");
  knight.rank = 1;
  knight.money = 1000;
  std::vector<std::string> generic;
  for (int i = 0; i < 7; ++i) {
    generic.push_back(data.CreateUnit("soldier", Power("red"), false)->id);
    knight.members.push_back(generic.back());
    Spot("b")->members.insert(generic.back());
  }
  UnitData* roamer = data.CreateUnit("soldier", nullptr, false);
  data.MakeRoamer(*roamer, *Spot("b"));
  decisions.EmployPersons(knight);
  ASSERT_EQ(knight.members.size(), 7u);
  EXPECT_EQ(knight.members.front(), roamer->id);
  EXPECT_EQ(std::count(knight.members.begin(), knight.members.end(), generic.back()), 0);
  EXPECT_EQ(Spot("b")->members.count(generic.back()), 0u);
  EXPECT_EQ(Spot("b")->members.count(roamer->id), 1u);
  EXPECT_TRUE(roamer->roamingSpot.empty());
  EXPECT_TRUE(roamer->retainer);
  EXPECT_FALSE(roamer->troopLeader);

  // Named members only: nobody is dropped, the next roamer waits.
  for (const std::string& id : knight.members) Unit(id.c_str())->talent = true;
  UnitData* second = data.CreateUnit("soldier", nullptr, false);
  data.MakeRoamer(*second, *Spot("b"));
  decisions.EmployPersons(knight);
  EXPECT_EQ(second->roamingSpot, "b");
}

}  // namespace
