#pragma once

// The world test fixture with the rule links installed: a turn phase, a
// dominant power, road searches and item category names set by the test.

#include <map>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "world/rules/RuleLinks.h"

namespace worldtest {

class FakeRules : public RuleLinks {
 public:
  std::int32_t TurnPhase() const override { return phase; }
  PowerData* DominantPower() const override { return dominant; }
  std::vector<std::string> SpotsWithinHops(const std::string& spotId,
                                           std::int32_t hops) const override {
    if (hops == 1 && near.count(spotId)) return near.at(spotId);
    auto it = within.find(spotId);
    return it == within.end() ? std::vector<std::string>{} : it->second;
  }
  std::vector<std::string> EmploymentReach(const std::string& spotId) const override {
    auto it = reach.find(spotId);
    return it == reach.end() ? std::vector<std::string>{} : it->second;
  }
  std::string ItemCategoryName(std::int32_t category) const override {
    return "cat" + std::to_string(category);
  }

  std::int32_t phase = 2;
  PowerData* dominant = nullptr;
  // Hop searches: "near" answers a limit of 1 when it has the spot, "within"
  // every other limit.
  std::map<std::string, std::vector<std::string>> within;
  std::map<std::string, std::vector<std::string>> near;
  std::map<std::string, std::vector<std::string>> reach;
};

class RulesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    SetRuleLinks(&rules_);
  }
  void TearDown() override {
    SetRuleLinks(nullptr);
    WorldTest::TearDown();
  }

  // A power "red" led by the master, who leads a troop in spot "home".
  PowerData* PowerOf(UnitData* master);
  // A unit of the definition at the level, made for no power.
  UnitData* MakeAtLevel(const char* definition, std::int32_t level);

  FakeRules rules_;
};

}  // namespace worldtest
