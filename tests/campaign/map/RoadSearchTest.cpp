// The road-graph searches on a fixture map with an escape road:
//
//   a(p) ── b(p) ── c(q) ·· f(p)     (c ·· f an escape road)
//    │               │
//   d(p) ── e(q) ────┘       g(p) ── h(q)   (apart)
//
// p owns a, b, d, f, g; q owns c, e, h.

#include <algorithm>

#include "MapFixture.h"
#include "campaign/map/MapRoadQueries.h"
#include "campaign/map/RoadSearch.h"
#include "campaign/map/SpotMarks.h"
#include "core/Random.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using maptest::MapTest;

constexpr const char* kScript = R"(
scenario s {
}
class soldier {
}
unit boss {
  class = soldier
  talent = on
}
spot a {
  x = 100
  y = 100
  member = soldier
}
spot b {
  x = 200
  y = 100
  capacity = 1
  member = boss
}
spot c {
  x = 300
  y = 100
  member = soldier
}
spot d {
  x = 100
  y = 200
  capacity = 1
  member = soldier
}
spot e {
  x = 200
  y = 200
}
spot f {
  x = 400
  y = 100
}
spot g {
  x = 100
  y = 400
  member = soldier
}
spot h {
  x = 200
  y = 400
}
)";

class RoadSearchTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    data_.spot_capacity = 4;
    Load(kScript);
    p_ = data_.GetOrCreatePower("p");
    q_ = data_.GetOrCreatePower("q");
    p_->territories = {"a", "b", "d", "f", "g"};
    q_->territories = {"c", "e", "h"};
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "h"}) Icon(id);
    ShowAll();
    Link("a", "b");
    Link("b", "c");
    Link("a", "d");
    Link("d", "e");
    Link("e", "c");
    Link("c", "f", true);
    Link("g", "h");
  }

  std::vector<std::string> Ids(const std::vector<Spot*>& icons) {
    std::vector<std::string> ids;
    for (Spot* icon : icons) ids.push_back(icon->id);
    return ids;
  }
  std::vector<std::string> Ids(const std::vector<SpotData*>& records) {
    std::vector<std::string> ids;
    for (SpotData* record : records) ids.push_back(record->id);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  SpotData* R(const char* id) { return data_.FindSpot(id); }

  PowerData* p_ = nullptr;
  PowerData* q_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(RoadSearchTest, WithinHopsByModeAndLimit) {
  RoadSearch search(table_, data_);
  EXPECT_EQ(Ids(search.GetSpotsWithinHops(At("a"), p_, 2, 0)), Names{});
  EXPECT_EQ(Ids(search.GetSpotsWithinHops(At("a"), p_, 2, 1)), (Names{"b", "d"}));
  EXPECT_EQ(Ids(search.GetSpotsWithinHops(At("a"), p_, 2, 2)), (Names{"b", "d", "c", "e"}));
  EXPECT_EQ(Ids(search.GetSpotsWithinHops(At("a"), p_, 0, 9)), (Names{"b", "d"}));
  EXPECT_EQ(Ids(search.GetSpotsWithinHops(At("a"), p_, 1, 9)), (Names{"c", "e"}));
  // The escape road leads nowhere; the neutral power has no id.
  EXPECT_EQ(Ids(search.GetSpotsWithinHops(At("f"), p_, 2, 9)), Names{});
  EXPECT_EQ(Ids(search.GetSpotsWithinHops(At("a"), data_.neutralPower.get(), 0, 9)), Names{});
}

TEST_F(RoadSearchTest, SortieSpotsNeedTroopsAndAFriendlyWay) {
  RoadSearch search(table_, data_);
  // Against e: a (2 hops through d), d (1 hop). b is 2 hops only over c.
  EXPECT_EQ(Ids(search.GetSortieSpots(At("e"), p_, nullptr, 2)), (Names{"d", "a"}));
  EXPECT_EQ(Ids(search.GetSortieSpots(At("e"), p_, nullptr, 1)), (Names{"d"}));
  // With q as ally b can pass c.
  EXPECT_EQ(Ids(search.GetSortieSpots(At("e"), p_, q_, 2)), (Names{"d", "a", "b"}));
  // f holds no troop and lies behind an escape road.
  EXPECT_EQ(Ids(search.GetSortieSpots(At("c"), p_, nullptr, 5)), (Names{"b", "a", "d"}));
}

TEST_F(RoadSearchTest, NearestFriendlyTerritoryWalksEscapeRoadsButNotForeignLand) {
  RoadSearch search(table_, data_);
  SeedRand(3);
  // From a: b full (capacity 1), d full: nothing of p within p's land has
  // room except through c, which is q's; none.
  EXPECT_EQ(search.FindNearestFriendlySpot(At("a"), p_, false), nullptr);
  // From c (q's), through the escape road to f, p's and empty.
  EXPECT_EQ(search.FindNearestFriendlySpot(At("c"), p_, false), R("f"));
  EXPECT_EQ(search.FindNearestFriendlySpot(At("a"), data_.neutralPower.get(), false), nullptr);
  // The start itself never answers.
  EXPECT_EQ(search.FindNearestFriendlySpot(At("g"), p_, false), nullptr);
  // Retreats on their way count as taken room: f is full, so the walk goes
  // on through p's full b to a.
  R("f")->retreatCount = 4;
  EXPECT_EQ(search.FindNearestFriendlySpot(At("c"), p_, false), R("a"));
}

TEST_F(RoadSearchTest, EvictionMovesThePlainTroopWhereThereIsRoom) {
  RoadSearch search(table_, data_);
  // d is full with a plain troop; the troop has nowhere to go (a has room
  // but is the start's own side: a has capacity 4).
  SpotData* answer = search.FindNearestFriendlySpot(At("a"), p_, true);
  ASSERT_EQ(answer, R("d"));
  // The moved troop now stands in a territory, never nowhere.
  std::vector<UnitData*> leaders;
  R("a")->GetTroopLeaders(leaders, false, false);
  EXPECT_EQ(leaders.size(), 2u);
  EXPECT_EQ(R("d")->CountTroops(), 0);
  // b holds only a talent: nothing is moved out of it.
  EXPECT_EQ(R("b")->CountTroops(), 1);
}

TEST_F(RoadSearchTest, EvictionWithoutRoomAnywhereMovesNothing) {
  RoadSearch search(table_, data_);
  R("a")->capacity = 1;
  EXPECT_EQ(search.FindNearestFriendlySpot(At("a"), p_, true), nullptr);
  EXPECT_EQ(R("d")->CountTroops(), 1);
  EXPECT_EQ(R("a")->CountTroops(), 1);
}

TEST_F(RoadSearchTest, NearestSpotFromCountsTheStart) {
  RoadSearch search(table_, data_);
  EXPECT_EQ(search.FindNearestSpotFrom(At("a")), R("a"));
  // From b (full): a, through p's land.
  EXPECT_EQ(search.FindNearestSpotFrom(At("b")), R("a"));
  R("f")->retreatCount = 9;  // retreats do not count here
  EXPECT_EQ(search.FindNearestSpotFrom(At("f")), R("f"));
}

TEST_F(RoadSearchTest, ConnectionsIgnoreEscapeRoadsAndForeignLandWhenAsked) {
  RoadSearch search(table_, data_);
  EXPECT_EQ(search.IsSpotConnected(At("a"), At("a"), false), -1);
  EXPECT_EQ(search.IsSpotConnected(At("a"), At("c"), false), 1);
  EXPECT_EQ(search.IsSpotConnected(At("a"), At("f"), false), 0);
  EXPECT_EQ(search.IsSpotConnected(At("a"), At("g"), false), 0);
  // Own-territory: c is q's even though b joins it directly.
  EXPECT_EQ(search.IsSpotConnected(At("b"), At("c"), true), 0);
  EXPECT_EQ(search.IsSpotConnected(At("b"), At("d"), true), 1);
}

TEST_F(RoadSearchTest, RoutesAndTheirTieRule) {
  RoadSearch search(table_, data_);
  EXPECT_EQ(Ids(search.FindRoute({}, R("a"), R("b"), nullptr)), (Names{"a", "b"}));
  EXPECT_EQ(Ids(search.FindRoute({}, R("a"), R("a"), nullptr)), (Names{"a"}));
  EXPECT_EQ(Ids(search.FindRoute({}, R("a"), R("f"), nullptr)), Names{});
  // a to c: two equal routes (a-b-c, a-d-e-c is longer), one shortest.
  EXPECT_EQ(Ids(search.FindRoute({}, R("a"), R("c"), nullptr)), (Names{"a", "b", "c"}));
  // p's land only: c is q's.
  EXPECT_EQ(Ids(search.FindRoute({p_}, R("a"), R("c"), nullptr)), Names{});
  EXPECT_EQ(Ids(search.FindRoute({p_}, R("a"), R("c"), R("c"))), (Names{"a", "b", "c"}));
  EXPECT_EQ(Ids(search.GetRoute(R("a"), R("d"), true)), (Names{"a", "d"}));

  // Two routes of equal length: walking back from the goal, the road that
  // was shown first wins.
  Link("b", "e");  // now a-b-e and a-d-e are equally short
  EXPECT_EQ(Ids(search.FindRoute({}, R("a"), R("e"), nullptr)), (Names{"a", "d", "e"}));
}

TEST_F(RoadSearchTest, OwnersWithoutTerritoriesAllowEveryTerritory) {
  RoadSearch search(table_, data_);
  PowerData* landless = data_.GetOrCreatePower("landless");
  ASSERT_NE(landless, nullptr);
  EXPECT_EQ(Ids(search.FindRoute({landless}, R("a"), R("c"), nullptr)), (Names{"a", "b", "c"}));
  // A start that nobody holds: its owner's list is empty too.
  q_->territories = {"c", "h"};
  EXPECT_EQ(search.IsSpotConnected(At("e"), At("a"), true), 1);
  EXPECT_EQ(Ids(search.GetRoute(R("e"), R("a"), true)), (Names{"e", "d", "a"}));
}

TEST_F(RoadSearchTest, ReachableSpotsWithoutZones) {
  RoadSearch search(table_, data_);
  EXPECT_EQ(Ids(search.GetReachableSpots(At("a"), false, false)), (Names{"b", "d"}));
  // f is p's but only behind q's c and an escape road.
  EXPECT_EQ(Ids(search.GetReachableSpots(At("f"), false, false)), Names{});
  // The search keeps its own result until the next call.
  const std::vector<SpotData*>& first = search.GetReachableSpots(At("a"), false, false);
  search.GetReachableSpots(At("g"), false, false);
  EXPECT_TRUE(first.empty());
}

TEST_F(RoadSearchTest, MoveStopWithoutZonesReachesTheTarget) {
  RoadSearch search(table_, data_);
  EXPECT_EQ(search.GetMoveStopSpot(R("b"), R("d")), R("d"));
  // A target of another power: the start.
  EXPECT_EQ(search.GetMoveStopSpot(R("b"), R("c")), R("b"));
}

TEST_F(RoadSearchTest, SeededRunsRepeat) {
  R("a")->capacity = 1;
  R("b")->capacity = 4;
  std::vector<SpotData*> answers;
  for (int run = 0; run < 2; ++run) {
    SeedRand(11);
    RoadSearch search(table_, data_);
    answers.push_back(search.FindNearestFriendlySpot(At("d"), p_, false));
  }
  EXPECT_EQ(answers[0], answers[1]);
  EXPECT_EQ(answers[0], R("b"));
}

TEST_F(RoadSearchTest, RuntimeAndRuleQueriesAnswerFromTheSearches) {
  MapRoadQueries queries(table_, data_);
  std::vector<std::string> ids;
  for (SpotData* record : queries.SpotsWithinHops(*R("a"), p_, 1, 2)) ids.push_back(record->id);
  EXPECT_EQ(ids, (Names{"c", "e"}));
  EXPECT_EQ(queries.IsSpotConnected(*R("a"), *R("a"), false), -1);
  EXPECT_EQ(queries.IsSpotConnected(*R("a"), *R("e"), false), 1);
  EXPECT_EQ(queries.IsSpotConnected(*R("b"), *R("c"), true), 0);
  EXPECT_EQ(queries.IsSpotConnected(*R("a"), *R("f"), false), 0);
  EXPECT_FALSE(queries.IsFlagMoving());
  queries.SetFlagSource([] { return true; });
  EXPECT_TRUE(queries.IsFlagMoving());

  ids.clear();
  for (SpotData* record : queries.SpotsWithinHops(*R("c"), nullptr, 2, 1))
    ids.push_back(record->id);
  EXPECT_EQ(ids, (Names{"b", "e"}));
  EXPECT_EQ(Ids(queries.ReachableSpots(*R("a"), true, false)), (Names{"b", "d"}));
}

class ZoneSearchTest : public RoadSearchTest {
 protected:
  void SetUp() override {
    RoadSearchTest::SetUp();
    Load("context {\n  zone0 = a, d\n  zone1 = b\n  zone2 = c, e\n}\n");
    data_.LoadZones("zone");
    data_.SetZonesOff(false);
    ASSERT_FALSE(data_.IsSameZone("a", "b"));
    ASSERT_TRUE(data_.IsSameZone("a", "d"));
  }
};

TEST_F(ZoneSearchTest, ReachableWithABudgetOfOne) {
  RoadSearch search(table_, data_);
  // Without the first-step flag every own neighbour counts one.
  EXPECT_EQ(Ids(search.GetReachableSpots(At("a"), false, false)), (Names{"b", "d"}));
  // With it, a first step across a border costs two.
  EXPECT_EQ(Ids(search.GetReachableSpots(At("a"), false, true)), (Names{"d"}));
}

TEST_F(ZoneSearchTest, UnreachableTerritoriesGetDimmedFlags) {
  MarkUnreachableSpots(table_, data_, *R("a"), true);
  EXPECT_FALSE(At("b")->flag.suppressed);
  EXPECT_FALSE(At("d")->flag.suppressed);
  EXPECT_TRUE(At("f")->flag.suppressed);
  EXPECT_TRUE(At("g")->flag.suppressed);
  EXPECT_FALSE(At("c")->flag.suppressed);  // another power's
  MarkUnreachableSpots(table_, data_, *R("a"), false);
  EXPECT_FALSE(At("f")->flag.suppressed);
  EXPECT_EQ(At("f")->flag.alpha, 255);
  // Without zones nothing is dimmed.
  data_.SetZonesOff(true);
  MarkUnreachableSpots(table_, data_, *R("a"), true);
  EXPECT_FALSE(At("g")->flag.suppressed);
}

TEST_F(ZoneSearchTest, MoveStopsBeforeCrossingABorder) {
  RoadSearch search(table_, data_);
  // d to b: the first step to a costs one, crossing into b's zone one more.
  EXPECT_EQ(search.GetMoveStopSpot(R("d"), R("b")), R("a"));
  EXPECT_EQ(search.GetMoveStopSpot(R("d"), R("a")), R("a"));
  data_.SetZonesOff(true);
  EXPECT_EQ(search.GetMoveStopSpot(R("d"), R("b")), R("b"));
}

}  // namespace
