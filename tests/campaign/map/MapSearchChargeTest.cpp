// What the road searches cost a running script: every node and road a
// search visits is charged, so that a search's charge grows with the map it
// walks; outside a run the same search costs nothing and answers the same.
// The border of a power found in one look at each territory's roads answers
// as the hop search does, and the hop search that stops at its limit
// answers as the walk that went on past it.
//
// Two stars in one table: "a" with 10 spokes and "b" with 100, each with a
// hub at its centre, all of them p's; r owns a territory on no road.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "MapFixture.h"
#include "campaign/map/MapObjectCommands.h"
#include "campaign/map/MapRoadQueries.h"
#include "campaign/map/RoadSearch.h"
#include "core/WorkMeter.h"
#include "event/EventRunner.h"
#include "event/StatementBudget.h"
#include "event/expr/ConditionFunctions.h"
#include "event/services/WorldRecordQueries.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace {

using maptest::MapTest;

constexpr std::int64_t kPlenty = std::int64_t{1} << 60;

[[noreturn]] void Overrun(void*) {
  throw std::logic_error("a search went past a plentiful budget");
}

constexpr std::int32_t kSmall = 10;
constexpr std::int32_t kLarge = 100;

class MapSearchChargeTest : public MapTest {
 public:
  void SetUp() override {
    MapTest::SetUp();
    Load("scenario s {\n}\n");
    p_ = data_.GetOrCreatePower("p");
    r_ = data_.GetOrCreatePower("r");
    for (const auto& [star, spokes] : {std::pair{"a", kSmall}, std::pair{"b", kLarge}}) {
      const std::string hub = std::string(star) + "hub";
      Icon(hub);
      p_->territories.insert(hub);
      for (std::int32_t i = 0; i < spokes; ++i) {
        const std::string spoke = star + std::to_string(i);
        Icon(spoke);
        p_->territories.insert(spoke);
        // No territory has room: the nearest-room search walks the star.
        data_.FindSpot(spoke)->capacity = 0;
      }
      data_.FindSpot(hub)->capacity = 0;
    }
    r_->territories.insert(Icon("lone")->id);
    ShowAll();
    for (const auto& [star, spokes] : {std::pair{"a", kSmall}, std::pair{"b", kLarge}}) {
      for (std::int32_t i = 0; i < spokes; ++i)
        Link(std::string(star) + "hub", star + std::to_string(i));
    }
  }

  SpotData& R(const std::string& id) { return *data_.FindSpot(id); }
  std::vector<SpotData*> Spokes(const std::string& star) {
    std::vector<SpotData*> spokes;
    const std::int32_t count = star == "a" ? kSmall : kLarge;
    for (std::int32_t i = 0; i < count; ++i) spokes.push_back(&R(star + std::to_string(i)));
    return spokes;
  }

  // What the call charged a run with plenty of work left.
  static std::int64_t Charged(const std::function<void()>& call) {
    WorkMeter::Open(kPlenty, &Overrun, nullptr);
    call();
    const std::int64_t used = kPlenty - WorkMeter::Left();
    WorkMeter::Close();
    return used;
  }

  PowerData* p_ = nullptr;
  PowerData* r_ = nullptr;
};

std::vector<std::string> Ids(const std::vector<SpotData*>& spots) {
  std::vector<std::string> ids;
  for (const SpotData* spot : spots) ids.push_back(spot != nullptr ? spot->id : "-");
  return ids;
}

// The searches as the runtime asks them, on the star named: each answer as
// a list of names.
struct SearchCase {
  const char* what;
  std::function<std::vector<std::string>(MapSearchChargeTest&, MapRoadQueries&, const std::string&)>
      search;
};

