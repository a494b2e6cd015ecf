// Neutral monsters and roamers: troop counts from the settings, the roamer
// set and its queries, the two moving rules, raisable territories, and
// seeded runs that repeat.

#include "RulesTestSupport.h"
#include "core/Random.h"
#include "core/ScriptLimitError.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::RulesTest;

// Tests neutral monsters and roaming units. Placing monsters fills empty neutral territories with
// troops whose number and size come from the context settings, while a roamer stands at the spot
// named in its roamingSpot and changes it through MoveRoamers or MoveRoamerAway. Which spots are
// in reach, near or shown, and which power is dominant, is filled in by hand through rules_ and
// map_. As moves are random, several tests repeat them and compare the set of places seen; the
// last one seeds the generator to compare whole runs.
constexpr const char* kScript = R"(
scenario s {
}
class slime {
  level = 3
}
class bat {
  level = 2
}
spot den {
  monster = slime, bat
}
spot cave {
  monster = slime
}
spot field {
}
spot town {
  monster = slime
}
spot hill {
  no_raise = on
}
unit wanderer {
  class = slime
  yabo = 100
}
unit rooted {
  class = slime
  fix = on
}
unit homebody {
  class = slime
  fix = home
  home = far
}
unit late {
  class = slime
  enable = 5
}
unit agent {
  class = slime
  arbeit = fix
}
power red {
  member = town
}
)";

class RoamersTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Load(kScript);
    data_.spot_capacity = 8;
    // Leaders and Roamer dereference the spot they find without a check, so each spot a test names
    // has to exist by then. far, near1 and near2 have no block in the script and come from here
    // alone.
    for (const char* id : {"den", "cave", "field", "town", "hill", "far", "near1", "near2"}) {
      data_.GetOrCreateSpot(id);
    }
    red_ = data_.GetOrCreatePower("red");
  }

  void Settings(const std::string& context) { Load("context {\n" + context + "}\n"); }

  // The leaders stationed at the spot.
  std::vector<UnitData*> Leaders(const char* spot) {
    std::vector<UnitData*> leaders;
    data_.FindSpot(spot)->GetTroopLeaders(leaders, false, false);
    return leaders;
  }

  UnitData* Roamer(const char* name, const char* spot) {
    UnitData* unit = data_.CreateUnit(name, nullptr, false);
    data_.MakeRoamer(*unit, *data_.FindSpot(spot));
    return unit;
  }

  PowerData* red_ = nullptr;
};

TEST_F(RoamersTest, MonstersFillOnlyEmptyNeutralTerritories) {
  // Equal minimum and maximum take chance out of the troop count. The guard must be in cave before
  // the monsters are placed, because a single unit is enough for a territory to be passed over.
  Settings(" neutral_min = 2\n neutral_max = 2\n");
  UnitData* guard = data_.CreateUnit("slime", nullptr, false);
  data_.FindSpot("cave")->members.insert(guard->id);
  data_.PlaceNeutralMonsters();
  EXPECT_EQ(Leaders("den").size(), 2u);
  EXPECT_EQ(data_.FindSpot("cave")->members.size(), 1u);  // had a unit
  EXPECT_TRUE(data_.FindSpot("town")->members.empty());   // held by a power
  EXPECT_TRUE(data_.FindSpot("field")->members.empty());  // no monster list
  for (UnitData* leader : Leaders("den")) {
    EXPECT_TRUE(leader->troopLeader);
    EXPECT_TRUE(leader->roamingSpot.empty());
    for (const std::string& id : leader->members) {
      UnitData* member = data_.FindUnit(id);
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(member->unitClass, leader->unitClass);
      EXPECT_FALSE(member->troopLeader);
      EXPECT_TRUE(data_.FindSpot("den")->members.count(id));
      EXPECT_EQ(member->level, member->unitClass == "slime" ? 3 : 2);  // monster_level 0
    }
  }
}

TEST_F(RoamersTest, SpotCapacityLimitsTheTroops) {
  Settings(" neutral_min = 2\n neutral_max = 2\n");
  data_.spot_capacity = 1;
  data_.PlaceNeutralMonsters();
  EXPECT_EQ(Leaders("den").size(), 1u);
}

TEST_F(RoamersTest, MemberCountDefaultsBelowTheTroopSize) {
  Settings(" neutral_min = 3\n neutral_max = 3\n neutral_member_min = 7\n");
  data_.PlaceNeutralMonsters();
  ASSERT_EQ(Leaders("den").size(), 3u);
  // No maximum is set, yet each troop gets exactly the minimum of 7, so the default leaves no room
  // above it. Three troops of 1 + 7 make 24 units in a spot of capacity 8: the capacity counts
  // troops, not units.
  for (UnitData* leader : Leaders("den")) EXPECT_EQ(leader->members.size(), 7u);
}

