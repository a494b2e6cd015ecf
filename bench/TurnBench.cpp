// Watched turns (nobody at the controls) through the turn controller and the
// game-flow object's event stepper, frame by frame: on the default scenario
// (roads from its linkSpot lines) and on a generated world of 300 powers and
// 2,000 territories on a grid of roads, with computer phases that decide
// nothing; and with the computer powers deciding, on the default scenario,
// on a generated world of 30 powers and 300 territories (reported as the
// time of one power's phase) and on a power of up to the world's most units
// as troops placed without zones. Wars go to a declaration that only stamps
// the sortied troops, as the war flow's raising of the armies does. Reports
// turns per second. Run from the repository root, or set ENGINE_SOURCE_DIR.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/WorldLimits.h"
#include "core/loop/GameMngBase.h"
#include "event/services/MapQueries.h"
#include "flow/GameEvent.h"
#include "flow/WarDeclaration.h"
#include "flow/com/ComPowers.h"
#include "flow/turn/GameCtrl.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "script/reader/ScriptLoader.h"
#include "world/WorldLinks.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

class BenchRoot : public GameMngBase {
 public:
  std::int32_t Run() override { return 0; }
  void ClearScene() override {}
};

// Roads between territories by id, every territory shown.
class Roads : public MapQueries, public WorldLinks {
 public:
  explicit Roads(GameData& data) : data_(data) {}
  void Join(const std::string& a, const std::string& b) {
    SpotData* x = data_.FindSpot(a);
    SpotData* y = data_.FindSpot(b);
    if (x == nullptr || y == nullptr) return;
    near_[x].push_back(y);
    near_[y].push_back(x);
  }
  std::vector<SpotData*> SpotsWithinHops(const SpotData& start, const PowerData* power,
                                         std::int32_t mode, std::int32_t hops) const override {
    std::vector<SpotData*> result;
    if (hops < 1) return result;
    auto it = near_.find(&start);
    if (it == near_.end()) return result;
    for (SpotData* spot : it->second) {
      if (mode == 2 || (spot->GetPower() == power) == (mode == 0)) result.push_back(spot);
    }
    return result;
  }
  // Breadth-first through the owner's territories (any owner when null);
  // the goal may always be entered. Steps to every spot reached.
  std::map<const SpotData*, std::int32_t> Walk(const SpotData& start, const PowerData* owner,
                                               const SpotData* goal) const {
    std::map<const SpotData*, std::int32_t> steps{{&start, 0}};
    std::deque<const SpotData*> queue{&start};
    while (!queue.empty()) {
      const SpotData* spot = queue.front();
      queue.pop_front();
      auto it = near_.find(spot);
      if (it == near_.end()) continue;
      for (SpotData* next : it->second) {
        if (steps.count(next) != 0) continue;
        if (owner != nullptr && next != goal && next->GetPower() != owner) continue;
        steps[next] = steps[spot] + 1;
        queue.push_back(next);
      }
    }
    return steps;
  }
  std::vector<SpotData*> ReachableSpots(const SpotData& start, bool, bool) const override {
    std::vector<SpotData*> result;
    for (const auto& [spot, steps] : Walk(start, start.GetPower(), nullptr)) {
      if (spot != &start) result.push_back(const_cast<SpotData*>(spot));
    }
    return result;
  }
  std::int32_t IsSpotConnected(const SpotData& from, const SpotData& to,
                               bool ownOnly) const override {
    if (&from == &to) return -1;
    return Walk(from, ownOnly ? from.GetPower() : nullptr, &to).count(&to) != 0 ? 1 : 0;
  }
  std::vector<SpotData*> SortieSpots(const SpotData& target, PowerData* power, PowerData*,
                                     std::int32_t hops) const override {
    std::vector<SpotData*> result;
    for (const auto& [spot, steps] : Walk(target, power, nullptr)) {
      if (spot != &target && steps <= hops && spot->CountTroops() > 0) {
        result.push_back(const_cast<SpotData*>(spot));
      }
    }
    return result;
  }
  std::int32_t PlayMode() const override { return 1; }
  bool IsSpotShown(const std::string&) const override { return true; }
  IntRect SpotIconRect(const std::string&) const override { return {}; }
  void ShowSpotMark(const std::string&, std::int32_t) override {}
  void ShowSpotColour(const std::string&, bool, std::uint32_t) override {}
  void ClearSpotMarks() override {}
  std::vector<std::string> NeighbourSpots(const std::string& id) const override {
    std::vector<std::string> ids;
    if (SpotData* spot = data_.FindSpot(id)) {
      for (const SpotData* next : SpotsWithinHops(*spot, nullptr, 2, 1)) ids.push_back(next->id);
    }
    return ids;
  }
  void ClearTurnHalt() override {}

