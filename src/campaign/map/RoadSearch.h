#pragma once

// The searches over the strategy map's road graph: breadth-first walks with
// a first-in first-out queue from icon to road to icon through the nodes'
// neighbour lists. Escape roads are walked only by the two nearest-
// territory searches. Every result lists nodes in the order the walk found
// them, so that a seeded run repeats.

#include <cstdint>
#include <map>
#include <vector>

#include "flow/MapObjectTable.h"

class GameData;
class PowerData;
class SpotData;
class Spot;

class RoadSearch {
 public:
  RoadSearch(const MapObjectMap& table, GameData& data) : table_(table), data_(data) {}

  // The territory's icon, or null when it has none.
  Spot* IconOf(const SpotData* record) const;

  // 1. The icons within the hop limit of the start, the start excluded.
  // Mode 0 keeps the power's territories, 1 other powers', others all; a
  // power without an id gets nothing in modes 0 and 1.
  std::vector<Spot*> GetSpotsWithinHops(Spot* start, const PowerData* power, std::int32_t mode,
                                        std::int32_t limit) const;
  // 2. The power's territories with troops from which the target lies
  // within the limit through the allowed territories.
  std::vector<Spot*> GetSortieSpots(Spot* target, PowerData* power, PowerData* ally,
                                    std::int32_t limit) const;
  // 3. The nearest territory of the power other than the start with room
  // for one more troop (retreats counted), through the power's territories.
  // With evict a full territory makes room by moving out a plain troop,
  // which goes to the nearest territory with room for it; without such a
  // place nothing is moved.
  SpotData* FindNearestFriendlySpot(Spot* start, PowerData* power, bool evict) const;
  // 4. Where the start's owner stops on its route to the target in one
  // turn of zone steps.
  SpotData* GetMoveStopSpot(SpotData* start, SpotData* target);
  // 5. The owner's territories reachable from the start within the budget
  // of zone steps; kept until the next call.
  const std::vector<SpotData*>& GetReachableSpots(Spot* start, bool employment, bool firstStepZone);
  // 6. The nearest territory of the start's owner, the start included, with
  // room for a troop.
  SpotData* FindNearestSpotFrom(Spot* start) const;
  // 6a. Whether a territory of the power (one with an id) lies one hop from
  // the start: what GetSpotsWithinHops(start, power, 0, 1) finds any of,
  // found by looking only at the start's own roads and their ends.
  bool BordersPower(Spot* start, const PowerData* power) const;
  // 7. -1 for the same icon, 1 joined, 0 not.
  std::int32_t IsSpotConnected(Spot* start, Spot* goal, bool ownOnly) const;
  // 8. The route between the records, through the start owner's
  // territories with ownOnly.
  const std::vector<Spot*>& GetRoute(SpotData* start, SpotData* goal, bool ownOnly);
  // 9. The shortest route of icons, start first, through the powers'
  // territories (all when powers is empty) and the extra record; kept
  // until the next call.
  const std::vector<Spot*>& FindRoute(const std::vector<PowerData*>& powers, SpotData* start,
                                      SpotData* goal, SpotData* extra);

 private:
  SpotData* FindRoomFrom(Spot* start, PowerData* power, bool startCounts, bool countRetreats,
                         bool evict) const;
  bool ZonesOff() const;

  const MapObjectMap& table_;
  GameData& data_;
  std::vector<SpotData*> reachable_;
  std::vector<Spot*> route_;
};

// The owner of the territory shown by the icon; the neutral power for one
// nobody holds, null for an icon without a record.
PowerData* OwnerOf(const Spot& icon);
