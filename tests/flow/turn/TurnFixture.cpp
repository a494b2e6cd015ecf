/*
 * Sets up the small world the turn tests play in, with fakes for the road map and the screens.
 * SetUp wires the game data, the flow and the turn controller together under one task root; Build
 * then parses a scenario into that data and lays the roads, so it has to come after SetUp. Tests
 * drive the controller directly or frame by frame, and read the results from the data and from
 * what the recording screens kept. TearDown takes the wiring apart again.
 */
#include "flow/turn/TurnFixture.h"

#include <deque>

#include "core/Random.h"
#include "core/loop/Options.h"
#include "event/expr/ConditionFunctions.h"
#include "platform/sys/TextCodec.h"
#include "script/reader/ScriptFileReader.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace turntest {

namespace {

// The scenario's world event counts its own runs in "worlds" and adds to the other counters only
// when their condition holds. With gain_per at 100, red's a and b bring 100 + 50 = 150.
constexpr std::string_view kWorld = R"(
event w {
  add(worlds, 1)
  if (isNewTurn()) {
    add(newturns, 1)
  }
  if (isPlayerTurn()) {
    add(playerturns, 1)
  }
  if (isComTurn()) {
    add(comturns, 1)
  }
  if (isPlayerEnd()) {
    add(playerends, 1)
  }
}
class soldier {
  cost = 10
  exp = 100
  exp_mul = 100
}
unit redlord {
  class = soldier
  talent = on
}
unit knight {
  class = soldier
  talent = on
}
unit bluelord {
  class = soldier
  talent = on
}
unit greenlord {
  class = soldier
  talent = on
}
spot a {
  gain = 100
  member = redlord, soldier
}
spot b {
  gain = 50
  member = knight
}
spot c {
  gain = 10
  member = bluelord
}
spot d {
  member = greenlord
}
power red {
  master = redlord
  member = a, b
  money = 1000
}
power blue {
  master = bluelord
  member = c
}
power green {
  master = greenlord
  member = d
}
)";

}  // namespace

std::string Cp(std::string_view utf8) {
  return platform::Utf8ToCp932(std::string(utf8));
}

// Searches ring by ring, one ring per hop; the start is never in the result. From a with red, mode
// 1 and 2 hops, b is passed over as red's own and c is returned.
std::vector<SpotData*> FakeRoads::SpotsWithinHops(const SpotData& start, const PowerData* power,
                                                  std::int32_t mode, std::int32_t hops) const {
  std::vector<SpotData*> result;
  std::set<std::string> seen{start.id};
  std::vector<std::string> ring{start.id};
  for (std::int32_t hop = 0; hop < hops; ++hop) {
    std::vector<std::string> next;
    for (const std::string& id : ring) {
      auto it = roads.find(id);
      if (it == roads.end()) continue;
      for (const std::string& near : it->second) {
        // Marking on first sight reports a spot once, even when several roads lead to it.
        if (!seen.insert(near).second) continue;
        // Queued before the owner test, so the search also runs on through spots the mode leaves
        // out.
        next.push_back(near);
        SpotData* spot = data_.FindSpot(near);
        if (spot == nullptr) continue;
        // Mode 0 takes the power's own spots, 1 those of others, 2 both.
        const bool owned = spot->GetPower() == power;
        if (mode == 2 || (mode == 0 && owned) || (mode == 1 && !owned)) result.push_back(spot);
      }
    }
    ring = std::move(next);
  }
  return result;
}

// Breadth-first search: -1 for the same spot, 1 if a path exists, 0 if not.
std::int32_t FakeRoads::IsSpotConnected(const SpotData& from, const SpotData& to,
                                        bool ownOnly) const {
  if (&from == &to) return -1;
  const PowerData* owner = from.GetPower();
  std::set<std::string> seen{from.id};
  std::deque<std::string> queue{from.id};
  while (!queue.empty()) {
    const std::string id = queue.front();
    queue.pop_front();
    if (id == to.id) return 1;
    auto it = roads.find(id);
    if (it == roads.end()) continue;
    for (const std::string& near : it->second) {
      const SpotData* spot = data_.FindSpot(near);
      // With ownOnly the target must share the start's owner too: a to c gives 0, since c is
      // blue's.
      if (spot == nullptr || (ownOnly && spot->GetPower() != owner)) continue;
      if (seen.insert(near).second) queue.push_back(near);
    }
  }
  return 0;
}

