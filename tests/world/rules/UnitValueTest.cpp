// Unit value, troop helpers, the fate of a fallen unit, following the
// master into death, death cries and retreat messages.

#include "RulesTestSupport.h"
#include "core/Random.h"
#include "core/Unset.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::RulesTest;

// The unit names say what each one is for: sure has alive_per = 100, doomed leaves it out,
// follower and halfhearted are loyal to lord at 100 and 0 percent, and selfish names itself. plain
// sets nothing, so its value starts at 0 and each test adds just the stats it wants to weigh.
constexpr const char* kScript = R"(
scenario s {
}
class plain {
}
class caster {
  element_max = 4
  value = 3
  medical = 10
}
skill strong {
  value = 7
}
unit lord {
  class = plain
  sex = male
}
unit sure {
  class = caster
  talent = on
  alive_per = 100
}
unit doomed {
  class = caster
  talent = on
}
unit follower {
  class = plain
  loyal = lord*100
  sex = female
  scream = argh
}
unit halfhearted {
  class = plain
  loyal = lord*0
}
unit selfish {
  class = plain
  loyal = selfish*100
}
)";

class UnitValueTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Load(kScript);
  }
  // One test overwrites the global UnitScreamF. Without this reset its text would leak into later
  // tests.
  void TearDown() override {
    ResetContextSettings();
    RulesTest::TearDown();
  }

  UnitData* Make(const char* name) { return data_.CreateUnit(name, nullptr, false); }

  void Load(const std::string& text) { RulesTest::Load(text); }
};

// The value is a weighted sum times (level × 0.1 + 1), plus 0.5, cut to a whole number. That makes
// the factor 1.1 at level 1 and 2 at level 10. A sum of 0 stays 0 at every level, which the loop
// checks first.
TEST_F(UnitValueTest, ValueFromStatsSkillsResistancesAndSummons) {
  UnitData* unit = Make("plain");
  for (std::int32_t level : {1, 50}) {
    unit->level = level;
    EXPECT_EQ(unit->CalcValue(true), 0) << level;
  }
  unit->level = 1;
  unit->hp = 100;
  EXPECT_EQ(unit->CalcValue(true), 1);  // (10 × 0.1) × 1.1 + 0.5
  unit->hp = 0;
  unit->attack = 100;
  EXPECT_EQ(unit->CalcValue(true), 11);  // 10 × 1.1 + 0.5
  // A resistance of 5 leaves the value alone, while the 3 set below costs 20 points of the attack
  // before weighting.
  unit->resistances = {{"fire", 5}};
  EXPECT_EQ(unit->CalcValue(true), 11);
  unit->resistances = {{"fire", 3}};
  EXPECT_EQ(unit->CalcValue(true), 9);  // (100 − 20) × 0.1 × 1.1 + 0.5
  unit->skills = {"strong"};
  EXPECT_EQ(unit->CalcValue(true), 17);  // (8 + 7) × 1.1 + 0.5
  EXPECT_EQ(unit->CalcValue(false), 17);
  // The larger hp would raise the value, so the unchanged 17 proves that CalcValue(false) reads
  // the stored result.
  unit->hp = 1000;
  EXPECT_EQ(unit->CalcValue(false), 17);  // the cache until recomputed

  UnitData* caster = Make("caster");
  caster->level = 10;
  // Summons (4 − 1) × 20 = 60 → 6, own value 3: 9 × (10 × 0.1 + 1) + 0.5.
  EXPECT_EQ(caster->CalcValue(true), 18);
}

// The settings a value weighs are kept between turns; whatever they come
// from changing must show in the next value.
TEST_F(UnitValueTest, ValueFollowsChangedClassSkillsDefinitionsAndScenario) {
  // The same unit object is kept throughout, while its class, its skills, the loaded definitions
  // and the scenario change around it. Any weight remembered from before such a change would show
  // as a stale number below.
  UnitData* unit = Make("plain");
  unit->level = 1;
  unit->attack = 100;
  EXPECT_EQ(unit->CalcValue(true), 11);  // 10 × 1.1 + 0.5
  unit->skills = {"strong"};
  EXPECT_EQ(unit->CalcValue(true), 19);  // (10 + 7) × 1.1 + 0.5
  unit->unitClass = "sage";              // not defined yet: nothing added
  EXPECT_EQ(unit->CalcValue(true), 19);
  // The unit has carried the class name sage since before this load. Defining it now must add its
  // summons (4 − 1) × 20 × 0.1 = 6 and its own value 3.
  Load(
      "skill keen {\n  value = 20\n}\n"
      "class sage {\n  element_max = 4\n  value = 3\n  value@s2 = 13\n}\n");
  EXPECT_EQ(unit->CalcValue(true), 29);  // (10 + 6 + 7 + 3) × 1.1 + 0.5
  unit->skills = {"strong", "keen"};
  EXPECT_EQ(unit->CalcValue(true), 51);  // (10 + 6 + 27 + 3) × 1.1 + 0.5
  data_.SetScenarioName("s2");
  EXPECT_EQ(unit->CalcValue(true), 62);  // the scenario's own value 13 for 3
  data_.SetScenarioName("s");
  EXPECT_EQ(unit->CalcValue(true), 51);
}

