// Unwatched sieges on the default scenario's castle map. The army comes
// from the west, where only wall faces it: it comes to blows only by
// walking the field's routes round the walls to the gate (or by meeting a
// garrison that comes out through it). Walking straight at the defenders
// it would slide along the outside of the wall until the time ran out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CombatFixture.h"
#include "battle/sides/fight/BattleUnitLinks.h"
#include "battle/sides/player/Player.h"
#include "battle/ui/SimulatedFight.h"
#include "battle/units/StaticUnitHooks.h"
#include "core/Random.h"
#include "core/loop/Options.h"
#include "script/reader/ScriptFileReader.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace battletest {
namespace {

// A siege's default time limit, 500, in simulation steps.
constexpr std::int64_t kStepLimit = 5000;

class SiegeSimulationTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(testsupport::SourceDir());
    ScenarioFolder = "a_default/";
    DefaultFolder = "a_default/";
    // The castle map's floors, walls and gate as the scenario defines them;
    // the gate becomes a breakable object of the defenders.
    ScriptFileReader reader(data_.Database());
    reader.BeginPass(false);
    ASSERT_FALSE(reader.ParseFile("a_default/script/main/field.dat").has_value());
    stage_.LoadChipDefinitions(data_, false, &manager_.window, model_);
    InstallStaticUnitHooks(stage_, flow_);
    Define(R"(
skill slash40 {
  func = sword
  str = fix*40
  range = 30
}
class swordsman : fighter {
  skill = slash40
}
)");
    // The program's own answers to the units (whether the battle is a
    // siege, where missiles and summons of the simulation go).
    player_ = std::make_unique<Player>(manager_);
    links_ = std::make_unique<BattleUnitLinks>(*player_, flow_, data_);
    SetUnitLinks(links_.get());
    // Each master holds a territory of its power, so that no war ends one.
    for (const auto& [king, power] :
         {std::pair{"redking", redPower_}, std::pair{"blueking", bluePower_}}) {
      UnitData* master = data_.FindUnit(king);
      master->master = true;
      MakeSpot(std::string(king) + "_home", 0, 0, power).members.insert(master->id);
    }
    flow_.playMode = 1;
    flow_.battleRunning = false;
    fight_ = std::make_unique<SimulatedFight>(flow_, &stage_);
    fight_->SetRoute([this](BattleSimulation* simulation) { links_->SetSimulation(simulation); });
  }
  void TearDown() override {
    fight_.reset();
    SetUnitLinks(nullptr);
    links_.reset();
    player_.reset();
    ScenarioFolder.clear();
    cwd_.reset();
    CombatTest::TearDown();
  }

  SpotData& MakeSpot(const std::string& id, std::int32_t x, std::int32_t y, PowerData* power,
                     const std::string& extra = "") {
    Define("spot " + id + " {\n  name = " + id + "\n  x = " + std::to_string(x) +
           "\n  y = " + std::to_string(y) + "\n" + extra + "}\n");
    SpotData& spot = *data_.GetOrCreateSpot(id);
    power->territories.insert(id);
    return spot;
  }
  // Troops of four swordsmen (the last one smaller) stationed in the
  // territory: the ids of all their units.
  std::vector<std::string> Station(SpotData& spot, PowerData* power, std::int32_t count,
                                   std::vector<UnitData*>& leaders) {
    std::vector<std::string> ids;
    for (std::int32_t left = count; left > 0; left -= 4) {
      UnitData* leader = data_.CreateUnit("swordsman", power, false);
      leader->troopLeader = true;
      spot.members.insert(leader->id);
      ids.push_back(leader->id);
      for (std::int32_t i = 1; i < std::min(left, 4); ++i) {
        UnitData* member = data_.CreateUnit("swordsman", power, false);
        leader->members.push_back(member->id);
        spot.members.insert(member->id);
        ids.push_back(member->id);
      }
      leaders.push_back(leader);
    }
    return ids;
  }

  struct Outcome {
    std::int32_t result = 0;
    std::int64_t steps = 0;
    // Units lost in the war: dead, or gone from the world after it.
    std::int32_t attackersLost = 0;
    std::int32_t defendersLost = 0;
    bool castleTaken = false;
    bool operator==(const Outcome&) const = default;
    friend void PrintTo(const Outcome& o, std::ostream* out) {
      *out << "result " << o.result << " after " << o.steps << " steps, lost " << o.attackersLost
           << " attackers and " << o.defendersLost << " defenders"
           << (o.castleTaken ? ", the castle taken" : "");
    }
  };

  // The war of an army from the west on the castle of blue, fought
  // unwatched to its result with the random numbers seeded.
  Outcome Siege(std::int32_t attackers, std::int32_t defenders, std::uint32_t seed) {
    const std::string tag = std::to_string(++sieges_);
    SpotData& fort = MakeSpot("fort" + tag, 100, 100, bluePower_,
                              "  castle = 1\n  map = castle\n  castle_battle = on\n");
    SpotData& camp = MakeSpot("camp" + tag, -300, 100, redPower_);
    std::vector<UnitData*> garrison, army;
    const std::vector<std::string> defenderIds = Station(fort, bluePower_, defenders, garrison);
    const std::vector<std::string> attackerIds = Station(camp, redPower_, attackers, army);
    // As the war's set-up leaves it for a siege of an owned castle.
    flow_.battleSpot = &fort;
    flow_.battleMapName = fort.map;
    flow_.castleFlags = {true, true, true};
    flow_.defenderPower = bluePower_;
    flow_.attackerPower = redPower_;
    flow_.armies.Clear();
    flow_.armies.Add(&camp);
    for (UnitData* leader : army) flow_.armies.AddLeader(&camp, leader);
    SeedRand(seed);
    fight_->Start(true);

    Outcome outcome;
    outcome.result = fight_->LastResult();
    outcome.steps = fight_->Simulation().StepsRun();
    const auto lost = [this](const std::string& id) {
      const UnitData* unit = data_.FindUnit(id);
      return unit == nullptr || unit->dead;
    };
    outcome.attackersLost =
        static_cast<std::int32_t>(std::count_if(attackerIds.begin(), attackerIds.end(), lost));
    outcome.defendersLost =
        static_cast<std::int32_t>(std::count_if(defenderIds.begin(), defenderIds.end(), lost));
    outcome.castleTaken = fort.GetPower() == redPower_;
    return outcome;
  }

  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
  std::unique_ptr<Player> player_;
  std::unique_ptr<BattleUnitLinks> links_;
  std::unique_ptr<SimulatedFight> fight_;
  std::int32_t sieges_ = 0;
};

