#pragma once

// The road searches as the event runtime and the world rules ask for them,
// over the game flow's map-object table. Install with
// EventRunner::SetMapQueries; the world rules' two road searches are the
// free functions below, for the game flow's RuleLinks.

#include <string>
#include <vector>

#include "event/services/MapQueries.h"
#include "flow/MapObjectTable.h"

class GameData;

class MapRoadQueries : public MapQueries {
 public:
  MapRoadQueries(const MapObjectMap& table, GameData& data) : table_(table), data_(data) {}

  std::vector<SpotData*> SpotsWithinHops(const SpotData& start, const PowerData* power,
                                         std::int32_t mode, std::int32_t hops) const override;
  std::int32_t IsSpotConnected(const SpotData& from, const SpotData& to,
                               bool ownOnly) const override;
  bool IsFlagMoving() const override;

  // The leader flags to ask whether one walks; null for none.
  void SetFlagSource(bool (*anyFlagMoving)()) { anyFlagMoving_ = anyFlagMoving; }

 private:
  const MapObjectMap& table_;
  GameData& data_;
  bool (*anyFlagMoving_)() = nullptr;
};

// Territories within the hop limit of the spot's icon, any owner, as ids.
std::vector<std::string> RoadSpotsWithinHops(const MapObjectMap& table, GameData& data,
                                             const std::string& spotId, std::int32_t hops);
// The spot owner's territories reachable within the employment range, as ids.
std::vector<std::string> RoadEmploymentReach(const MapObjectMap& table, GameData& data,
                                             const std::string& spotId);