TEST_F(UnitValueTest, TroopHelpersSkipMissingMembers) {
  UnitData* leader = Make("lord");
  UnitData* a = Make("plain");
  UnitData* b = Make("plain");
  // The id "gone" belongs to no unit. GetTroop skips it and returns the leader first, then the
  // members in list order.
  leader->members = {a->id, "gone", b->id};
  EXPECT_EQ(leader->GetTroop(), (std::vector<UnitData*>{leader, a, b}));
  EXPECT_FALSE(leader->HasRetainers());
  // One retainer among the members is enough for the leader to report true.
  b->retainer = true;
  EXPECT_TRUE(leader->HasRetainers());
  turn_.turn = 6;
  leader->SetActedTurn();
  EXPECT_EQ(a->actedTurn, 6);
  EXPECT_EQ(b->actedTurn, 6);
  UnitData::SetTroopLine(*leader, false);
  EXPECT_FALSE(leader->frontLine);
  EXPECT_FALSE(b->frontLine);
  a->hp = 100;
  b->hp = 100;
  // Each member has hp 100 and is worth 1; the leader has no stats and adds 0.
  EXPECT_EQ(leader->GetTroopValue(), 2);
}

// A spot's strength is its own value plus the values of the units in it: home gives 30 + 1 + 0 for
// the lord, and fort gives 7 + 11. An id without a unit adds nothing.
TEST_F(UnitValueTest, SpotStrengthAndTheTroopValuesOfAPower) {
  UnitData* lord = Make("lord");
  PowerData* power = PowerOf(lord);  // lord leads a troop in "home"
  UnitData* a = Make("plain");
  UnitData* b = Make("plain");
  a->hp = 100;      // value 1
  b->attack = 100;  // value 11
  lord->members = {a->id, "gone"};
  SpotData* home = data_.GetOrCreateSpot("home");
  home->value = 30;
  home->members.insert({a->id, "gone"});
  // The values are recomputed, not read from the cache.
  a->valueCache = 500;
  EXPECT_EQ(home->GetStrength(), 31);
  EXPECT_EQ(a->valueCache, 1);

  SpotData* fort = data_.GetOrCreateSpot("fort");
  fort->value = 7;
  fort->members.insert(b->id);
  b->troopLeader = true;
  power->territories.insert("fort");
  EXPECT_EQ(power->SumSpotStrength(), 31 + 18);

  // GetTroopLeaders does more than collect: it also stores each leader's spot and troop value in
  // planningSpot and planningValue. A caller that reads those fields must have called it first.
  const std::vector<UnitData*> leaders = power->GetTroopLeaders();
  ASSERT_EQ(leaders, (std::vector<UnitData*>{b, lord}));  // fort before home
  EXPECT_EQ(b->planningSpot, fort);
  EXPECT_EQ(b->planningValue, 11);
  EXPECT_EQ(lord->planningSpot, home);
  EXPECT_EQ(lord->planningValue, 1);  // the lord's own 0 and a's 1

  // Sums never wrap round.
  fort->value = INT32_MAX;
  EXPECT_EQ(fort->GetStrength(), INT32_MAX);
  home->value = INT32_MAX;
  EXPECT_EQ(power->SumSpotStrength(), INT32_MAX);
  fort->value = INT32_MIN;
  fort->members.clear();
  EXPECT_EQ(fort->GetStrength(), INT32_MIN);
}

// ResolveBattleLoss returns true when the unit is lost. A unit without talent is lost whatever
// mode is set, unless the first field of the last argument is true.
TEST_F(UnitValueTest, GenericSoldiersIgnoreTheModes) {
  data_.SetVar("@mode_dead", 1, true);
  UnitData* soldier = Make("plain");
  EXPECT_TRUE(UnitData::ResolveBattleLoss(nullptr, *soldier, {}));
  EXPECT_FALSE(UnitData::ResolveBattleLoss(nullptr, *soldier, {true, nullptr}));
}

// Without a mode a talent survives even with no alive_per; with either mode set, the chance
// decides. A left out alive_per behaves as 0 percent, so doomed falls in all twenty rounds while
// sure never does.
TEST_F(UnitValueTest, TalentsSurviveWithTheirChance) {
  UnitData* sure = Make("sure");
  UnitData* doomed = Make("doomed");
  EXPECT_FALSE(UnitData::ResolveBattleLoss(nullptr, *doomed, {}));  // no mode: survives
  for (const char* mode : {"@mode_dead", "@mode_dead2"}) {
    // The variables are emptied so that each mode is tested alone.
    data_.Variables().Clear();
    data_.SetVar(mode, 1, true);
    for (int i = 0; i < 20; ++i) {
      EXPECT_FALSE(UnitData::ResolveBattleLoss(nullptr, *sure, {})) << mode;
      EXPECT_TRUE(UnitData::ResolveBattleLoss(nullptr, *doomed, {})) << mode;
    }
  }
}