TEST_F(SiegeSimulationTest, AStrongGarrisonBeatsTheArmyWithLossesOnBothSides) {
  for (const std::uint32_t seed : {2u, 5u}) {
    // Sixteen defenders against eight: the garrison holds, but only after
    // a fight, before the time runs out.
    const Outcome outcome = Siege(8, 16, seed);
    EXPECT_EQ(outcome.result, BattleSimulation::kDefenderWon) << seed;
    EXPECT_FALSE(outcome.castleTaken) << seed;
    EXPECT_GT(outcome.steps, 0) << seed;
    EXPECT_LT(outcome.steps, kStepLimit) << seed;
    EXPECT_GT(outcome.attackersLost, 0) << seed;
    EXPECT_GT(outcome.defendersLost, 0) << seed;
    // The same seed fights the same siege again (with other units of the
    // same kind: which of them fall depends on their order by name).
    EXPECT_EQ(Siege(8, 16, seed), outcome) << seed;
  }
}

TEST_F(SiegeSimulationTest, AnOverwhelmingArmyTakesTheCastleBeforeTheTimeRunsOut) {
  const Outcome outcome = Siege(16, 8, 4);
  EXPECT_EQ(outcome.result, BattleSimulation::kAttackerWon);
  EXPECT_TRUE(outcome.castleTaken);
  EXPECT_LT(outcome.steps, kStepLimit);
  // The garrison fought back at its gate.
  EXPECT_GT(outcome.attackersLost, 0);
}

}  // namespace
}  // namespace battletest