// A member count past the world's most units (a context setting near the
// 32-bit limit would make monsters for ever) stops where the world is full.
TEST_F(RoamersTest, MonstersStopWhereTheWorldHoldsItsMostUnits) {
  // den and cave would each get a leader with 150,000 members, 300,002 units in all. The sum over
  // both spots shows that the units made before the limit all belong to a troop there.
  Settings(
      " neutral_min = 1\n neutral_max = 1\n neutral_member_min = 150000\n"
      " neutral_member_max = 150000\n");
  data_.PlaceNeutralMonsters();
  EXPECT_EQ(data_.units.size(), kMostUnits);
  EXPECT_EQ(data_.UnitsLeft(), 0u);
  std::size_t members = 0;
  for (const char* spot : {"den", "cave"}) {
    for (UnitData* leader : Leaders(spot)) members += 1 + leader->members.size();
  }
  EXPECT_EQ(members, kMostUnits);
}

TEST_F(RoamersTest, MonsterLevelSetsEveryLevel) {
  Load("scenario s {\n monster_level = 9\n}\n");
  Settings(
      " neutral_min = 1\n neutral_max = 1\n neutral_member_min = 2\n neutral_member_max = 2\n");
  data_.PlaceNeutralMonsters();
  // Without monster_level these slimes would have level 3 from their class.
  for (UnitData* leader : Leaders("cave")) {
    EXPECT_EQ(leader->level, 9);
    for (const std::string& id : leader->members) EXPECT_EQ(data_.FindUnit(id)->level, 9);
  }
}

TEST_F(RoamersTest, RoamerSetAndQueries) {
  UnitData* wanderer = Roamer("wanderer", "field");
  EXPECT_EQ(wanderer->troopOrder, 24);
  EXPECT_EQ(wanderer->roamingSpot, "field");
  UnitData* late = Roamer("late", "field");
  UnitData* agent = Roamer("agent", "town");
  agent->employer = "red";
  Roamer("wanderer", "field");  // a second unit of the same definition

  std::vector<UnitData*> list;
  // The list is reused, but each count stands for its own call. A last argument of true keeps
  // enabled roamers only. Naming a spot leaves out late even with false, while the count of 4 over
  // all spots includes it.
  EXPECT_EQ(data_.CollectRoamers(list, std::string_view("field"), 2, false).size(),
            2u);  // late is not enabled
  EXPECT_EQ(data_.CollectRoamers(list, std::nullopt, 2, false).size(), 4u);
  EXPECT_EQ(data_.CollectRoamers(list, std::nullopt, 2, true).size(), 3u);
  EXPECT_EQ(data_.CollectRoamers(list, std::nullopt, 0, false).size(), 3u);  // no free agents
  EXPECT_EQ(data_.CollectRoamers(list, std::nullopt, 1, false).size(), 3u);  // no hired ones
  EXPECT_EQ(data_.FindEnabledRoamer("late"), nullptr);
  // The enable turn itself counts: late has enable = 5 and is found at turn 5, not only after it.
  turn_.turn = 5;
  EXPECT_EQ(data_.FindEnabledRoamer("late"), late);
  EXPECT_EQ(data_.CollectRoamersInPower(red_, false).size(), 0u);
  EXPECT_EQ(data_.CollectRoamersInPower(red_, true), std::vector<UnitData*>{agent});
  EXPECT_TRUE(data_.CollectRoamersInPower(nullptr, true).empty());

  // Both wanderers answer to this name. The one that joined first is taken out, and three of the
  // four roamers remain.
  EXPECT_EQ(data_.RemoveRoamer(std::string_view("wanderer")), wanderer);
  EXPECT_TRUE(wanderer->roamingSpot.empty());
  EXPECT_EQ(data_.RemoveRoamer(std::string_view("nobody")), nullptr);
  EXPECT_EQ(data_.roamers.size(), 3u);
}

TEST_F(RoamersTest, MovesStayWithinReachAndMayStay) {
  rules_.within["field"] = {"near1", "near2"};
  std::set<std::string> seen;
  UnitData* wanderer = Roamer("wanderer", "field");
  // Each round starts from field again, so each result is one step from there, and field among the
  // results shows that staying is a possible outcome. If the three are equally likely, sixty
  // rounds miss one of them with a chance below one in ten billion.
  for (int i = 0; i < 60; ++i) {
    wanderer->roamingSpot = "field";
    data_.MoveRoamers();
    seen.insert(wanderer->roamingSpot);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"field", "near1", "near2"}));
}

TEST_F(RoamersTest, FixedAndLateRoamersStay) {
  rules_.within["field"] = {"near1"};
  UnitData* rooted = Roamer("rooted", "field");
  UnitData* homebody = Roamer("homebody", "field");
  UnitData* late = Roamer("late", "field");
  for (int i = 0; i < 10; ++i) data_.MoveRoamers();
  EXPECT_EQ(rooted->roamingSpot, "field");
  EXPECT_EQ(homebody->roamingSpot, "field");  // its home is out of reach
  EXPECT_EQ(late->roamingSpot, "field");
  data_.MoveRoamerAway(*red_, *rooted);
  EXPECT_EQ(rooted->roamingSpot, "field");
  // homebody moves for its home alone: near1 did not draw it away in ten rounds, and with far in
  // reach a single round takes it there.
  rules_.within["field"] = {"near1", "far"};
  data_.MoveRoamers();
  EXPECT_EQ(homebody->roamingSpot, "far");
}

