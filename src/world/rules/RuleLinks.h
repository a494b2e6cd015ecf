#pragma once

// What the world rules need of the game flow, the strategy map and the shop
// beyond WorldLinks: the turn controller's phase and dominant power, the
// road searches of the strategy map, and the shop's item category names.
// The game flow implements it and installs it at start-up (SetRuleLinks);
// without one the phase is 2 (the powers' turns), no power dominates, no
// territory is within reach and item categories have no names.

#include <cstdint>
#include <string>
#include <vector>

class PowerData;

class RuleLinks {
 public:
  virtual ~RuleLinks() = default;

  // 0 the start of a turn, 1 the actor phase, 2 and above the powers' turns.
  virtual std::int32_t TurnPhase() const = 0;
  // The power that dominates the map, or null.
  virtual PowerData* DominantPower() const = 0;
  // The territories within the hop limit of the spot's icon, any owner: a
  // territory counts as one hop, ordinary roads cost nothing, escape roads
  // are never followed, the start is not in the result. Ids, in search order.
  virtual std::vector<std::string> SpotsWithinHops(const std::string& spotId,
                                                   std::int32_t hops) const = 0;
  // The territories of the spot's owner reachable from it within the
  // employment range, as ids.
  virtual std::vector<std::string> EmploymentReach(const std::string& spotId) const = 0;
  // The shop's name of item category 0..6.
  virtual std::string ItemCategoryName(std::int32_t category) const = 0;
};

// The installed links, or null.
RuleLinks* GetRuleLinks();
void SetRuleLinks(RuleLinks* links);

// The phase through the installed links (2 without).
std::int32_t CurrentTurnPhase();
