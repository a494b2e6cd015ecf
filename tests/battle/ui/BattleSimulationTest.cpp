// The unwatched battle: its checks every 50 steps (the attacker's defeat
// first, the time-out rule, the break delay) and a seeded battle of
// lightweight units fought to a result twice.

#include "battle/ui/BattleSimulation.h"

#include <gtest/gtest.h>

#include "CombatFixture.h"
#include "SimulationLinks.h"
#include "battle/sides/commander/Enemy.h"
#include "battle/units/SimpleUnit.h"
#include "battle/units/Troop.h"
#include "core/Random.h"

namespace battletest {
namespace {

// Two bare commander sides fight on a small map with units that each carry one sword skill. Tests
// place units with Soldier, then call Start and run frames; a test that needs several battles
// calls NewBattle between them.
class BattleSimulationTest : public CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    SetUnitLinks(&simLinks_);
    Define(R"(
skill slash30 {
  func = sword
  str = fix*30
  range = 30
}
)");
    // Both sides must exist before NewBattle, which hands each one a pointer to the other.
    defender_ = std::make_unique<DemoPerson>(&manager_, 2);
    attacker_ = std::make_unique<DemoPerson>(&manager_, 4);
    NewBattle();
  }
  void TearDown() override {
    // The simulation lets go first, because Start gave it references to the two sides destroyed
    // next.
    simulation_.Reset();
    defender_.reset();
    attacker_.reset();
    CombatTest::TearDown();
  }

  void NewBattle() {
    simulation_.Reset();
    LoadMap(40, 30, {}, {}, true);
    for (DemoPerson* side : {defender_.get(), attacker_.get()}) side->Reset();
    defender_->SetSide(bluePower_, false, attacker_.get());
    attacker_->SetSide(redPower_, true, defender_.get());
  }

  // A lightweight unit of the side in a troop of its own on the cell.
  SimpleUnit* Soldier(DemoPerson& side, std::int32_t column, std::int32_t row) {
    // The side is told apart by address: the attacker's units are red, all others blue.
    PowerData* power = &side == attacker_.get() ? redPower_ : bluePower_;
    auto* troop = new Troop(&side);
    auto* unit = new SimpleUnit(troop, &manager_.window, Record("fighter", power), power, &side);
    troop->AddUnit(unit);
    // The centre of a 32-pixel cell: column 2 gives 2 * 32 + 16 = 80.
    unit->PlaceAt(column * 32 + 16, row * 32 + 16, 4, 0);
    unit->skills = {Skill("slash30")};
    unit->ResetSkillList();
    return unit;
  }

  BattleSimulation simulation_;
  SimulationLinks simLinks_{&simulation_};
  std::unique_ptr<DemoPerson> defender_;
  std::unique_ptr<DemoPerson> attacker_;
};

TEST_F(BattleSimulationTest, StepsLeftAreTenTimesTheLimitAndAFrameRunsFiveHundred) {
  // Opposite corners, 35 columns and 25 rows apart, far beyond the skill's range of 30.
  Soldier(*attacker_, 2, 2);
  Soldier(*defender_, 37, 27);
  simulation_.Start(*defender_, *attacker_, 500);
  EXPECT_EQ(simulation_.StepsLeft(), 5000);
  EXPECT_EQ(simulation_.Units().size(), 2u);
  EXPECT_EQ(simulation_.RunFrame(), BattleSimulation::kGoOn);
  EXPECT_EQ(simulation_.StepsLeft(), 4500);
  EXPECT_EQ(simulation_.StepsRun(), 500);
}

TEST_F(BattleSimulationTest, BothSidesBeatenTheDefenderWinsAtTheFirstCheck) {
  // Neither side has a unit, so both count as beaten at the check on step 0, before any step runs.
  simulation_.Start(*defender_, *attacker_, 500);
  EXPECT_EQ(simulation_.RunFrame(), BattleSimulation::kDefenderWon);
  EXPECT_EQ(simulation_.StepsRun(), 0);
}

TEST_F(BattleSimulationTest, AnEmptyDefenceFallsOnceTheBreakDelayIsOver) {
  Soldier(*attacker_, 2, 2);
  simulation_.Start(*defender_, *attacker_, 500);
  simulation_.Hold(120);
  // Checks at steps 0, 50 and 100 find the delay running; 150 ends it.
  EXPECT_EQ(simulation_.RunFrame(), BattleSimulation::kAttackerWon);
  // The first multiple of 50 that is not below the delay of 120.
  EXPECT_EQ(simulation_.StepsRun(), 150);
}

TEST_F(BattleSimulationTest, TimeOutGoesToTheAttackerOnlyWhenTheDefenderAloneRetreats) {
  struct Case {
    std::int32_t defenderMode;
    std::int32_t attackerMode;
    std::int32_t result;
  };
  // Mode 4 is the retreat. Only the first case has the defender alone in it and yields 1; both,
  // neither or only the attacker retreating yield 2.
  for (const Case c : {Case{4, 3, 1}, Case{4, 4, 2}, Case{3, 3, 2}, Case{0, 4, 2}}) {
    NewBattle();
    Soldier(*attacker_, 2, 2);
    Soldier(*defender_, 37, 27);
    // A limit of 0 leaves no steps, so the first frame already meets the time-out.
    simulation_.Start(*defender_, *attacker_, 0);
    defender_->mode = c.defenderMode;
    attacker_->mode = c.attackerMode;
    EXPECT_EQ(simulation_.RunFrame(), c.result) << c.defenderMode << " " << c.attackerMode;
  }
}

TEST_F(BattleSimulationTest, ASeededBattleEndsTheSameWayTwice) {
  struct Outcome {
    std::int32_t result = 0;
    std::int64_t steps = 0;
    std::vector<std::int32_t> hp;
    bool operator==(const Outcome&) const = default;
  };
  auto fight = [&](std::uint32_t seed) {
    NewBattle();
    // Seeded after the map is loaded and before the units are made, so both runs draw the same
    // numbers from here on.
    SeedRand(seed);
    std::vector<Unit*> all;
    for (std::int32_t i = 0; i < 4; ++i) all.push_back(Soldier(*attacker_, 5 + i, 10));
    for (std::int32_t i = 0; i < 2; ++i) all.push_back(Soldier(*defender_, 12 + i, 10));
    Outcome outcome;
    simulation_.Start(*defender_, *attacker_, 500);
    outcome.result = simulation_.RunToResult(20);
    outcome.steps = simulation_.StepsRun();
    // Hit points are copied out now, in order of placement, because the next fight resets the
    // sides that hold these units.
    for (const Unit* unit : all) outcome.hp.push_back(unit->hp);
    return outcome;
  };
  const Outcome first = fight(5);
  // Without this, two battles that both stopped undecided could still compare equal.
  EXPECT_NE(first.result, BattleSimulation::kGoOn);
  EXPECT_EQ(first, fight(5));
}

}  // namespace
}  // namespace battletest