TEST_F(RoamersTest, TurnedAwayRoamersLeaveThePower) {
  // town is red's and also within its own reach, so it has to be ruled out as a target, which
  // leaves den each time. With town as the only entry nothing remains, and the roamer stays.
  rules_.within["town"] = {"town", "den"};
  UnitData* wanderer = Roamer("wanderer", "town");
  for (int i = 0; i < 20; ++i) {
    wanderer->roamingSpot = "town";
    data_.MoveRoamerAway(*red_, *wanderer);
    EXPECT_EQ(wanderer->roamingSpot, "den");
  }
  rules_.within["town"] = {"town"};
  wanderer->roamingSpot = "town";
  data_.MoveRoamerAway(*red_, *wanderer);
  EXPECT_EQ(wanderer->roamingSpot, "town");  // no candidate left
}

TEST_F(RoamersTest, DominantPowerIsAvoided) {
  Settings(" roam_avoid = on\n");
  PowerData* blue = data_.GetOrCreatePower("blue");
  blue->territories = {"near1", "near2"};
  rules_.dominant = blue;
  rules_.within["field"] = {"near1", "near2", "den"};
  UnitData* agent = Roamer("agent", "field");
  for (int i = 0; i < 30; ++i) {
    agent->roamingSpot = "field";
    data_.MoveRoamers();
    EXPECT_TRUE(agent->roamingSpot == "field" || agent->roamingSpot == "den") << agent->roamingSpot;
  }
  // Every candidate belongs to the dominant power: the avoiding is undone.
  blue->territories = {"near1", "near2", "den", "field"};
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    agent->roamingSpot = "field";
    data_.MoveRoamers();
    seen.insert(agent->roamingSpot);
  }
  EXPECT_EQ(seen.size(), 4u);
  // Turned away, an ambitious roamer stays rather than enter it.
  UnitData* wanderer = Roamer("wanderer", "field");
  // MoveRoamers gave up the avoiding once nothing else was left. Being turned away does not, so
  // this roamer stays although three spots are in reach.
  data_.MoveRoamerAway(*red_, *wanderer);
  EXPECT_EQ(wanderer->roamingSpot, "field");
}

TEST_F(RoamersTest, HiredFreeAgentsFollowTheirEmployer) {
  red_->recentSpots = {"den"};
  rules_.near["den"] = {"cave"};
  UnitData* agent = Roamer("agent", "field");
  agent->employer = "red";
  std::set<std::string> seen;
  // The position is not reset between rounds, as the choice does not start from it: the agent goes
  // to a recent spot of red or to one near it, and has left field after the first round.
  for (int i = 0; i < 30; ++i) {
    data_.MoveRoamers();
    seen.insert(agent->roamingSpot);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"den", "cave"}));
}

TEST_F(RoamersTest, RaisableSpots) {
  map_.shown = {"den", "hill", "town", "cave"};
  std::vector<SpotData*> list;
  data_.CollectRaisableSpots(list);
  std::vector<std::string> ids;
  for (SpotData* spot : list) {
    ids.push_back(spot->id);
    EXPECT_EQ(spot->ownerCache, data_.neutralPower.get());
  }
  // Not hill (no_raise), not town (held), nor the hidden ones.
  EXPECT_EQ(ids, (std::vector<std::string>{"cave", "den"}));
}

TEST_F(RoamersTest, SeededRunsRepeat) {
  auto run = [this](std::uint32_t seed) {
    // Seeding and rebuilding the world at the start of each run leave the seed as the only
    // difference between runs. The run works with pointers obtained after Reset and does not touch
    // red_.
    SeedRand(seed);
    data_.Reset();
    data_.InitRecordTables();
    Load(kScript);
    Settings(" neutral_min = 1\n neutral_max = 4\n");
    data_.spot_capacity = 8;
    for (const char* id : {"den", "cave", "field", "near1", "near2"}) data_.GetOrCreateSpot(id);
    rules_.within["field"] = {"near1", "near2"};
    rules_.within["near1"] = {"field"};
    rules_.within["near2"] = {"field", "near1"};
    data_.PlaceNeutralMonsters();
    UnitData* a = Roamer("wanderer", "field");
    UnitData* b = Roamer("agent", "near1");
    std::string trace;
    for (int turn = 0; turn < 8; ++turn) {
      data_.MoveRoamers();
      trace += a->roamingSpot + "," + b->roamingSpot + ";";
    }
    // The member ids record how many monsters were placed and where, so a difference in placing
    // shows even if both roamers took the same path.
    for (const auto& [id, spot] : data_.spots) {
      for (const std::string& member : spot->members) trace += id + ":" + member + ";";
    }
    return trace;
  };
  const std::string first = run(7);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

}  // namespace