TEST_F(MapSearchChargeTest, ASearchIsChargedByTheMapItVisitsAndAnswersTheSameUncharged) {
  using Test = MapSearchChargeTest;
  const SearchCase cases[] = {
      {"every territory next to the hub (storeNextSpot, isNext)",
       [](Test& t, MapRoadQueries& map, const std::string& star) {
         return Ids(map.SpotsWithinHops(t.R(star + "hub"), nullptr, 2, 1));
       }},
      {"every territory two hops from a spoke",
       [](Test& t, MapRoadQueries& map, const std::string& star) {
         return Ids(map.SpotsWithinHops(t.R(star + "0"), nullptr, 2, 2));
       }},
      {"whether p's spokes border r (isJoin of two powers)",
       [](Test& t, MapRoadQueries& map, const std::string& star) {
         return std::vector<std::string>{map.BordersPower(t.Spokes(star), *t.r_) ? "yes" : "no"};
       }},
      {"whether the first and the last spoke are joined (isJoin of two territories)",
       [](Test& t, MapRoadQueries& map, const std::string& star) {
         const std::string last = star + std::to_string(star == "a" ? kSmall - 1 : kLarge - 1);
         return std::vector<std::string>{
             std::to_string(map.IsSpotConnected(t.R(star + "0"), t.R(last), false))};
       }},
      {"whether a spoke reaches a missing one through its owner's land",
       [](Test& t, MapRoadQueries& map, const std::string& star) {
         return std::vector<std::string>{
             std::to_string(map.IsSpotConnected(t.R(star + "0"), t.R("lone"), true))};
       }},
      {"the nearest territory with room (none has room)",
       [](Test& t, MapRoadQueries& map, const std::string& star) {
         return Ids({map.NearestSpotWithRoom(t.R(star + "hub"))});
       }},
      {"where a march from a spoke to another stops",
       [](Test& t, MapRoadQueries& map, const std::string& star) {
         return Ids({map.MoveStopSpot(t.R(star + "0"), t.R(star + "1"))});
       }},
  };
  MapRoadQueries map(table_, data_);
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> answers[2];
    std::int64_t charges[2] = {};
    const char* stars[2] = {"a", "b"};
    for (int i = 0; i < 2; ++i) {
      const std::vector<std::string> uncharged = c.search(*this, map, stars[i]);
      EXPECT_FALSE(WorkMeter::IsOpen());
      charges[i] = Charged([&] { answers[i] = c.search(*this, map, stars[i]); });
      EXPECT_EQ(answers[i], uncharged);
    }
    // Ninety more spokes, each with its road, looked at at least once.
    EXPECT_GE(charges[1] - charges[0], kLarge - kSmall)
        << "charged " << charges[0] << " and " << charges[1];
  }
}

TEST_F(MapSearchChargeTest, WhatASpokeBordersCostsTheSameOnAnyStar) {
  // The spoke's one road and the hub at its end; the hub's other roads lie
  // past the limit and are never walked.
  MapRoadQueries map(table_, data_);
  std::int64_t charges[2] = {};
  const char* spokes[2] = {"a0", "b0"};
  for (int i = 0; i < 2; ++i) {
    charges[i] = Charged([&] {
      EXPECT_EQ(Ids(map.SpotsWithinHops(R(spokes[i]), nullptr, 2, 1)),
                std::vector<std::string>{std::string(1, spokes[i][0]) + "hub"});
      EXPECT_TRUE(map.BordersPower({&R(spokes[i])}, *p_));
    });
  }
  EXPECT_GT(charges[0], 0);
  EXPECT_EQ(charges[0], charges[1]);
  EXPECT_LT(charges[1], kLarge);
}

// The conditions and commands that search the map, run by a script: the
// work of a run grows with the map its statements search.
TEST_F(MapSearchChargeTest, AScriptPaysForTheMapItsStatementsSearch) {
  EventRunner runner;
  runner.data = &data_;
  runner.commands.Build();
  BuildConditionFunctionTable();
  runner.InstallExpressions();
  MapRoadQueries map(table_, data_);
  MapObjectCommands objects(table_, data_);
  WorldRecordQueries records;
  runner.SetMapQueries(&map);
  runner.SetMapObjectServices(&objects);
  runner.SetRecordQueries(&records);
  constexpr std::int32_t kPasses = 20;
  // % stands for the star's name.
  const char* statements[] = {"if (isJoin(%0, %9)) {\n add(n, 1)\n}",
                              "if (isNext(%0, %5, 2)) {\n add(n, 1)\n}",
                              "storeNextSpot(%hub, @next)"};
  std::int32_t loop = 0;
  for (const char* statement : statements) {
    SCOPED_TRACE(statement);
    std::int64_t work[2] = {};
    for (const char* star : {"a", "b"}) {
      std::string text = statement;
      for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at))
        text.replace(at, 1, star);
      const std::string name = "loop" + std::to_string(++loop);
      Load("event " + name + " {\n  set(i, 0)\n  while (i < " + std::to_string(kPasses) + ") {\n" +
           text + "\n    add(i, 1)\n  }\n}\n");
      runner.StartEvent(name, nullptr, nullptr, false);
      runner.RunEventScript(false, true);
      ASSERT_TRUE(runner.stack.Empty());
      work[star[0] - 'a'] = runner.statementBudget.WorkDone();
    }
    EXPECT_GE(work[1] - work[0], kPasses * (kLarge - kSmall))
        << "charged " << work[0] << " and " << work[1];
  }
}