// lord has no alive_per, so rolling means losing. Under @mode_dead a master is exempt unless he is
// also the hero; @mode_dead2 removes the exemption.
TEST_F(UnitValueTest, MastersRollUnderTheSecondModeOrAsTheHero) {
  UnitData* lord = Make("lord");
  lord->master = true;
  data_.SetVar("@mode_dead", 1, true);
  EXPECT_FALSE(UnitData::ResolveBattleLoss(nullptr, *lord, {}));
  lord->hero = true;
  EXPECT_TRUE(UnitData::ResolveBattleLoss(nullptr, *lord, {}));
  lord->hero = false;
  data_.SetVar("@mode_dead2", 1, true);
  EXPECT_TRUE(UnitData::ResolveBattleLoss(nullptr, *lord, {}));
}

// No mode is set, so doomed survives and pays for it: exp drops from 101 to 51, and the power is
// charged the medical cost.
TEST_F(UnitValueTest, PenaltyAndMedicalCost) {
  UnitData* lord = Make("lord");
  PowerData* power = PowerOf(lord);
  power->money = 100;
  UnitData* doomed = Make("doomed");
  doomed->level = 3;
  doomed->exp = 101;
  doomed->nextExp = 1000;
  UnitData::ResolveBattleLoss(power, *doomed, {});
  EXPECT_EQ(doomed->exp, 51u);
  EXPECT_EQ(power->money, 70);  // medical 10 × level 3

  UnitData* mercenary = Make("plain");
  mercenary->arbeit = 3;  // always a free agent while roaming
  mercenary->roamingSpot = "home";
  mercenary->money = 5;
  // With a roaming mercenary in the second field, the bill of 10 × 3 goes to him and the power
  // pays nothing. His 5 may go below zero, to -25.
  UnitData::ResolveBattleLoss(power, *doomed, {false, mercenary});
  EXPECT_EQ(mercenary->money, -25);
  EXPECT_EQ(power->money, 70);

  power->money = INT32_MIN + 5;
  UnitData::ResolveBattleLoss(power, *doomed, {});
  EXPECT_EQ(power->money, INT32_MIN);  // never wraps round
}

// A roll can succeed only once the named master is dead. At 100 percent it then succeeds for
// certain, which keeps the test free of chance.
TEST_F(UnitValueTest, FollowingTheMasterIntoDeath) {
  UnitData* lord = Make("lord");
  PowerData* power = PowerOf(lord);
  UnitData* follower = Make("follower");
  data_.GetOrCreateSpot("home")->members.insert(follower->id);
  EXPECT_FALSE(follower->RollFollowMaster());  // the master lives
  lord->dead = true;
  EXPECT_TRUE(follower->RollFollowMaster());
  UnitData* halfhearted = Make("halfhearted");
  data_.GetOrCreateSpot("home")->members.insert(halfhearted->id);
  EXPECT_FALSE(halfhearted->RollFollowMaster());  // 0 percent never rolls

  // This follower returned true just above, so being the hero of a power with joinTurn set is what
  // holds him back.
  follower->hero = true;
  power->joinTurn = 3;
  EXPECT_FALSE(follower->RollFollowMaster());

  // Loyalty to oneself works without any death: selfish is alive, and the master flag alone makes
  // the difference.
  UnitData* selfish = Make("selfish");
  EXPECT_FALSE(selfish->RollFollowMaster());  // not a master
  selfish->master = true;
  EXPECT_TRUE(selfish->RollFollowMaster());
}

// A unit's own scream comes first. Otherwise the sound depends on sex: scream for the male lord,
// scream_n with none given, scream_f for sex 2, where UnitScreamF replaces the name when set.
TEST_F(UnitValueTest, ScreamsAndRetreatMessages) {
  EXPECT_EQ(Make("follower")->GetScreamSound(), "argh");
  EXPECT_EQ(Make("lord")->GetScreamSound(), "scream");
  UnitData* neither = Make("plain");
  EXPECT_EQ(neither->GetScreamSound(), "scream_n");
  UnitData* she = Make("plain");
  she->sex = 2;
  EXPECT_EQ(she->GetScreamSound(), "scream_f");
  UnitScreamF = "eek";
  EXPECT_EQ(she->GetScreamSound(), "eek");

  std::set<std::string> seen;
  // Two hundred picks are meant to reach all ten messages. If the picks are even, the chance of
  // leaving one out is below one in a hundred million.
  for (int i = 0; i < 200; ++i) seen.insert(she->PickRetreatMessage());
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_TRUE(seen.count("t_retmsgf0") && seen.count("t_retmsgf9"));
  // Each call picks afresh, so only the prefix and the length can be compared: eight characters
  // and one more, with no room for the f.
  EXPECT_EQ(neither->PickRetreatMessage().substr(0, 8), "t_retmsg");
  EXPECT_EQ(neither->PickRetreatMessage().size(), 9u);
}

}  // namespace