std::vector<std::string> FakeRoads::NeighbourSpots(const std::string& id) const {
  auto it = roads.find(id);
  return it == roads.end() ? std::vector<std::string>{} : it->second;
}

void RecordingScreens::ShowComPower(PowerData* power) {
  log.push_back("com panel " + (power ? power->id : std::string("-")));
  panelPower = power;
  // A copy, so later changes to the power's money show only after RefreshComPanel.
  panelMoney = power != nullptr ? power->money : 0;
}

void RecordingScreens::RefreshComPanel() {
  if (panelPower != nullptr) panelMoney = panelPower->money;
}

TurnTest::TurnTest() = default;

void TurnTest::SetUp() {
  ResetOptions();
  // A fixed seed gives each test the same random sequence.
  SeedRand(1);
  SetCurrentGameData(&data);
  data.SetTurnSource(&ctrl);
  data.gain_per = 100;
  SetWorldLinks(&roads);
  flow.root = &root;
  flow.data = &data;
  flow.playMode = 1;
  flow.commands.Build();
  BuildConditionFunctionTable();
  flow.InstallExpressions();
  flow.SetMapQueries(&roads);
  flow.SetScreenServices(&screen);
  flow.SetTurnQueries(&ctrl);
  root.task.SetOwner(&root);
  root.task.AddTask(&flow);
  root.task.AddTask(&ctrl);
  root.task.RunTasks();  // the added tasks join the active list
  ctrl.Reset(&flow);
  ctrl.SetScreens(&screens);
}

// Some tests call this and SetUp between table cases, so the data must be ready for a fresh Build.
void TurnTest::TearDown() {
  // The sheets the endings started end with the scene, as in the game.
  root.task.ClearTasks();
  root.task.ResetAll();
  flow.SetMapQueries(nullptr);
  flow.SetScreenServices(nullptr);
  flow.SetTurnQueries(nullptr);
  flow.ResetEventStack();
  SetWorldLinks(nullptr);
  data.SetTurnSource(nullptr);
  data.Reset();
  SetCurrentGameData(nullptr);
  ResetOptions();
}

void TurnTest::Load(std::string_view utf8) {
  ScriptFileReader reader(data.Database());
  reader.BeginPass(false);
  ASSERT_FALSE(reader.ParseText(Cp(utf8), "test.dat").has_value()) << utf8;
}

// The scenario keys go inside the scenario block, the extra text after the world as blocks of its
// own. The roads form the chain a-b-c-d, so blue borders both red and green, which do not touch.
void TurnTest::Build(std::string_view scenarioKeys, std::string_view extra) {
  Load("scenario s {\n  world = w\n" + std::string(scenarioKeys) + "\n}\n" + std::string(kWorld) +
       std::string(extra));
  data.SetScenarioName("s");
  data.InitRecordTables();
  for (const char* id : {"a", "b", "c", "d"}) data.GetOrCreateSpot(id);
  for (const char* id : {"red", "blue", "green"}) data.GetOrCreatePower(id);
  roads.Join("a", "b");
  roads.Join("b", "c");
  roads.Join("c", "d");
}

void TurnTest::Frame() {
  root.task.RunTasks();
}

// Runs no frame if the phase is already there, and fails the test if the limit runs out first.
void TurnTest::FramesUntilPhase(std::int32_t wanted, std::int32_t limit) {
  for (std::int32_t i = 0; i < limit && ctrl.phase != wanted; ++i) Frame();
  ASSERT_EQ(ctrl.phase, wanted);
}

PowerData* TurnTest::Power(const char* id) const {
  return data.FindPower(id);
}

UnitData* TurnTest::Unit(const char* id) const {
  return data.FindUnit(id);
}

SpotData* TurnTest::Spot(const char* id) const {
  return data.FindSpot(id);
}

}  // namespace turntest