// The walk of GetSpotsWithinHops as it was before it stopped at its limit:
// every node found is queued, and what lies past the limit is passed over
// when it is taken from the queue.
std::vector<Spot*> WalkPastTheLimit(Spot* start, const PowerData* power, std::int32_t mode,
                                    std::int32_t limit) {
  std::vector<Spot*> result;
  std::deque<std::pair<SpotElm*, std::int32_t>> queue{{start, 0}};
  std::set<const SpotElm*> visited{start};
  const bool hasId = power != nullptr && !power->id.empty();
  while (!queue.empty()) {
    auto [node, depth] = queue.front();
    queue.pop_front();
    if (depth > limit || node->IsEscapeRoad()) continue;
    if (node->IsTerritory()) {
      auto* icon = static_cast<Spot*>(node);
      if (icon != start) {
        const PowerData* owner = OwnerOf(*icon);
        const bool keep = mode == 0   ? (hasId && owner == power)
                          : mode == 1 ? (hasId && owner != power)
                                      : true;
        if (keep) result.push_back(icon);
      }
      ++depth;
    }
    for (SpotElm* next : node->neighbours) {
      if (visited.insert(next).second) queue.emplace_back(next, depth);
    }
  }
  return result;
}

// Random maps of 24 territories held by p, q, r or nobody, with roads,
// escape roads, roads shown and hidden again and a road from a territory
// to itself.
class RandomMapTest : public MapTest {
 protected:
  void Build(std::uint32_t seed) {
    table_.clear();
    std::mt19937 random(seed);
    Load("scenario s {\n}\n");
    PowerData* powers[3] = {data_.GetOrCreatePower("p"), data_.GetOrCreatePower("q"),
                            data_.GetOrCreatePower("r")};
    for (PowerData* power : powers) power->territories.clear();
    names_.clear();
    for (int i = 0; i < 24; ++i) {
      names_.push_back("t" + std::to_string(i));
      Icon(names_.back());
      if (const std::uint32_t owner = random() % 4; owner < 3)
        powers[owner]->territories.insert(names_.back());
    }
    ShowAll();
    for (int road = 0; road < 40; ++road) {
      const std::string& first = names_[random() % names_.size()];
      const std::string& second = names_[random() % names_.size()];
      const bool escape = random() % 5 == 0;
      const bool hidden = random() % 7 == 0;
      // A road filed again would replace the one the icons know.
      if (table_.count(RoadName(first, second, escape)) != 0) continue;
      SpotPath* made = Link(first, second, escape);
      if (hidden) made->Hide();
    }
  }
  std::vector<std::string> names_;
};

TEST_F(RandomMapTest, ABorderIsFoundWhereTheHopSearchFindsOne) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Build(seed);
    MapRoadQueries map(table_, data_);
    for (const char* power : {"p", "q", "r"}) {
      const PowerData& other = *data_.FindPower(power);
      for (const std::string& name : names_) {
        SpotData& spot = *data_.FindSpot(name);
        EXPECT_EQ(map.BordersPower({&spot}, other),
                  !map.SpotsWithinHops(spot, &other, 0, 1).empty())
            << "seed " << seed << ", " << name << " and " << power;
      }
    }
    // A power without an id borders nothing, as the hop search finds.
    EXPECT_FALSE(map.BordersPower({data_.FindSpot(names_[0])}, *data_.neutralPower));
  }
}

TEST_F(RandomMapTest, TheHopSearchAnswersAsTheWalkPastItsLimit) {
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    Build(seed);
    RoadSearch search(table_, data_);
    for (const std::string& name : names_) {
      Spot* start = At(name);
      const PowerData* powers[] = {data_.FindPower("p"), nullptr};
      for (const PowerData* power : powers) {
        for (std::int32_t mode = 0; mode < 3; ++mode) {
          for (std::int32_t limit = -1; limit < 5; ++limit) {
            EXPECT_EQ(search.GetSpotsWithinHops(start, power, mode, limit),
                      WalkPastTheLimit(start, power, mode, limit))
                << "seed " << seed << " from " << name << " mode " << mode << " limit " << limit;
          }
        }
      }
    }
  }
}

}  // namespace
