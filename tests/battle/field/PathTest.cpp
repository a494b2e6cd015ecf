// The path graph and route search: regions, links and crossing points, the
// route cache with its composite key and its eviction, and repeatable
// results.

#include <cmath>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"

namespace {

using fieldtest::FakeSide;
using fieldtest::FakeUnit;
using fieldtest::MapBytes;
using fieldtest::StageRig;

const std::string kFree = std::string("\x00g\xFF", 3);
const std::string kWall = "\x02#\xFF";

// A map from rows of '.' (free) and '#' (blocked).
std::vector<std::uint8_t> Drawn(const std::vector<std::string>& rows) {
  std::vector<std::string> cells;
  for (const std::string& row : rows) {
    for (char c : row) cells.push_back(c == '#' ? kWall : kFree);
  }
  return MapBytes(static_cast<std::uint8_t>(rows[0].size()), static_cast<std::uint8_t>(rows.size()),
                  cells);
}

// A square map with a wall down the middle column, open only at the bottom
// two rows.
std::vector<std::uint8_t> WallWithGap(std::int32_t size) {
  std::vector<std::string> rows(static_cast<std::size_t>(size),
                                std::string(static_cast<std::size_t>(size), '.'));
  for (std::int32_t row = 0; row < size - 2; ++row)
    rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(size / 2)] = '#';
  return Drawn(rows);
}

TEST(PathTest, ACorridorIsOneRegion) {
  StageRig rig(false);
  rig.Load(Drawn({"############", "#..........#", "#..........#", "#..........#", "############"}));
  ASSERT_EQ(rig.model->Regions().size(), 1u);
  const Region& region = *rig.model->Regions()[0];
  EXPECT_EQ(region.left, 1);
  EXPECT_EQ(region.top, 1);
  EXPECT_EQ(region.right, 11);
  EXPECT_EQ(region.bottom, 4);
  EXPECT_TRUE(region.touchesBlocked);
  EXPECT_EQ(rig.model->RegionAt(5, 2), &region);
  EXPECT_EQ(rig.model->RegionAt(0, 0), nullptr);
}

TEST(PathTest, ASideOpeningSplitsTheCorridorAndLinksBothWays) {
  StageRig rig(false);
  rig.Load(Drawn({"############", "#..........#", "#..........#", "#..........#", "####....####",
                  "####....####", "############"}));
  const auto& regions = rig.model->Regions();
  ASSERT_GE(regions.size(), 2u);
  for (const auto& region : regions) {
    for (std::size_t i = 0; i < region->neighbours.size(); ++i) {
      const Region* other = region->neighbours[i];
      EXPECT_NE(other->LinkTo(region.get()), nullptr);  // both ways
      if (i > 0) {
        EXPECT_LT(region->neighbours[i - 1]->id, other->id);  // key order
      }
    }
  }
}

TEST(PathTest, CrossingPointsLieTwoCellsInsideOrAtTheMiddle) {
  Region t, wide, narrow;
  t.id = 0, t.left = 0, t.top = 0, t.right = 10, t.bottom = 3;
  wide.id = 1, wide.left = 2, wide.top = 3, wide.right = 9, wide.bottom = 7;
  narrow.id = 2, narrow.left = 10, narrow.top = 0, narrow.right = 14, narrow.bottom = 3;
  Region::Link(&t, &wide);
  Region::Link(&t, &narrow);
  std::int32_t x = 0, y = 0;
  // Below, a 7-cell edge: x kept 2 cells inside its ends.
  ASSERT_TRUE(t.GetPortalPoint(&wide, 0, 0, x, y));
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 2);
  t.GetPortalPoint(&wide, 100, 0, x, y);
  EXPECT_EQ(x, 6);
  t.GetPortalPoint(&wide, 5, 0, x, y);
  EXPECT_EQ(x, 5);
  // From below toward the region above: one cell further inside.
  wide.GetPortalPoint(&t, 5, 0, x, y);
  EXPECT_EQ(y, 4);
  // To the right, a 3-cell edge: its middle.
  t.GetPortalPoint(&narrow, 0, 0, x, y);
  EXPECT_EQ(x, 9);
  EXPECT_EQ(y, 1);
  narrow.GetPortalPoint(&t, 0, 0, x, y);
  EXPECT_EQ(x, 11);
  Region lonely;
  EXPECT_FALSE(t.GetPortalPoint(&lonely, 0, 0, x, y));
}

