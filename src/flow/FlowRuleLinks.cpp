/*
 * Answers the world rules' questions by passing them to the game flow's turn and map services. The
 * road searches take a spot id, find its record, let the map service search from it and turn the
 * found records back into ids. An id without a record gives an empty list.
 */
#include "flow/FlowRuleLinks.h"

#include "event/services/MapQueries.h"
#include "event/services/TurnQueries.h"
#include "flow/GameEvent.h"
#include "script/GameData.h"
#include "world/spot/SpotData.h"

namespace {

constexpr std::int32_t kAnyOwner = 2;

// Keeps the order of the search and leaves out null entries, so the result can be shorter than the
// input.
std::vector<std::string> IdsOf(const std::vector<SpotData*>& spots) {
  std::vector<std::string> ids;
  for (const SpotData* spot : spots) {
    if (spot != nullptr) ids.push_back(spot->id);
  }
  return ids;
}

SpotData* FindSpot(const GameEvent& flow, const std::string& spotId) {
  // Before the flow has its game data, every id counts as unknown.
  return flow.data != nullptr ? flow.data->FindSpot(spotId) : nullptr;
}

}  // namespace

std::vector<std::string> SpotIdsWithinHops(const GameEvent& flow, const std::string& spotId,
                                           std::int32_t hops) {
  SpotData* spot = FindSpot(flow, spotId);
  if (spot == nullptr) return {};
  return IdsOf(flow.Map().SpotsWithinHops(*spot, nullptr, kAnyOwner, hops));
}

std::int32_t FlowRuleLinks::TurnPhase() const {
  return flow_.Turn().Phase();
}

PowerData* FlowRuleLinks::DominantPower() const {
  return flow_.Turn().DominantPower();
}

std::vector<std::string> FlowRuleLinks::SpotsWithinHops(const std::string& spotId,
                                                        std::int32_t hops) const {
  return SpotIdsWithinHops(flow_, spotId, hops);
}

std::vector<std::string> FlowRuleLinks::EmploymentReach(const std::string& spotId) const {
  SpotData* spot = FindSpot(flow_, spotId);
  if (spot == nullptr) return {};
  return IdsOf(flow_.Map().ReachableSpots(*spot, true, false));
}

std::string FlowRuleLinks::ItemCategoryName(std::int32_t category) const {
  if (categories_ == nullptr) return {};
  // The leading :: picks the free function; without it the name would mean this one-argument
  // member.
  return ::ItemCategoryName(*categories_, category);
}
