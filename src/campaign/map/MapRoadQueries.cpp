/*
 * Answers road questions put in terms of territory records: each record is turned into its icon, a
 * RoadSearch made for that one call walks the graph, and the icons found are turned back into
 * records. Nothing is kept between calls, so an answer follows the table and the owners as they
 * are at that moment.
 */
#include "campaign/map/MapRoadQueries.h"

#include <algorithm>

#include "campaign/map/RoadSearch.h"
#include "campaign/map/Spot.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

std::vector<SpotData*> MapRoadQueries::SpotsWithinHops(const SpotData& start,
                                                       const PowerData* power, std::int32_t mode,
                                                       std::int32_t hops) const {
  RoadSearch search(table_, data_);
  std::vector<SpotData*> records;
  for (Spot* icon : search.GetSpotsWithinHops(search.IconOf(&start), power, mode, hops)) {
    // Icons without a record are dropped, so the list holds no null.
    if (icon->spot != nullptr) records.push_back(icon->spot);
  }
  return records;
}

bool MapRoadQueries::BordersPower(const std::vector<SpotData*>& spots,
                                  const PowerData& power) const {
  RoadSearch search(table_, data_);
  // A territory without an icon borders nobody, and an empty list gives false.
  return std::any_of(spots.begin(), spots.end(), [&search, &power](const SpotData* spot) {
    return search.BordersPower(search.IconOf(spot), &power);
  });
}

std::int32_t MapRoadQueries::IsSpotConnected(const SpotData& from, const SpotData& to,
                                             bool ownOnly) const {
  RoadSearch search(table_, data_);
  // The answer is -1 for one and the same territory, 1 for a connected pair and 0 for an
  // unconnected one.
  if (&from == &to) return -1;
  return search.IsSpotConnected(search.IconOf(&from), search.IconOf(&to), ownOnly);
}

bool MapRoadQueries::IsFlagMoving() const {
  // With no flag source set, no flag counts as moving.
  return anyFlagMoving_ && anyFlagMoving_();
}

std::vector<SpotData*> MapRoadQueries::ReachableSpots(const SpotData& start, bool employment,
                                                      bool firstStepZone) const {
  RoadSearch search(table_, data_);
  // The search returns a reference to its own member, which dies with it here; returning by value
  // makes the copy the caller needs.
  return search.GetReachableSpots(search.IconOf(&start), employment, firstStepZone);
}

SpotData* MapRoadQueries::NearestSpotWithRoom(const SpotData& start) const {
  RoadSearch search(table_, data_);
  Spot* icon = search.IconOf(&start);
  return icon != nullptr ? search.FindNearestSpotFrom(icon) : nullptr;
}

std::vector<SpotData*> MapRoadQueries::SortieSpots(const SpotData& target, PowerData* power,
                                                   PowerData* ally, std::int32_t hops) const {
  RoadSearch search(table_, data_);
  std::vector<SpotData*> records;
  for (Spot* icon : search.GetSortieSpots(search.IconOf(&target), power, ally, hops)) {
    if (icon->spot != nullptr) records.push_back(icon->spot);
  }
  return records;
}

SpotData* MapRoadQueries::MoveStopSpot(const SpotData& start, const SpotData& target) const {
  RoadSearch search(table_, data_);
  SpotData* stop =
      search.GetMoveStopSpot(const_cast<SpotData*>(&start), const_cast<SpotData*>(&target));
  // A null answer becomes the start, so the caller can read "stay where you are" without a null
  // test.
  return stop != nullptr ? stop : const_cast<SpotData*>(&start);
}