// The route search reads crossings from the rules worked out when the graph
// is built; they must give the very points the links give, on every side,
// on edges too narrow to clamp in and wide ones, from cells before, on and
// past either end.
TEST(PathTest, PortalRulesCrossWhereTheLinksDo) {
  for (std::int32_t span = 1; span <= 9; ++span) {
    auto rect = [](Region& r, std::int32_t id, std::int32_t left, std::int32_t top,
                   std::int32_t right, std::int32_t bottom) {
      r.id = r.index = id;
      r.left = left, r.top = top, r.right = right, r.bottom = bottom;
    };
    Region centre, above, left, below, right;
    rect(centre, 0, 10, 10, 20, 20);
    rect(above, 1, 12, 6, 12 + span, 10);
    rect(left, 2, 6, 11, 10, 11 + span);
    rect(below, 3, 11, 20, 11 + span, 24);
    rect(right, 4, 20, 13, 24, 13 + span);
    for (Region* other : {&above, &left, &below, &right}) Region::Link(&centre, other);
    ASSERT_EQ(centre.links.size(), 4u);
    for (const RegionLink& link : centre.links) {
      const PortalRule rule = PortalRule::Of(link);
      EXPECT_EQ(rule.neighbour, link.neighbour->index);
      for (std::int32_t px = 0; px <= 30; ++px) {
        for (std::int32_t py = 0; py <= 30; py += 3) {
          std::int32_t x = 0, y = 0, ruleX = 0, ruleY = 0;
          Region::PortalPoint(link, px, py, x, y);
          rule.Point(px, py, ruleX, ruleY);
          EXPECT_EQ(ruleX, x) << "side " << link.side << " span " << span << " from " << px << ","
                              << py;
          EXPECT_EQ(ruleY, y) << "side " << link.side << " span " << span << " from " << px << ","
                              << py;
        }
      }
    }
  }
}

TEST(PathTest, RoutesGoAroundWallsAndRepeat) {
  StageRig rig(false);
  rig.Load(WallWithGap(20));
  FakeSide side(1, false);
  FakeUnit unit(&side, 0, 0);
  const std::vector<IntPoint> route =
      rig.model->FindRoute(false, &unit, 2 * 32, 2 * 32, 17 * 32, 2 * 32);
  ASSERT_FALSE(route.empty());
  bool throughGap = false;
  for (const IntPoint& p : route) throughGap = throughGap || p.y >= 18 * 32;
  EXPECT_TRUE(throughGap);
  // The same blocks answer from the cache; another model gives the same.
  EXPECT_EQ(&rig.model->FindRoute(false, &unit, 2 * 32 + 8, 2 * 32, 17 * 32, 2 * 32),
            &rig.model->FindRoute(false, &unit, 2 * 32, 2 * 32, 17 * 32, 2 * 32));
  StageRig again(false);
  again.Load(WallWithGap(20));
  EXPECT_EQ(again.model->FindRoute(false, &unit, 2 * 32, 2 * 32, 17 * 32, 2 * 32), route);
  // Within one region, or with a clear straight way, the route is empty.
  EXPECT_TRUE(rig.model->FindRoute(false, &unit, 2 * 32, 2 * 32, 3 * 32, 5 * 32).empty());
  unit.player = true;
  EXPECT_TRUE(rig.model->FindRoute(false, &unit, 2 * 32, 19 * 32, 17 * 32, 19 * 32).empty());
}

TEST(PathTest, LongLegsAreSubdividedEverySixtyFourPixels) {
  StageRig rig(false);
  rig.Load(WallWithGap(40));
  FakeSide side(1, false);
  FakeUnit unit(&side, 0, 0);
  const std::vector<IntPoint> route =
      rig.model->FindRoute(false, &unit, 2 * 32, 2 * 32, 37 * 32, 2 * 32);
  ASSERT_FALSE(route.empty());
  for (std::size_t i = 1; i < route.size(); ++i) {
    const double dx = route[i].x - route[i - 1].x, dy = route[i].y - route[i - 1].y;
    EXPECT_LE(std::sqrt(dx * dx + dy * dy), 2 * 64.0 + 1) << i;
  }
}

