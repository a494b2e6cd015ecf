// Putting the sides on the field: defenders dealt to castles, troops in a
// line, armies on the replace line, and the units of named points.

#include <algorithm>
#include <cmath>

#include "BattleFixture.h"
#include "battle/field/objects/Castler.h"
#include "battle/units/Deployment.h"
#include "support/MeteredWork.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace battletest {
namespace {

class DeploymentTest : public BattleTest {
 protected:
  // A spot of blue with n troop leaders stationed in it.
  SpotData* Fort(std::int32_t leaders) {
    SpotData* spot = data_.GetOrCreateSpot("fort");
    bluePower_->territories.insert("fort");
    for (std::int32_t i = 0; i < leaders; ++i) {
      UnitData* leader = Record("fighter", bluePower_);
      leader->troopLeader = true;
      spot->members.insert(leader->id);
    }
    return spot;
  }

  // Single-unit troops of red.
  std::vector<Troop*> Troops(std::int32_t n, bool frontLine = true,
                             const std::string& definition = "fighter") {
    std::vector<Troop*> troops;
    for (std::int32_t i = 0; i < n; ++i) {
      Troop* troop = MakeTroop(*red_, redPower_, {definition});
      troop->members[0]->data->frontLine = frontLine;
      troops.push_back(troop);
    }
    return troops;
  }

  static std::vector<std::int32_t> LeaderXs(const std::vector<Troop*>& troops) {
    std::vector<std::int32_t> xs;
    for (const Troop* troop : troops) xs.push_back(troop->members[0]->footX);
    return xs;
  }
};

TEST_F(DeploymentTest, DefendersAreDealtToTheCastlesAndTheLastTakesTheRest) {
  LoadMap(40, 40, {}, {{20, 35, 2, "@"}, {10, 10, 2, "@0"}, {20, 10, 2, "@1"}, {30, 10, 2, "@2"}});
  ASSERT_EQ(stage_.castles.size(), 4u);  // the loader adds castle -1 at the home point
  SpotData* fort = Fort(5);
  DeployBattle(stage_, *blue_, *red_, *fort, {}, {});
  ASSERT_EQ(blue_->troops.size(), 5u);
  std::vector<std::int32_t> numbers;
  for (const Troop* troop : blue_->troops) {
    ASSERT_NE(troop->deployPoint, nullptr);
    numbers.push_back(troop->deployPoint->number);
    EXPECT_LT(std::hypot(troop->members[0]->footX - troop->deployPoint->x,
                         troop->members[0]->footY - troop->deployPoint->y),
              64.0);
  }
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{-1, 0, 1, 2, 2}));
}

TEST_F(DeploymentTest, WithoutCastlesTheDefendersStandAtTheHomePoint) {
  // The home point faces up (its facing flag set).
  LoadMap(40, 40, {}, {{20, 20, 0x12, "@"}});
  SpotData* fort = Fort(3);
  DeployBattle(stage_, *blue_, *red_, *fort, {}, {});
  ASSERT_EQ(blue_->troops.size(), 3u);
  for (const Troop* troop : blue_->troops) {
    EXPECT_EQ(troop->members[0]->footY, 20 * 32 + 16);
    EXPECT_EQ(troop->deployPoint, nullptr);
  }
}

TEST_F(DeploymentTest, AnOddLineIsCentredAndTheWingsStopAtTheLimit) {
  LoadMap(40, 40);
  const std::vector<Troop*> troops = Troops(5);
  const std::int32_t w = troops[0]->extent;
  PlaceTroopsInLine(stage_, troops, 640, 640, false, 0);
  const std::vector<std::int32_t> xs = LeaderXs(troops);
  EXPECT_EQ(xs[0], 640);
  EXPECT_EQ(xs[1], 640 + w);
  EXPECT_EQ(xs[2], 640 - w);
  // btl_wingmax is 60 in the fixture's scenario: troops 8 pixels wide
  // spread 8 a step up to it and stand there beyond.
  Define("class tiny {\n super = fighter\n radius = 4\n}\n");
  const std::vector<Troop*> narrow = Troops(17, true, "tiny");
  ASSERT_EQ(narrow[0]->extent, 8);
  PlaceTroopsInLine(stage_, narrow, 640, 1000, false, 0);
  const std::vector<std::int32_t> line = LeaderXs(narrow);
  for (std::size_t i = 1; i + 2 < line.size(); i += 2) {
    const std::int32_t step = 8 * static_cast<std::int32_t>((i + 1) / 2);
    EXPECT_EQ(line[i], 640 + step) << i;
    EXPECT_EQ(line[i + 1], 640 - step) << i;
  }
  EXPECT_EQ(line[15], 700);
  EXPECT_EQ(line[16], 580);
}

TEST_F(DeploymentTest, AnEvenLineStartsHalfATroopOffTheCentre) {
  LoadMap(40, 40);
  const std::vector<Troop*> troops = Troops(2, false);
  const std::int32_t w = troops[0]->extent;
  PlaceTroopsInLine(stage_, troops, 640, 640, false, 0);
  EXPECT_EQ(LeaderXs(troops), (std::vector<std::int32_t>{640 + w / 2, 640 - w / 2}));
}