 private:
  GameData& data_;
  std::map<const SpotData*, std::vector<SpotData*>> near_;
};

// A war whose sortied troops are stamped as having acted and go nowhere.
class StampedWars : public WarDeclaration {
 public:
  void SetupBattle(SpotData&, const std::vector<SortieArmy>& armies) override {
    ++count;
    for (const SortieArmy& army : armies) {
      for (UnitData* leader : army.leaders) leader->SetActedTurn();
    }
  }
  std::int64_t count = 0;
};

// A watched game of the world the loader builds.
class WatchedGame {
 public:
  WatchedGame() : roads_(data_) {}
  ~WatchedGame() {
    SetWarDeclaration(nullptr);
    SetWorldLinks(nullptr);
    data_.SetTurnSource(nullptr);
    SetCurrentGameData(nullptr);
  }
  GameData& Data() { return data_; }
  Roads& Map() { return roads_; }
  bool Parse(const std::string& text, const std::string& file) {
    ScriptFileReader reader(data_.Database());
    reader.BeginPass(false);
    const ParseMessage error = reader.ParseText(text, file);
    if (error)
      std::fprintf(stderr, "line %d %s\n", static_cast<int>(reader.LineCount()), error->c_str());
    return !error.has_value();
  }
  bool ParseFolder(const std::string& folder) {
    ScriptFileReader reader(data_.Database());
    reader.BeginPass(false);
    for (const std::string& file : ListScriptFiles(folder)) {
      if (reader.ParseFile(file).has_value()) return false;
    }
    return true;
  }
  // The computer powers decide from the start of the game on.
  void SetDeciding(bool on) { deciding_ = on; }
  void Decide() {
    ctrl_.SetDecisions(&decisions_);
    SetWarDeclaration(&wars_);
  }
  std::int64_t Wars() const { return wars_.count; }
  // Spots, then powers, of the scenario's lists; the flow and controller.
  void Start(const std::string& scenario) {
    SetCurrentGameData(&data_);
    data_.SetScenarioName(scenario);
    data_.gain_per = 100;
    if (deciding_) {
      // The world's numbers at the defaults a new game reads.
      data_.spot_capacity = 8;
      data_.war_capacity = 12;
      data_.max_unit = 1000;
      data_.support_range = data_.my_range = data_.myhelp_range = 1;
    }
    data_.InitRecordTables();
    for (const std::string& id :
         ListTexts(data_.GetScenarioPropertyList("scenario", scenario, "spot"))) {
      data_.GetOrCreateSpot(id);
    }
    for (const std::string& id :
         ListTexts(data_.GetScenarioPropertyList("scenario", scenario, "power"))) {
      data_.GetOrCreatePower(id);
    }
    flow_.Init(&root_, nullptr, &data_);
    flow_.playMode = 1;
    flow_.SetMapQueries(&roads_);
    SetWorldLinks(&roads_);
    ctrl_.Reset(&flow_);
    if (deciding_) Decide();
    flow_.SetTurnQueries(&ctrl_);
    data_.SetTurnSource(&ctrl_);
    ctrl_.StartNewGame();
  }
  // Frames until the turn has grown by the count; false when it stalls.
  bool RunTurns(std::int32_t count) {
    const std::int32_t target = ctrl_.turn + count;
    for (std::int64_t frame = 0; frame < 100000LL * count && ctrl_.turn < target; ++frame) {
      flow_.Act();
      ctrl_.Act();
      if (ctrl_.halted) return false;
    }
    return ctrl_.turn >= target;
  }

