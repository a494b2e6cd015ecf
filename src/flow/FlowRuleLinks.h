#pragma once

// The world rules' links to the game flow: the turn phase and the dominant
// power from the turn controller, and the road searches of the strategy
// map, as the event runtime's services answer them; the item categories are
// the shop's, given with SetItemCategories (none given: no names).
// GameEvent::Init installs it.

#include <cstdint>
#include <string>
#include <vector>

#include "world/rules/RuleLinks.h"
#include "world/skill/SkillLabels.h"

class GameEvent;

class FlowRuleLinks : public RuleLinks {
 public:
  explicit FlowRuleLinks(GameEvent& flow) : flow_(flow) {}

  std::int32_t TurnPhase() const override;
  PowerData* DominantPower() const override;
  std::vector<std::string> SpotsWithinHops(const std::string& spotId,
                                           std::int32_t hops) const override;
  std::vector<std::string> EmploymentReach(const std::string& spotId) const override;
  std::string ItemCategoryName(std::int32_t category) const override;
  // The shop's table of category names, read on every question; null: none.
  void SetItemCategories(const ItemCategoryTable* table) { categories_ = table; }

 private:
  GameEvent& flow_;
  const ItemCategoryTable* categories_ = nullptr;
};

// The strategy map's hop search from the spot of the id, any owner, as ids
// in search order; none for an id without a spot record.
std::vector<std::string> SpotIdsWithinHops(const GameEvent& flow, const std::string& spotId,
                                           std::int32_t hops);
