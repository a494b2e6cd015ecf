/*
 * Answers the road questions of the computer powers' decisions with plain searches over a
 * string-keyed road map, and turns screen calls and war declarations into text that tests compare.
 * The three road queries share one breadth-first walk and differ in where it starts, whose spots
 * it may enter and how its step counts are read. The fixture methods connect these doubles to the
 * turn controller, then build the spots, phase and troops a test needs.
 */
#include "flow/com/ComFixture.h"

#include <deque>
#include <map>

#include "core/Random.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace comtest {

namespace {

// Breadth-first over the roads through the allowed owners' spots (and the
// goal); the steps to every spot reached.
std::map<const SpotData*, std::int32_t> Walk(const GameData& data, const turntest::FakeRoads& map,
                                             const SpotData& start,
                                             const std::vector<const PowerData*>& owners,
                                             const SpotData* goal) {
  std::map<const SpotData*, std::int32_t> steps{{&start, 0}};
  std::deque<const SpotData*> queue{&start};
  while (!queue.empty()) {
    const SpotData* spot = queue.front();
    queue.pop_front();
    auto it = map.roads.find(spot->id);
    if (it == map.roads.end()) continue;
    for (const std::string& id : it->second) {
      const SpotData* next = data.FindSpot(id);
      if (next == nullptr || steps.count(next) != 0) continue;
      // The start is never checked, so a walk may begin on a spot of any owner. The goal is let in
      // whoever holds it.
      const bool allowed =
          next == goal || std::find(owners.begin(), owners.end(), next->GetPower()) != owners.end();
      if (!allowed) continue;
      steps[next] = steps[spot] + 1;
      queue.push_back(next);
    }
  }
  return steps;
}

}  // namespace

std::vector<SpotData*> ComRoads::SortieSpots(const SpotData& target, PowerData* power,
                                             PowerData* ally, std::int32_t hops) const {
  std::vector<SpotData*> result;
  // The walk runs outward from the target, so the counts are distances to it. Without an ally the
  // power is listed twice, because a null entry would let in spots whose GetPower is null.
  const auto steps = Walk(data_, *this, target, {power, ally != nullptr ? ally : power}, nullptr);
  for (SpotData* spot : SpotsWithinHops(target, power, 0, hops)) {
    auto it = steps.find(spot);
    if (spot->CountTroops() > 0 && it != steps.end() && it->second <= hops) result.push_back(spot);
  }
  return result;
}

std::vector<SpotData*> ComRoads::ReachableSpots(const SpotData& start, bool, bool) const {
  std::vector<SpotData*> result;
  for (const auto& [spot, steps] : Walk(data_, *this, start, {start.GetPower()}, nullptr)) {
    if (spot != &start) result.push_back(const_cast<SpotData*>(spot));
  }
  // The walk's map is ordered by pointer, which can differ between runs; sorting by id keeps the
  // result stable.
  std::sort(result.begin(), result.end(),
            [](const SpotData* a, const SpotData* b) { return a->id < b->id; });
  return result;
}

// With a route start, a, b, target the counts are 0, 1, 2, 3, and stepping back from the target
// stops at a. A neighbouring target is returned itself, and an unreachable one yields the start.
SpotData* ComRoads::MoveStopSpot(const SpotData& start, const SpotData& target) const {
  const auto steps = Walk(data_, *this, start, {start.GetPower()}, &target);
  auto at = steps.find(&target);
  if (at == steps.end()) return const_cast<SpotData*>(&start);
  // Back along the route to the spot one road from the start.
  const SpotData* spot = &target;
  while (steps.at(spot) > 1) {
    // Stepping back needs each road listed at both ends; with no neighbour one step nearer, the
    // outer loop would not end.
    for (const std::string& id : roads.at(spot->id)) {
      const SpotData* before = data_.FindSpot(id);
      auto it = steps.find(before);
      if (it != steps.end() && it->second == steps.at(spot) - 1) {
        spot = before;
        break;
      }
    }
  }
  return const_cast<SpotData*>(spot);
}

void ComScreens::RingPowerSpots(PowerData* power, std::int32_t kind) {
  log.push_back("ring " + (power != nullptr ? power->id : std::string("-")) + " " +
                std::to_string(kind));
}

void ComScreens::CollectSupportSpots(SpotData& battleSpot, const std::vector<SpotData*>*,
                                     const std::vector<SpotData*>*) {
  log.push_back("collect support for " + battleSpot.id);
}

bool ComScreens::MarchDefector(UnitData& unit, SpotData& target, const std::vector<SortieArmy>&) {
  const SpotData* from = unit.GetSpotData();
  defectorMarches.push_back((from != nullptr ? from->id : std::string("-")) + " to " + target.id);
  return marches;
}

// Two armies give "c: b x y; a z;", with a semicolon after the last one too.
void RecordingWars::SetupBattle(SpotData& target, const std::vector<SortieArmy>& armies) {
  std::string war = target.id + ":";
  for (const SortieArmy& army : armies) {
    war += " " + army.source->id;
    for (const UnitData* leader : army.leaders) war += " " + leader->id;
    war += ";";
  }
  wars.push_back(war);
}

void ComTest::SetUp() {
  TurnTest::SetUp();
  flow.SetMapQueries(&com);
  SetWorldLinks(&com);
  ctrl.SetScreens(&comScreens);
  ctrl.SetDecisions(&decisions);
  SetWarDeclaration(&wars);
}

// The registrations are withdrawn first, since wars and decisions end with this fixture.
void ComTest::TearDown() {
  SetWarDeclaration(nullptr);
  ctrl.SetDecisions(nullptr);
  TurnTest::TearDown();
}

void ComTest::BuildWorld(std::string_view scenarioKeys, std::string_view extra) {
  Build(scenarioKeys, extra);
  // com keeps its own copy of the roads, so later ones must go through Join, which updates both.
  com.roads = roads.roads;
}

// A null power leaves the territories untouched, so an existing spot keeps its owner.
SpotData* ComTest::AddSpot(const std::string& id, const char* power) {
  SpotData* spot = data.GetOrCreateSpot(id);
  if (power != nullptr) Power(power)->territories.insert(id);
  return spot;
}

void ComTest::PhaseOf(const char* power, std::int32_t turn) {
  ctrl.turn = turn;
  ctrl.turnOrder = {Power("red"), Power("blue"), Power("green")};
  for (std::size_t i = 0; i < ctrl.turnOrder.size(); ++i) {
    // Phases count from 2: red 2, blue 3, green 4. Another name leaves the phase unchanged.
    if (ctrl.turnOrder[i]->id == power) ctrl.phase = 2 + static_cast<std::int32_t>(i);
  }
  decisions.Bind(ctrl);
}

// The leader is not counted in members, so 9 makes a troop of ten. The side comes from the spot's
// owner, which must be set beforehand.
UnitData* ComTest::AddTroop(const std::string& definition, const char* spot, std::int32_t members,
                            const std::string& memberDefinition) {
  SpotData* place = Spot(spot);
  PowerData* power = place->GetPower();
  UnitData* leader = data.CreateUnit(definition, power, false);
  leader->troopLeader = true;
  for (std::int32_t i = 0; i < members; ++i) {
    leader->members.push_back(data.CreateUnit(memberDefinition, power, false)->id);
  }
  place->AddTroop(*leader);
  return leader;
}

}  // namespace comtest
