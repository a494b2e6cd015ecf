// Troops of thousands of members: what making and placing them costs (the
// members the troop's own walks look at stay a few for each member), the
// extent of a troop made at once, the front of dead members its searches
// skip, and the units a side makes from its troops for one battle at most.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/units/Deployment.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

class LargeTroopTest : public BattleTest {
 protected:
  // A leader record of the power with n members of the definition.
  UnitData* Leader(PowerData* power, std::int32_t members,
                   const std::string& definition = "fighter") {
    UnitData* leader = Record("fighter", power);
    leader->troopLeader = true;
    for (std::int32_t i = 0; i < members; ++i)
      leader->members.push_back(Record(definition, power)->id);
    return leader;
  }

  // The members two troops of n members each look at while they are made
  // and placed on an empty grid field of 10 x 10 cells: the first fills the
  // field and leaves most of its members without ground, the second finds
  // none from its leader on.
  std::uint64_t VisitsToMakeAndPlace(std::int32_t n) {
    LoadMap(10, 10, {}, {}, true);
    std::uint64_t visits = 0;
    for (std::int32_t i = 0; i < 2; ++i) {
      Troop* troop = MakeTroopOf(*red_, redPower_, *Leader(redPower_, n));
      troop->ArrangeFormation(160, 160, 0);
      visits += troop->MemberVisits();
    }
    return visits;
  }

  // The points tested for ground while two troops of n members each are
  // placed on a watched field of 6 x 6 cells: the first fills it and leaves
  // most of its members without ground, the second finds none.
  std::uint64_t GroundTestsOnAFullWatchedField(std::int32_t n) {
    LoadMap(6, 6);
    std::uint64_t tests = 0;
    std::int32_t fallen = 0;
    for (std::int32_t i = 0; i < 2; ++i) {
      Troop* troop = MakeTroopOf(*red_, redPower_, *Leader(redPower_, n));
      troop->ArrangeFormation(96, 96, 0);
      tests += troop->GroundTests();
      for (const Unit* unit : troop->members) fallen += unit->dead ? 1 : 0;
    }
    EXPECT_GT(fallen, 2 * n - 60) << n;
    return tests;
  }
};

TEST_F(LargeTroopTest, MakingAndPlacingCostsTheSameForEachMemberOfABiggerTroop) {
  const std::uint64_t small = VisitsToMakeAndPlace(200);
  const std::uint64_t large = VisitsToMakeAndPlace(800);
  // Nearly all of them found no ground.
  std::int32_t fallen = 0;
  for (const Unit* unit : red_->units) fallen += unit->dead ? 1 : 0;
  EXPECT_GT(fallen, 1700);
  // Four times the members, four times the visits (sixteen times if every
  // member added or lost walked the troop).
  EXPECT_GT(small, 0u);
  EXPECT_LE(large, 5 * small) << small << " then " << large;
}

TEST_F(LargeTroopTest, PlacingOnAFullWatchedFieldCostsTheSameForEachMemberOfABiggerTroop) {
  const std::int32_t n = 150;
  const std::uint64_t small = GroundTestsOnAFullWatchedField(n);
  const std::uint64_t large = GroundTestsOnAFullWatchedField(4 * n);
  // The 6n members more test a few points each, not every point of the
  // field.
  EXPECT_GT(small, 0u);
  EXPECT_LE(large - std::min(large, small), 2u * 6 * n) << small << " then " << large;
}

