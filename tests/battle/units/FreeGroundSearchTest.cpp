// The search for free ground: what one troop's placing keeps from search to
// search in grid mode (the search from the centre gone on with, the cell
// classes found full) places every member where a search of its own would,
// counting the same points.

#include <cstdint>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/units/Deployment.h"
#include "battle/units/FreeGroundSearch.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

class FreeGroundSearchTest : public BattleTest {
 protected:
  struct Placed {
    std::int32_t x;
    std::int32_t y;
    bool dead;
    std::uint64_t probed;
    bool operator==(const Placed&) const = default;
  };

  // A fresh grid field of 8 x 6 cells with a pond, and a troop of simple
  // units placed one by one from the starts, keeping what the searches
  // learn or not.
  std::vector<Placed> PlaceAll(const std::vector<IntPoint>& starts, IntPoint fallback,
                               std::int32_t direction, bool keep) {
    LoadMap(8, 6, {{3, 2, "w"}, {4, 2, "w"}, {3, 3, "w"}}, {}, true);
    UnitData* leader = Record("fighter", redPower_);
    for (std::size_t i = 1; i < starts.size(); ++i)
      leader->members.push_back(Record("fighter", redPower_)->id);
    Troop* troop = MakeTroopOf(*red_, redPower_, *leader);
    EXPECT_TRUE(troop->members.front()->isSimple);
    FreeGround ground;
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      Unit& unit = *troop->members[i];
      const std::uint64_t probed =
          FreeGround::Place(keep ? &ground : nullptr, unit, starts[i].x, starts[i].y, direction,
                            fallback.x, fallback.y);
      placed.push_back({unit.footX, unit.footY, unit.dead, probed});
    }
    return placed;
  }
};

TEST_F(FreeGroundSearchTest, WhatAPlacingKeepsPlacesEveryMemberAsItsOwnSearchWould) {
  const IntPoint centre{128, 96};
  const IntPoint offStage{-5000, 96};
  const IntPoint corner{16, 16};
  const IntPoint otherClass{144, 112};
  struct Case {
    std::string name;
    std::vector<IntPoint> starts;
    std::int32_t direction;
  };
  std::vector<Case> cases{
      {"all from the centre", std::vector<IntPoint>(60, centre), 4},
      {"off the stage, so from the centre", std::vector<IntPoint>(60, offStage), 2},
      {"the centre and a corner of its class", {}, 7},
      {"two classes and the centre", {}, 0},
  };
  for (std::int32_t i = 0; i < 60; ++i) {
    cases[2].starts.push_back(i % 3 == 0 ? corner : offStage);
    cases[3].starts.push_back(i % 2 == 0 ? otherClass : i % 5 == 0 ? corner : centre);
  }
  for (const Case& c : cases) {
    const std::vector<Placed> own = PlaceAll(c.starts, centre, c.direction, false);
    const std::vector<Placed> kept = PlaceAll(c.starts, centre, c.direction, true);
    ASSERT_EQ(kept.size(), own.size());
    std::int32_t fallen = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
      EXPECT_EQ(kept[i], own[i]) << c.name << ", member " << i;
      fallen += own[i].dead ? 1 : 0;
    }
    // The field holds 45 units: the rest find no ground.
    EXPECT_EQ(fallen, 15) << c.name;
  }
}

}  // namespace
}  // namespace battletest
