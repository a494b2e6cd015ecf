#pragma once

// The road searches as the event runtime and the world rules ask for them,
// over the game flow's map-object table. Install with
// EventRunner::SetMapQueries; the game flow's rule links ask through it.

#include <vector>

#include "core/Installed.h"
#include "event/services/MapQueries.h"
#include "flow/MapObjectTable.h"

class GameData;

class MapRoadQueries : public MapQueries {
 public:
  MapRoadQueries(const MapObjectMap& table, GameData& data) : table_(table), data_(data) {}

  std::vector<SpotData*> SpotsWithinHops(const SpotData& start, const PowerData* power,
                                         std::int32_t mode, std::int32_t hops) const override;
  bool BordersPower(const std::vector<SpotData*>& spots, const PowerData& power) const override;
  std::int32_t IsSpotConnected(const SpotData& from, const SpotData& to,
                               bool ownOnly) const override;
  bool IsFlagMoving() const override;
  // The territories of the start's owner reachable through its own land
  // within the movement budget (the employment range with employment).
  std::vector<SpotData*> ReachableSpots(const SpotData& start, bool employment,
                                        bool firstStepZone) const override;

  SpotData* NearestSpotWithRoom(const SpotData& start) const override;
  std::vector<SpotData*> SortieSpots(const SpotData& target, PowerData* power, PowerData* ally,
                                     std::int32_t hops) const override;
  SpotData* MoveStopSpot(const SpotData& start, const SpotData& target) const override;

  // The leader flags to ask whether one walks; null for none.
  void SetFlagSource(bool (*anyFlagMoving)()) { anyFlagMoving_ = anyFlagMoving; }

 private:
  const MapObjectMap& table_;
  GameData& data_;
  Hook<bool()> anyFlagMoving_{"MapRoadQueries::anyFlagMoving"};
};