TEST(PathTest, QuickSearchesAreCachedApartAndFindTheFullRouteFirst) {
  StageRig rig(false);
  rig.Load(WallWithGap(20));
  NewGameModel& model = *rig.model;
  const std::int32_t s = model.BlockIdAt(2, 2), e = model.BlockIdAt(17, 2);
  const auto& quick = model.FindRoute(true, nullptr, 2 * 32, 2 * 32, 17 * 32, 2 * 32);
  EXPECT_FALSE(quick.empty());
  EXPECT_TRUE(model.IsRouteCached(s, e, true));
  EXPECT_FALSE(model.IsRouteCached(s, e, false));
  const auto& full = model.FindRoute(false, nullptr, 2 * 32, 2 * 32, 17 * 32, 2 * 32);
  EXPECT_TRUE(model.IsRouteCached(s, e, false));
  EXPECT_EQ(&model.FindRoute(true, nullptr, 2 * 32, 2 * 32, 17 * 32, 2 * 32), &full);
}

TEST(PathTest, TheRouteCacheEvictsTheOldestAtItsLimit) {
  StageRig rig(false);
  rig.Load(WallWithGap(64));
  NewGameModel& model = *rig.model;
  // Distinct block pairs across the wall: starts on the left, ends on the
  // right, two cells apart so that each is its own block.
  std::vector<std::pair<IntPoint, IntPoint>> pairs;
  for (std::int32_t sy = 0; sy < 60 && pairs.size() < NewGameModel::kRouteCacheLimit; sy += 2) {
    for (std::int32_t sx = 0; sx < 30 && pairs.size() < NewGameModel::kRouteCacheLimit; sx += 2) {
      for (std::int32_t ey = 0; ey < 60 && pairs.size() < NewGameModel::kRouteCacheLimit; ey += 2) {
        pairs.push_back({{sx, sy}, {34 + (ey / 2) % 28, ey}});
      }
    }
  }
  ASSERT_EQ(pairs.size(), NewGameModel::kRouteCacheLimit);
  auto key = [&](const std::pair<IntPoint, IntPoint>& p) {
    return std::pair{model.BlockIdAt(p.first.x, p.first.y),
                     model.BlockIdAt(p.second.x, p.second.y)};
  };
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& [from, to] = pairs[i];
    model.FindRoute(false, nullptr, from.x * 32 + 16, from.y * 32 + 16, to.x * 32 + 16,
                    to.y * 32 + 16);
    if (i + 2 == pairs.size()) {
      EXPECT_EQ(model.RouteCacheSize(), NewGameModel::kRouteCacheLimit - 1);
      EXPECT_TRUE(model.IsRouteCached(key(pairs[0]).first, key(pairs[0]).second, false));
    }
  }
  EXPECT_EQ(model.RouteCacheSize(), NewGameModel::kRouteCacheLimit - 1);
  EXPECT_FALSE(model.IsRouteCached(key(pairs[0]).first, key(pairs[0]).second, false));
  EXPECT_TRUE(model.IsRouteCached(key(pairs[1]).first, key(pairs[1]).second, false));
  EXPECT_TRUE(model.IsRouteCached(key(pairs.back()).first, key(pairs.back()).second, false));
}

TEST(PathTest, AUnitInsideAWallStartsAtTheNearestRegionCell) {
  StageRig rig(false);
  rig.Load(WallWithGap(20));
  // From inside the wall toward the right: starts in the region to the
  // right of the wall, which the goal shares.
  EXPECT_TRUE(rig.model->FindRoute(false, nullptr, 10 * 32 + 16, 2 * 32, 17 * 32, 2 * 32).empty());
  // A map without free cells has no regions and no routes.
  rig.Load(Drawn({"###", "###"}));
  EXPECT_TRUE(rig.model->Regions().empty());
  EXPECT_TRUE(rig.model->FindRoute(false, nullptr, 0, 0, 80, 40).empty());
}

}  // namespace
