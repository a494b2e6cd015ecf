#include "flow/FlowWorldLinks.h"

#include "event/services/MapQueries.h"
#include "event/services/TurnQueries.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

std::int32_t FlowWorldLinks::PlayMode() const {
  return flow_.playMode;
}

bool FlowWorldLinks::IsSpotShown(const std::string& spotId) const {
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
  std::vector<std::string> ids;
  SpotData* spot = flow_.data ? flow_.data->FindSpot(spotId) : nullptr;
  if (spot == nullptr) return ids;
  for (SpotData* near : flow_.Map().SpotsWithinHops(*spot, nullptr, 2, 1)) {
    if (near != nullptr) ids.push_back(near->id);
  }
  return ids;
}

void FlowWorldLinks::ClearTurnHalt() {
  flow_.Turn().ClearHalt();
}