 private:
  bool deciding_ = false;
  BenchRoot root_;
  GameData data_;
  GameEvent flow_;
  GameCtrl ctrl_;
  Roads roads_;
  ComPowers decisions_;
  StampedWars wars_;
};

std::string SourceDir() {
  // The environment may point elsewhere; else the tree this was built from.
  if (const char* dir = std::getenv("ENGINE_SOURCE_DIR")) return dir;
  return ENGINE_SOURCE_DIR;
}

void DefaultScenarioTurns(benchmark::State& state, bool deciding) {
  SeedRand(1);
  WatchedGame game;
  game.SetDeciding(deciding);
  const std::string scripts = SourceDir() + "/a_default/script/";
  if (!std::filesystem::is_directory(scripts) || !game.ParseFolder(scripts)) {
    state.SkipWithError("the default scenario does not load (run from the repository root)");
    return;
  }
  game.Start("frontier");
  // The roads the scenario opens with.
  std::ifstream file(scripts + "main/scenario.dat", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  const std::regex link(R"(linkSpot\(\s*(\w+)\s*,\s*(\w+)\s*\))");
  const std::string text = bytes.str();
  for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
    game.Map().Join((*it)[1], (*it)[2]);
  }
  for (auto _ : state) {
    if (!game.RunTurns(1)) {
      state.SkipWithError("the turn stalled or the game ended");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  if (deciding) state.counters["wars"] = static_cast<double>(game.Wars());
}

void BM_DefaultScenarioTurns(benchmark::State& state) {
  DefaultScenarioTurns(state, false);
}
BENCHMARK(BM_DefaultScenarioTurns)->Unit(benchmark::kMicrosecond);

void BM_DefaultScenarioComTurns(benchmark::State& state) {
  DefaultScenarioTurns(state, true);
}
BENCHMARK(BM_DefaultScenarioComTurns)->Unit(benchmark::kMicrosecond);

// Powers of equal shares of the territories on a grid of the given width,
// a master and a soldier troop in every territory, neighbours at friendship
// 100 (or at the default when the powers decide, so that they fight).
void GeneratedWorldTurns(benchmark::State& state, int kPowers, int kSpots, int kColumns,
                         bool deciding) {
  SeedRand(1);
  WatchedGame game;
  game.SetDeciding(deciding);
  std::string text = "class soldier {\n  cost = 1\n}\nscenario big {\n  spot = ";
  // Long lists continue on the next line after a comma and end with ";".
  auto list = [&text](char prefix, int count) {
    for (int i = 0; i < count; ++i) {
      text += prefix + std::to_string(i) + (i + 1 == count ? ";" : i % 20 == 19 ? ",\n" : ", ");
    }
  };
  list('s', kSpots);
  text += "\n  power = ";
  list('p', kPowers);
  text += "\n}\n";
  std::vector<std::vector<int>> owned(kPowers);
  for (int s = 0; s < kSpots; ++s) owned[s * kPowers / kSpots].push_back(s);
  for (int p = 0; p < kPowers; ++p) {
    text += "unit m" + std::to_string(p) + " {\n  class = soldier\n  talent = on\n}\n";
  }
  for (int s = 0; s < kSpots; ++s) {
    text += "spot s" + std::to_string(s) + " {\n  gain = 10\n  member = ";
    const int p = s * kPowers / kSpots;
    text +=
        (owned[p].front() == s ? "m" + std::to_string(p) + ", " : std::string()) + "soldier\n}\n";
  }
  for (int p = 0; p < kPowers; ++p) {
    text +=
        "power p" + std::to_string(p) + " {\n  master = m" + std::to_string(p) + "\n  member = ";
    for (std::size_t i = 0; i < owned[p].size(); ++i) {
      text += (i ? ", s" : "s") + std::to_string(owned[p][i]);
    }
    text += "\n}\n";
  }
  if (!game.Parse(text, "big.dat")) {
    state.SkipWithError("the generated scenario does not parse");
    return;
  }
  game.Start("big");
  for (int s = 0; s < kSpots; ++s) {
    if ((s + 1) % kColumns != 0 && s + 1 < kSpots) {
      game.Map().Join("s" + std::to_string(s), "s" + std::to_string(s + 1));
    }
    if (s + kColumns < kSpots) {
      game.Map().Join("s" + std::to_string(s), "s" + std::to_string(s + kColumns));
    }
  }
  GameData& data = game.Data();
  for (int s = 0; s < kSpots; ++s) {
    PowerData* a = data.FindSpot("s" + std::to_string(s))->GetPower();
    for (int t : {s + 1, s + kColumns}) {
      if (t >= kSpots) continue;
      PowerData* b = data.FindSpot("s" + std::to_string(t))->GetPower();
      if (a != b && !deciding) data.SetFriendship(a, b, 100);
    }
  }
  for (auto _ : state) {
    if (!game.RunTurns(1)) {
      state.SkipWithError("the turn stalled or the game ended");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  if (deciding) {
    // The time of one power's phase (the actor phase shared among them).
    state.counters["phase"] = benchmark::Counter(
        kPowers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["wars"] = static_cast<double>(game.Wars());
  }
}

// 300 powers of 6 or 7 territories each on a 50 x 40 grid.
void BM_GeneratedWorldTurns(benchmark::State& state) {
  GeneratedWorldTurns(state, 300, 2000, 50, false);
}
BENCHMARK(BM_GeneratedWorldTurns)->Unit(benchmark::kMillisecond);

// 30 powers of 10 territories each on a 20 x 15 grid, deciding.
void BM_GeneratedWorldComPhases(benchmark::State& state) {
  GeneratedWorldTurns(state, 30, 300, 20, true);
}
BENCHMARK(BM_GeneratedWorldComPhases)->Unit(benchmark::kMillisecond);

// A power whose territory holds the given number of troops (at most the
// world's units), in a scenario without zones: each computer phase takes
// every troop out and places it again facing the neighbour's territory (one
// turn an iteration).
void BM_TroopsPlacedWithoutZones(benchmark::State& state) {
  SeedRand(1);
  WatchedGame game;
  game.SetDeciding(true);
  const std::string text =
      "class soldier {\n  cost = 1\n}\nscenario big {\n  spot = a, b, c;\n  power = p, q;\n}\n"
      "unit mp {\n  class = soldier\n  talent = on\n}\nunit mq {\n  class = soldier\n"
      "  talent = on\n}\nspot a {\n  member = mp, soldier*" +
      std::to_string(state.range(0)) +
      "\n}\nspot b {\n}\nspot c {\n  member = mq\n}\n"
      "power p {\n  master = mp\n  member = a, b\n}\npower q {\n  master = mq\n  member = c\n}\n";
  if (!game.Parse(text, "troops.dat")) {
    state.SkipWithError("the generated scenario does not parse");
    return;
  }
  game.Start("big");
  GameData& data = game.Data();
  data.SetVar("@mode_nozone", 1, true);
  // At peace: the placement is what the turn does (an invasion every frame,
  // each war only stamping its army, would be timed instead).
  data.SetFriendship(data.FindPower("p"), data.FindPower("q"), 100);
  game.Map().Join("a", "b");
  game.Map().Join("b", "c");
  for (auto _ : state) {
    if (!game.RunTurns(1)) {
      state.SkipWithError("the turn stalled or the game ended");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TroopsPlacedWithoutZones)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(static_cast<std::int64_t>(kMostUnits))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