TEST_F(DeploymentTest, GatheredTroopsFormOnOnePoint) {
  LoadMap(40, 40);
  const std::vector<Troop*> troops = Troops(3);
  PlaceTroopsInLine(stage_, troops, 640, 640, true, 0);
  for (const Troop* troop : troops) {
    EXPECT_LT(std::hypot(troop->members[0]->footX - 640, troop->members[0]->footY - 640), 100.0);
  }
}

TEST_F(DeploymentTest, AReplaceLineOfNoWidthPutsArmiesOnTheCentre) {
  Define("context {\n btl_replace_line = 0\n}\n");
  LoadMap(40, 40, {}, {{20, 35, 2, "@"}});
  SpotData* fort = Fort(1);
  SpotData* origin = data_.GetOrCreateSpot("camp");
  Army army;
  army.origin = origin;
  UnitData* leader = Record("fighter", redPower_);
  leader->troopLeader = true;
  army.leaders.push_back(leader);
  army.size = 1;
  DeployBattle(stage_, *blue_, *red_, *fort, {army}, {});
  ASSERT_EQ(red_->troops.size(), 1u);
  const Unit* unit = red_->troops[0]->members[0];
  EXPECT_LT(std::hypot(unit->footX - 640, unit->footY - 640), 64.0);
}

TEST_F(DeploymentTest, NamedPointsMakeWildTroopsOfTheirSide) {
  Define(R"(
class bandit {
  super = fighter
  member = fighter, fighter
}
unit rebel {
  class = fighter
  red = on
}
)");
  LoadMap(40, 40, {}, {{10, 10, 2, "bandit"}, {30, 30, 2, "rebel"}});
  const std::vector<Unit*>& placed = PlaceNamedPointUnits(stage_, *blue_, *red_, 2);
  ASSERT_EQ(placed.size(), 4u);
  ASSERT_EQ(blue_->troops.size(), 1u);
  const Troop* bandits = blue_->troops[0];
  EXPECT_EQ(bandits->members.size(), 3u);
  EXPECT_TRUE(bandits->namedPoint);
  for (const Unit* unit : bandits->members) {
    EXPECT_TRUE(unit->isWild);
    EXPECT_TRUE(unit->isTemporary);
    EXPECT_LT(std::hypot(unit->footX - (10 * 32 + 16), unit->footY - (10 * 32 + 16)), 80.0);
  }
  // "red" puts the named unit on the other side, with that side's power.
  ASSERT_EQ(red_->troops.size(), 1u);
  EXPECT_FALSE(red_->troops[0]->namedPoint);
  EXPECT_EQ(red_->troops[0]->members[0]->power, redPower_);
  EXPECT_EQ(flow_.temporaryUnits.size(), 4u);
  // A map without named points places nothing.
  LoadMap(10, 10);
  EXPECT_TRUE(PlaceNamedPointUnits(stage_, *blue_, *red_, 0).empty());
}

TEST_F(DeploymentTest, PointsCrowdedWithTroopsArePlacedInProportionToTheUnitsPlaced) {
  // Fighters marked on 5 x 5 cells: each unit's search for free ground
  // looks among those placed before it, so their cost grows as the square
  // of their number unless the placing stops. 200 are a crowd placed whole.
  auto crowd = [](std::int32_t count) {
    std::vector<Marker> markers;
    for (std::int32_t i = 0; i < count; ++i)
      markers.push_back({18 + i % 5, 18 + i / 5 % 5, 2, "fighter"});
    return markers;
  };
  auto place = [&](std::int32_t count, std::int64_t work, std::size_t& placed) {
    LoadMap(40, 40, {}, crowd(count));
    return testsupport::FinishesWithin(work, [&] {
      const std::vector<Unit*>& units = PlaceNamedPointUnits(stage_, *blue_, *red_, 0);
      placed = units.size();
      for (const Unit* unit : units) EXPECT_FALSE(unit->dead);
    });
  };
  // The work of a unit made, with the few points an uncrowded unit tries.
  constexpr std::int64_t kUnitWork = 10'000;
  constexpr std::int64_t kSearchWork =
      Troop::kPlaceProbed * static_cast<std::int64_t>(kNamedPointProbesBesides);
  std::size_t placed = 0;
  ASSERT_TRUE(place(200, 200 * kUnitWork + kSearchWork, placed));
  EXPECT_EQ(placed, 200u);
  // 1,500 (60 a cell) would take some 50 times the work of 200; the search's share
  // holds the work near that of those it placed.
  const std::size_t troopsBefore = blue_->troops.size();
  ASSERT_TRUE(place(1500, 1500 * kUnitWork + 2 * kSearchWork, placed));
  EXPECT_GT(placed, 200u);
  EXPECT_LT(placed, 1500u);
  EXPECT_EQ(blue_->troops.size() - troopsBefore, placed) << "a troop for each point placed";
}

}  // namespace
}  // namespace battletest
