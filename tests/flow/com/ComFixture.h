#pragma once

// The computer powers' decisions over the turn controller's small world
// (tests/flow/turn/TurnFixture.h), with road searches that also answer the
// sortie, reach and move-stop questions, screens that record the support
// requests, news and marches, and a war declaration that records each war.

#include <string>
#include <vector>

#include "flow/WarDeclaration.h"
#include "flow/com/ComPowers.h"
#include "flow/turn/TurnFixture.h"
#include "flow/turn/WarArmies.h"

namespace comtest {

// The road searches over the fake roads: sorties and reach through the
// power's own territories, one road a turn for a move.
class ComRoads : public turntest::FakeRoads {
 public:
  explicit ComRoads(GameData& data) : FakeRoads(data), data_(data) {}
  std::vector<SpotData*> SortieSpots(const SpotData& target, PowerData* power, PowerData* ally,
                                     std::int32_t hops) const override;
  std::vector<SpotData*> ReachableSpots(const SpotData& start, bool employment,
                                        bool firstStepZone) const override;
  SpotData* MoveStopSpot(const SpotData& start, const SpotData& target) const override;

 private:
  GameData& data_;
};

class ComScreens : public turntest::RecordingScreens {
 public:
  void PushPowerNews(const std::string& text, PowerData*, PowerData*, PowerData*,
                     std::int32_t value) override {
    news.push_back(std::to_string(value) + " " + text);
  }
  void RingPowerSpots(PowerData* power, std::int32_t kind) override;
  std::int32_t SupportMode() const override { return supportMode; }
  void SetSupportMode(std::int32_t mode) override { supportMode = mode; }
  void CollectSupportSpots(SpotData& battleSpot, const std::vector<SpotData*>*,
                           const std::vector<SpotData*>*) override;
  std::vector<SortieArmy> ChosenSupport() const override { return chosen; }
  std::vector<SpotData*> SupportSpots() const override { return offered; }
  void CloseWarWindow() override { log.push_back("close war window"); }
  // The flag walks when marches is set; the march records the unit's
  // territory as it sets out.
  bool MarchDefector(UnitData& unit, SpotData& target, const std::vector<SortieArmy>&) override;

  std::vector<std::string> news;
  std::int32_t supportMode = 0;
  std::vector<SortieArmy> chosen;
  std::vector<SpotData*> offered;
  bool marches = false;
  std::vector<std::string> defectorMarches;
};

// Every war, as "target: source leader leader; source leader".
class RecordingWars : public WarDeclaration {
 public:
  void SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) override;
  std::vector<std::string> wars;
};

// A war's armies as the support decisions see them.
class ListArmies : public WarArmies {
 public:
  std::vector<WarArmy> List() const override { return armies; }
  void Add(SpotData& origin, const std::vector<UnitData*>& leaders, PowerData* sender,
           bool joinsDefence) override {
    armies.push_back({&origin, leaders, true, sender, joinsDefence});
  }
  std::vector<WarArmy> armies;
};

class ComTest : public turntest::TurnTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The turn controller's world with more keys and definitions; its roads
  // answer the computer's searches.
  void BuildWorld(std::string_view scenarioKeys = {}, std::string_view extra = {});
  void Join(const std::string& a, const std::string& b) {
    roads.Join(a, b);
    com.Join(a, b);
  }
  // The spot, made for the power (or nobody) when it does not exist yet.
  SpotData* AddSpot(const std::string& id, const char* power);
  // The controller in the phase of the power, on the turn.
  void PhaseOf(const char* power, std::int32_t turn);
  // A troop of the class's units led by a new unit of the definition.
  UnitData* AddTroop(const std::string& definition, const char* spot, std::int32_t members = 0,
                     const std::string& memberDefinition = "soldier");

  ComRoads com{data};
  ComScreens comScreens;
  RecordingWars wars;
  ComPowers decisions;
};

}  // namespace comtest
