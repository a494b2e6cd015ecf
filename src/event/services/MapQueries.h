#pragma once

// Road searches and moving markers of the strategy map, read by the event
// runtime. The campaign screens implement it; until they do, the base
// answers "nothing there": no spot lies within reach, no two spots are
// joined and no flag moves.

#include <cstdint>
#include <vector>

class PowerData;
class SpotData;

class MapQueries {
 public:
  virtual ~MapQueries() = default;

  // The spots within the hop limit of the start (roads do not count as hops;
  // the start excluded). Mode 0 only the power's spots, 1 only other
  // powers', 2 all.
  virtual std::vector<SpotData*> SpotsWithinHops(const SpotData& /*start*/,
                                                 const PowerData* /*power*/, std::int32_t /*mode*/,
                                                 std::int32_t /*hops*/) const {
    return {};
  }
  // Whether a spot of the power (one with an id) lies one hop from any of
  // the spots: what SpotsWithinHops(spot, &power, 0, 1) finds any of for
  // one of them, in one look at each spot's roads.
  virtual bool BordersPower(const std::vector<SpotData*>& /*spots*/,
                            const PowerData& /*power*/) const {
    return false;
  }
  // The spots of the start's owner reachable through its own territory
  // within the movement budget (with employment, the employment range).
  virtual std::vector<SpotData*> ReachableSpots(const SpotData& /*start*/, bool /*employment*/,
                                                bool /*firstStepZone*/) const {
    return {};
  }
  // 1 when reachable over shown roads, 0 when not, -1 for the same spot.
  virtual std::int32_t IsSpotConnected(const SpotData& /*from*/, const SpotData& /*to*/,
                                       bool /*ownOnly*/) const {
    return 0;
  }
  // The nearest territory of the start's owner, the start included, that
  // has room for one more troop (a road search in shuffled order); null
  // when none has room.
  virtual SpotData* NearestSpotWithRoom(const SpotData& /*start*/) const { return nullptr; }
  // The power's territories holding troops from which the target lies
  // within the hop limit through its own and the ally's territory (the
  // target's owner's without an ally), in the order the search found them.
  virtual std::vector<SpotData*> SortieSpots(const SpotData& /*target*/, PowerData* /*power*/,
                                             PowerData* /*ally*/, std::int32_t /*hops*/) const {
    return {};
  }
  // Where the start's owner stops on its route to the target in one turn
  // of zone steps: the target when it is reached, the start without a
  // route.
  virtual SpotData* MoveStopSpot(const SpotData& start, const SpotData& /*target*/) const {
    return const_cast<SpotData*>(&start);
  }
  // The hero flag or the first leader flag still moves along its route.
  virtual bool IsFlagMoving() const { return false; }
};