TEST_F(LargeTroopTest, ATroopMadeAtOnceMeasuresTheExtentOfOneBuiltMemberByMember) {
  Define(R"(
class big : fighter {
  radius = 40
}
class small : fighter {
  radius = 10
}
class post : fighter {
  move = 0
  speed = 0
  radius = 24
}
unit captain {
  class = fighter
  talent = on
  breast_width = 4
}
)");
  LoadMap(40, 40);
  struct Case {
    std::string leader;
    std::vector<std::string> members;
  } cases[] = {
      {"fighter", {}},
      {"fighter", std::vector<std::string>(8, "fighter")},
      {"big", {"small", "big", "small", "small", "big"}},
      {"post", {"post", "fighter", "post"}},
      {"captain", std::vector<std::string>(10, "small")},
  };
  for (const Case& c : cases) {
    UnitData* leader = Record(c.leader, redPower_);
    std::vector<std::string> definitions{c.leader};
    for (const std::string& member : c.members) {
      leader->members.push_back(Record(member, redPower_)->id);
      definitions.push_back(member);
    }
    Troop* atOnce = MakeTroopOf(*red_, redPower_, *leader);
    Troop* oneByOne = MakeTroop(*red_, redPower_, definitions);
    ASSERT_EQ(atOnce->members.size(), definitions.size());
    EXPECT_GT(atOnce->extent, 0) << c.leader;
    EXPECT_EQ(atOnce->extent, oneByOne->extent) << c.leader;
    const std::int32_t made = atOnce->extent;
    atOnce->UpdateExtent();
    EXPECT_EQ(atOnce->extent, made) << c.leader;
  }
}

TEST_F(LargeTroopTest, SearchesSkipTheDeadFrontUntilAMemberStandsAgain) {
  LoadMap(40, 40);
  Troop* troop = MakeTroop(*red_, redPower_, std::vector<std::string>(6, "fighter"));
  std::vector<Unit*>& members = troop->members;
  for (std::size_t i = 0; i < members.size(); ++i)
    members[i]->PlaceAt(200 + 40 * static_cast<std::int32_t>(i), 300, 4, 0);
  struct Step {
    std::size_t fallen;   // the member that falls, or none
    std::size_t revived;  // the member that stands again, or none
    std::size_t first;    // the first living member after the step
  };
  constexpr std::size_t kNone = 99;
  const Step steps[] = {
      {0, kNone, 1}, {1, kNone, 2}, {3, kNone, 2}, {2, kNone, 4},
      {kNone, 1, 1}, {1, kNone, 4}, {kNone, 0, 0},
  };
  for (const Step& step : steps) {
    if (step.fallen != kNone) members[step.fallen]->MarkDead();
    if (step.revived != kNone) members[step.revived]->PlaceAt(0, 0, 4, 2);
    EXPECT_EQ(troop->FirstLiving(), members[step.first])
        << "after " << step.fallen << " fell, " << step.revived << " stood";
    EXPECT_EQ(troop->NextLivingMember(true), members[step.first]);
  }
  // The last living member lost ends the troop.
  for (Unit* unit : members) unit->MarkDead();
  EXPECT_EQ(troop->FirstLiving(), nullptr);
  EXPECT_TRUE(troop->ended);
}

TEST_F(LargeTroopTest, ASideMakesItsMostUnitsAndLeavesTheLastMembersOut) {
  LoadMap(10, 10, {}, {}, true);
  // Three members more than the side makes: the last three are left out.
  const auto wanted = static_cast<std::int32_t>(kMostSideUnits) + 2;
  UnitData* crowd = Leader(redPower_, wanted);
  Troop* troop = MakeTroopOf(*red_, redPower_, *crowd);
  ASSERT_NE(troop, nullptr);
  ASSERT_EQ(troop->members.size(), kMostSideUnits);
  EXPECT_EQ(red_->units.size(), kMostSideUnits);
  EXPECT_EQ(troop->members.front()->data, crowd);
  EXPECT_EQ(troop->members.back()->data->id, crowd->members[kMostSideUnits - 2]);
  // A leader after it finds the side full and makes no troop.
  EXPECT_EQ(MakeTroopOf(*red_, redPower_, *Leader(redPower_, 3)), nullptr);
  EXPECT_EQ(red_->troops.size(), 1u);
  EXPECT_EQ(red_->units.size(), kMostSideUnits);

  // The other side's troop is made whole.
  UnitData* guard = Leader(bluePower_, 7);
  Troop* whole = MakeTroopOf(*blue_, bluePower_, *guard);
  ASSERT_NE(whole, nullptr);
  ASSERT_EQ(whole->members.size(), 8u);
  for (std::size_t i = 1; i < whole->members.size(); ++i)
    EXPECT_EQ(whole->members[i]->data->id, guard->members[i - 1]);
}

}  // namespace
}  // namespace battletest
