#include "flow/FlowWorldLinks.h"

#include "event/services/TurnQueries.h"
#include "flow/FlowRuleLinks.h"
#include "flow/GameEvent.h"
#include "script/WorkCharges.h"

std::int32_t FlowWorldLinks::PlayMode() const {
  return flow_.playMode;
}

bool FlowWorldLinks::IsSpotShown(const std::string& spotId) const {
  // The map-object table holds the roads too: thousands of entries on a
  // large map, each step down it a wait on memory.
  ChargeLookup(spotId, flow_.mapObjects.size());
  auto it = flow_.mapObjects.find(spotId);
  return it != flow_.mapObjects.end() && it->second->IsShown();
}

IntRect FlowWorldLinks::SpotIconRect(const std::string& /*spotId*/) const {
  return IntRect{};
}

void FlowWorldLinks::ShowSpotMark(const std::string& /*spotId*/, std::int32_t /*kind*/) {}

void FlowWorldLinks::ShowSpotColour(const std::string& /*spotId*/, bool /*on*/,
                                    std::uint32_t /*colour*/) {}

void FlowWorldLinks::ClearSpotMarks() {}

std::vector<std::string> FlowWorldLinks::NeighbourSpots(const std::string& spotId) const {
  return SpotIdsWithinHops(flow_, spotId, 1);
}

void FlowWorldLinks::ClearTurnHalt() {
  flow_.Turn().ClearHalt();
}
