#include "world/rules/RuleLinks.h"

namespace {

RuleLinks*& Installed() {
  static RuleLinks* links = nullptr;
  return links;
}

}  // namespace

RuleLinks* GetRuleLinks() {
  return Installed();
}

void SetRuleLinks(RuleLinks* links) {
  Installed() = links;
}

std::int32_t CurrentTurnPhase() {
  RuleLinks* links = GetRuleLinks();
  return links ? links->TurnPhase() : 2;
}
