// Troops of thousands of members: what making and placing them costs (the
// members the troop's own walks look at stay a few for each member), the
// extent of a troop made at once, the front of dead members its searches
// skip, and the units a side makes from its troops for one battle at most.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/combat/Summon.h"
#include "battle/units/BattleWeight.h"
#include "battle/units/Deployment.h"
#include "core/loop/Options.h"
#include "platform/memory/MemoryShares.h"
#include "world/ContextSettings.h"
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
    red_->ReleaseUnits();
    red_->Reset();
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
  const std::uint64_t small = VisitsToMakeAndPlace(110);
  const std::uint64_t large = VisitsToMakeAndPlace(330);
  // Nearly all of them found no ground.
  std::int32_t fallen = 0;
  for (const Unit* unit : red_->units) fallen += unit->dead ? 1 : 0;
  EXPECT_EQ(red_->units.size(), 662u);
  EXPECT_GT(fallen, 500);
  // Three times the members, three times the visits (nine times if every
  // member added or lost walked the troop).
  EXPECT_GT(small, 0u);
  EXPECT_LE(large, 4 * small) << small << " then " << large;
}

TEST_F(LargeTroopTest, PlacingOnAFullWatchedFieldCostsTheSameForEachMemberOfABiggerTroop) {
  const std::int32_t n = 50;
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

// The most units the battle makes from a troop of the definition on red,
// blue holding its units already: red's part with one unit more (a healer)
// past half the share, or the battle past the whole.
std::size_t Expected(std::uint64_t redHealerEach, std::uint64_t blueUnits,
                     std::uint64_t blueHealers) {
  const std::uint64_t unit = memshare::kBytesPerBattleUnit;
  const std::uint64_t entry = memshare::kBytesPerHealEntry;
  for (std::uint64_t red = 0;; ++red) {
    const std::uint64_t units = red + 1;
    // The leader is a fighter; the members heal when the definition does.
    const std::uint64_t healers = redHealerEach * (units - 1) + 1;
    const std::uint64_t larger = std::max(units, blueUnits);
    const std::uint64_t part = unit * units + entry * healers * larger;
    if (part > memshare::kBattleUnits / 2 ||
        part + unit * blueUnits + entry * blueHealers * larger > memshare::kBattleUnits)
      return red;
  }
}

// A battle's units weigh what they hold, both sides together: each unit as
// deployed, and each healer the list of a side's units it makes at every
// target search. A troop larger than the battle has room for makes its
// first members, a leader after it none; the units made, at their searches,
// hold no more than they were weighed at.
TEST_F(LargeTroopTest, ABattleMakesTheUnitsItsShareHoldsWeighedWithTheirHealersLists) {
  Define(R"(
class medic : fighter {
  skill = cure
}
)");
  // More members than the battle has room for, healers or not.
  const std::uint64_t most = memshare::kBattleUnits / memshare::kBytesPerBattleUnit;
  const struct Case {
    const char* what;
    const char* member;
    std::int32_t blueMedics;  // a blue troop made first, its leader a fighter
    std::size_t made;
  } cases[] = {
      {"fighters alone", "fighter", 0, Expected(0, 0, 0)},
      {"medics alone", "medic", 0, Expected(1, 0, 0)},
      {"fighters against 400 medics", "fighter", 400, Expected(0, 401, 400)},
      {"medics against 400 medics", "medic", 400, Expected(1, 401, 400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    red_->ReleaseUnits();
    red_->Reset();
    blue_->ReleaseUnits();
    blue_->Reset();
    LoadMap(10, 10, {}, {}, true);
    if (c.blueMedics > 0) {
      Troop* guard = MakeTroopOf(*blue_, bluePower_, *Leader(bluePower_, c.blueMedics, "medic"));
      ASSERT_NE(guard, nullptr);
      ASSERT_EQ(guard->members.size(), static_cast<std::size_t>(c.blueMedics) + 1);
    }
    const auto wanted = static_cast<std::int32_t>(most) + 2;
    UnitData* crowd = Leader(redPower_, wanted, c.member);
    Troop* troop = MakeTroopOf(*red_, redPower_, *crowd);
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->members.size(), c.made);
    EXPECT_EQ(red_->units.size(), c.made);
    EXPECT_EQ(troop->members.front()->data, crowd);
    EXPECT_EQ(troop->members.back()->data->id, crowd->members[c.made - 2]);
    EXPECT_LE(BattleUnitsWeight(*red_), memshare::kBattleUnits);
    // A leader after it finds no room and makes no troop; a summon neither.
    EXPECT_EQ(MakeTroopOf(*red_, redPower_, *Leader(redPower_, 3)), nullptr);
    EXPECT_EQ(red_->troops.size(), 1u);
    EXPECT_TRUE(SideRefusesSummons(red_.get()));

    // Every unit searches: the healers' lists are what they were weighed at.
    std::uint64_t listed = 0;
    for (Person* side : {static_cast<Person*>(red_.get()), static_cast<Person*>(blue_.get())}) {
      for (Unit* unit : side->units) {
        unit->searchTimer = UnitSearchBdr;
        unit->FindTargets();
        listed += unit->healList.size();
      }
    }
    const std::uint64_t healers = red_->HealerCount() + blue_->HealerCount();
    EXPECT_LE(memshare::kBytesPerBattleUnit * (red_->units.size() + blue_->units.size()) +
                  sizeof(UnitDistance) * listed,
              memshare::kBattleUnits);
    if (healers > 0) EXPECT_GT(listed, 0u);
  }
}

// A large real battle fights whole: 500 units a side, a fifth of them
// healers, and the side made first leaves the other its half.
TEST_F(LargeTroopTest, ABattleOfAThousandUnitsWithHealersFightsWhole) {
  Define(R"(
class medic : fighter {
  skill = cure
}
)");
  LoadMap(10, 10, {}, {}, true);
  for (const auto& [side, power] : {std::pair{red_.get(), redPower_}, {blue_.get(), bluePower_}}) {
    UnitData* leader = Leader(power, 399);
    for (std::int32_t i = 0; i < 100; ++i) leader->members.push_back(Record("medic", power)->id);
    Troop* troop = MakeTroopOf(*side, power, *leader);
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->members.size(), 500u);
    EXPECT_EQ(side->HealerCount(), 100u);
  }
  // A side past its half leaves the other its own.
  red_->ReleaseUnits();
  red_->Reset();
  blue_->ReleaseUnits();
  blue_->Reset();
  const auto crowd =
      static_cast<std::int32_t>(memshare::kBattleUnits / memshare::kBytesPerBattleUnit);
  ASSERT_NE(MakeTroopOf(*red_, redPower_, *Leader(redPower_, crowd)), nullptr);
  Troop* guard = MakeTroopOf(*blue_, bluePower_, *Leader(bluePower_, 499));
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->members.size(), 500u);
}

// Debug mode says once that units were left out.
TEST_F(LargeTroopTest, DebugModeSaysOnceThatABattleLeftUnitsOut) {
  LoadMap(10, 10, {}, {}, true);
  ResetBattleUnitsNotice();
  DebugMode = true;
  testing::internal::CaptureStderr();
  const auto wanted =
      static_cast<std::int32_t>(memshare::kBattleUnits / memshare::kBytesPerBattleUnit);
  MakeTroopOf(*red_, redPower_, *Leader(redPower_, wanted));
  MakeTroopOf(*red_, redPower_, *Leader(redPower_, 3));
  MakeTroopOf(*blue_, bluePower_, *Leader(bluePower_, 3));
  const std::string said = testing::internal::GetCapturedStderr();
  DebugMode = false;
  const std::string notice = "戦闘のユニットが多すぎます";
  const std::size_t first = said.find(notice);
  EXPECT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find(notice, first + 1), std::string::npos) << said;
  ResetBattleUnitsNotice();
}

}  // namespace
}  // namespace battletest
