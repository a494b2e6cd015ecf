// The search for free ground: what one troop's placing keeps from search to
// search, in grid mode and in a watched battle (the search from the centre
// gone on with, the classes found full for a kind of unit), places every
// member where a search of its own would, counting the same points.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "battle/units/Deployment.h"
#include "battle/units/FreeGroundSearch.h"
#include "battle/units/StaticUnit.h"
#include "world/ContextSettings.h"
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

  // A member of the watched case: its side (red attacks, blue defends),
  // definition, whether it retreats and whether it keeps close to its
  // allies (a smaller ally radius), and where its search starts.
  struct Member {
    bool blue;
    std::string definition;
    bool retreating;
    bool pressed;
    IntPoint start;
  };
  struct WatchedCase {
    std::string name;
    bool quarter;
    std::int32_t direction;
    std::vector<Member> members;
    // The last members stand already at the starts of as many first ones
    // when the searches begin: the first find them in the way, and their
    // own searches do not meet themselves.
    std::size_t standing = 0;
    // The field in cells and the formation's centre on it.
    IntPoint cells{12, 9};
    IntPoint centre{192, 144};
  };

  // The case's watched field with a gate of the red side and a unit of
  // each side standing near the centre, and its members placed one by one,
  // keeping what the searches learn or not.
  std::vector<Placed> PlaceAllWatched(const WatchedCase& c, bool keep) {
    stage_.quarterViewSetting = c.quarter;
    LoadMap(c.cells.x, c.cells.y);
    const IntPoint fallback = c.centre;
    MapObjectRecord gate;
    gate.definition.name = "gate";
    gate.definition.type = ObjectType::Break2;
    gate.definition.width = 64;
    gate.definition.height = 48;
    gate.definition.radius = 24;
    gate.hp = 100;
    gate.power = redPower_;
    gate.side = red_.get();
    auto* gateUnit = new StaticUnit(&manager_.window, fallback.x + 40, fallback.y, gate);
    // A gate of some width: units meet it at its radius.
    gateUnit->move = gateUnit->speed = 1;
    model_->AddObject(gateUnit);
    Place(*blue_, bluePower_, "fighter", fallback.x - 48, fallback.y + 16);
    Place(*red_, redPower_, "big", fallback.x, fallback.y - 80);
    UnitBattleCram = true;
    std::vector<Unit*> units;
    for (const Member& member : c.members) {
      Side& side = member.blue ? *blue_ : *red_;
      PowerData* power = member.blue ? bluePower_ : redPower_;
      Unit* unit = MakeTroop(side, power, {member.definition})->members.front();
      unit->retreating = member.retreating;
      if (member.pressed) unit->pressRadius = 6;
      units.push_back(unit);
    }
    for (std::size_t i = 0; i < c.standing; ++i) {
      units[units.size() - 1 - i]->PlaceAt(c.members[i].start.x, c.members[i].start.y, c.direction,
                                           0);
    }
    FreeGround ground;
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < units.size(); ++i) {
      Unit& unit = *units[i];
      const IntPoint start = c.members[i].start;
      const std::uint64_t probed = FreeGround::Place(keep ? &ground : nullptr, unit, start.x,
                                                     start.y, c.direction, fallback.x, fallback.y);
      placed.push_back({unit.footX, unit.footY, unit.dead, probed});
    }
    UnitBattleCram = false;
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

TEST_F(FreeGroundSearchTest, InAWatchedBattleWhatAPlacingKeepsPlacesEveryMemberAsItsOwnWould) {
  Define(R"(
class big : fighter {
  radius = 28
}
class small : fighter {
  radius = 6
}
class post : fighter {
  move = 0
  speed = 0
}
)");
  // The slots of a formation turned by the angle round the centre, row by
  // row: most lie off the field and search from the centre.
  const auto formation = [](std::size_t n, double angle, std::int32_t spacing,
                            IntPoint centre = {192, 144}) {
    std::vector<IntPoint> slots;
    const auto row = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (std::size_t i = 0; i < n; ++i) {
      const double lateral = (static_cast<std::int32_t>(i) % row - row / 2) * spacing;
      const double depth = static_cast<double>(static_cast<std::int32_t>(i) / row) * spacing;
      slots.push_back({centre.x + static_cast<std::int32_t>(lateral * std::cos(angle) +
                                                            depth * std::sin(angle)),
                       centre.y + static_cast<std::int32_t>(depth * std::cos(angle) -
                                                            lateral * std::sin(angle))});
    }
    return slots;
  };
  const auto members = [&](const std::vector<IntPoint>& starts, const auto& kindOf) {
    std::vector<Member> list;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      Member member = kindOf(i);
      member.start = starts[i];
      list.push_back(member);
    }
    return list;
  };
  const std::vector<IntPoint> square = formation(300, 0, 32);
  const std::vector<IntPoint> turned = formation(300, 0.6, 32);
  std::vector<WatchedCase> cases{
      {"one kind, flat", false, 0,
       members(square,
               [](std::size_t) {
                 return Member{false, "fighter", false, false, {}};
               })},
      {"radii and a post, turned", false, 3,
       members(turned,
               [](std::size_t i) {
                 const char* kinds[] = {"fighter", "big", "small", "fighter", "post"};
                 return Member{false, kinds[i % 5], false, false, {}};
               })},
      {"radii keeping one distance from their allies", false, 2,
       members(square,
               [](std::size_t i) {
                 const char* kinds[] = {"fighter", "small", "big"};
                 return Member{false, kinds[i % 3], false, true, {}};
               })},
      {"two sides, the gate passed by the retreating, the allies pressed", false, 6,
       members(turned,
               [](std::size_t i) {
                 return Member{i % 2 == 1, "fighter", i % 3 == 0, i % 4 == 0, {}};
               })},
      {"quarter view, kinds and sides", true, 5,
       members(turned,
               [](std::size_t i) {
                 const char* kinds[] = {"fighter", "small", "big"};
                 return Member{i % 7 == 0, kinds[i % 3], i % 5 == 0, false, {}};
               })},
      {"members standing already", false, 1,
       members(square,
               [](std::size_t i) {
                 return Member{false, "fighter", false, i % 2 == 0, {}};
               }),
       40},
  };
  // A field one cell wide in the quarter view: each class of points lies
  // along a thin slanted strip.
  const IntPoint strip{6120, 3060};
  cases.push_back(
      {"quarter view of a field one cell wide",
       true,
       2,
       members(formation(150, 0.3, 24, strip),
               [](std::size_t i) {
                 return Member{false, i % 2 == 0 ? "fighter" : "small", false, false, {}};
               }),
       0,
       {1, 255},
       strip});
  for (const WatchedCase& c : cases) {
    const std::vector<Placed> own = PlaceAllWatched(c, false);
    const std::vector<Placed> kept = PlaceAllWatched(c, true);
    ASSERT_EQ(kept.size(), own.size());
    std::size_t fallen = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
      EXPECT_EQ(kept[i], own[i]) << c.name << ", member " << i;
      fallen += own[i].dead ? 1 : 0;
    }
    // The field fills: some members stand, the others find no ground.
    EXPECT_GT(fallen, 0u) << c.name;
    EXPECT_LT(fallen, own.size()) << c.name;
  }
}

}  // namespace
}  // namespace battletest
