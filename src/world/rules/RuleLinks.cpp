/*
 * Keeps the installed pointer, which it does not own, in a function-local static that is null
 * until SetRuleLinks is called.
 */
#include "world/rules/RuleLinks.h"

namespace {

RuleLinks*& InstalledLinks() {
  static RuleLinks* links = nullptr;
  return links;
}

}  // namespace

RuleLinks* GetRuleLinks() {
  return InstalledLinks();
}

void SetRuleLinks(RuleLinks* links) {
  InstalledLinks() = links;
}

std::int32_t CurrentTurnPhase() {
  RuleLinks* links = GetRuleLinks();
  return links ? links->TurnPhase() : 2;
}
