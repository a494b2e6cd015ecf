// The game data's record tables: instance names, temporary units, lookups,
// the skill cache, power completion, spare spots, class-family calls and
// the safe retirement of records.

#include <climits>

#include "WorldTestSupport.h"
#include "core/loop/Options.h"
#include "script/reader/ScriptLoader.h"
#include "support/TempDir.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::WorldTest;

// The blocks feed the tests in groups. Class sword points through fkey to foot, and lone to solo,
// for the family calls. Spot home lists three named units and the class soldier, so making it
// makes four units, whose merits and loyalty power p then sets. The merits list of p also names
// nobody, which has no definition here, and building p has to cope with that.
constexpr const char* kScript = R"(
class soldier {
  level = 2
}
class foot {
  race = elf
  level = 4
  same_sex = on
}
class sword {
  fkey = foot
  level = 7
}
class lone {
  fkey = solo
}
class solo {
  unique = on
}
class royal {
  fkey = foot
  unique = on
}
unit a {
  class = soldier
}
unit knight {
  class = sword
  race = elf
  sex = female
}
unit man {
  class = sword
  race = human
}
unit hermit {
  class = sword
  race = elf
  same_call = off
}
unit lord {
  class = soldier
}
unit ghost {
  class = soldier
}
unit vassal {
  class = soldier
  talent = on
  loyal = lord
}
unit drifter {
  class = soldier
  talent = on
}
skill fire {
  func = missile
  range = 90
}
spot home {
  member = lord, vassal, drifter, soldier
}
power p {
  master = lord
  member = home
  base_merits = 30
  base_loyal = 0
  merits = drifter*7, nobody*9
  loyals = vassal*44
}
power q {
  master = ghost
  event = on
}
)";

class RecordTablesTest : public WorldTest {
 protected:
  // The base fixture goes first, then the script. A test starts with definitions loaded but no
  // unit records, and the ids expected below, such as a or soldier+0, depend on that.
  void SetUp() override {
    WorldTest::SetUp();
    Load(kScript);
  }
};

// A unit definition gives its bare name to the first instance and a+1 to the second, while a class
// definition numbers from soldier+0. The variable @cln_a holds the next number, so it reads 2
// after two units.
TEST_F(RecordTablesTest, InstanceNamesFromUnitAndClassDefinitions) {
  EXPECT_EQ(data_.CreateUnit("a", nullptr, false)->id, "a");
  EXPECT_EQ(data_.CreateUnit("a", nullptr, false)->id, "a+1");
  EXPECT_EQ(data_.GetVar("@cln_a").number, 2);
  EXPECT_EQ(data_.CreateUnit("soldier", nullptr, false)->id, "soldier+0");
  EXPECT_EQ(data_.CreateUnit("soldier", nullptr, false)->id, "soldier+1");
  EXPECT_EQ(data_.units.size(), 4u);
}

// The counter is a script variable and can be set back while its old numbers are still in use.
// With a and a+1 registered and the counter at 0, creation steps past both to a+2 and stores 3.
// Without that step the new record would take the key of a living one.
TEST_F(RecordTablesTest, ResettingTheCounterNeverSharesAnId) {
  UnitData* first = data_.CreateUnit("a", nullptr, false);
  UnitData* second = data_.CreateUnit("a", nullptr, false);
  data_.SetVar("@cln_a", 0, true);
  UnitData* third = data_.CreateUnit("a", nullptr, false);
  EXPECT_EQ(third->id, "a+2");
  EXPECT_EQ(data_.GetVar("@cln_a").number, 3);
  EXPECT_EQ(data_.FindUnit("a"), first);
  EXPECT_EQ(data_.FindUnit("a+1"), second);
  EXPECT_EQ(data_.FindUnit("a+2"), third);
  // The same holds for a class, where number 0 is itself a suffix: soldier+0 is taken, so the
  // second unit becomes soldier+1.
  data_.SetVar("@cln_soldier", 0, true);
  data_.CreateUnit("soldier", nullptr, false);
  data_.SetVar("@cln_soldier", 0, true);
  EXPECT_EQ(data_.CreateUnit("soldier", nullptr, false)->id, "soldier+1");
}

TEST_F(RecordTablesTest, ACounterAtTheLargestNumberStillGivesNewIds) {
  // The counter decides the name, not the absence of a unit called a: the first unit made here
  // already carries a suffix. The stored value stops at INT32_MAX instead of wrapping, yet the
  // next id is one higher, so the search for a free number has to run in a type wider than 32
  // bits.
  data_.SetVar("@cln_a", INT32_MAX, true);
  EXPECT_EQ(data_.CreateUnit("a", nullptr, false)->id, "a+2147483647");
  EXPECT_EQ(data_.GetVar("@cln_a").number, INT32_MAX);
  EXPECT_EQ(data_.CreateUnit("a", nullptr, false)->id, "a+2147483648");
}

TEST_F(RecordTablesTest, TemporaryUnitIsNotRegistered) {
  data_.CreateUnit("a", nullptr, false);
  UnitData temp;
  // The caller owns this record. It is filled from the definition under the suffix +tmp, takes no
  // number from the counter and does not enter the units table.
  data_.CreateTempUnit("a", nullptr, temp);
  EXPECT_EQ(temp.id, "a+tmp");
  EXPECT_EQ(temp.unitClass, "soldier");
  EXPECT_EQ(data_.GetVar("@cln_a").number, 1);
  EXPECT_EQ(data_.units.size(), 1u);
  EXPECT_EQ(data_.FindUnit("a+tmp"), nullptr);
}

TEST_F(RecordTablesTest, FindUnit) {
  EXPECT_EQ(data_.FindUnit("nobody"), nullptr);
  UnitData* unit = data_.CreateUnit("a", nullptr, false);
  EXPECT_EQ(data_.FindUnit("a"), unit);
  EXPECT_EQ(data_.FindUnit("a")->gameData, &data_);
}

TEST_F(RecordTablesTest, SkillCache) {
  // An empty name and an unknown name both get a record, not null, and asking again for the same
  // empty name gives the same record.
  SkillData* empty = data_.GetSkill("");
  EXPECT_EQ(data_.GetSkill(""), empty);
  EXPECT_TRUE(empty->name.empty());
  SkillData* fire = data_.GetSkill("fire");
  EXPECT_EQ(data_.GetSkill("fire"), fire);
  EXPECT_EQ(fire->range, 90);
  SkillData* unknown = data_.GetSkill("nothing");
  EXPECT_EQ(unknown->name, "nothing");
  EXPECT_EQ(unknown->rushInterval, 5);  // compiled defaults
}

TEST_F(RecordTablesTest, ReparseRecompilesCachedSkillsInPlaceWithTheDebugWord) {
  testsupport::TempDir dir;
  // Declared after dir and so destroyed before it. The scenario folder set below is a relative
  // path, so the scripts are found through this working directory.
  testsupport::ScopedCurrentDir cwd(dir.Path());
  ScenarioFolder = "scen/";
  dir.Write("scen/script/main.dat", "skill fire {\n range = 90\n func = missile\n}\n");
  DebugMode = true;
  DebugWords.insert("skill");  // the files that define skills are recorded
  // The fixture's script also defines fire with range 90. Unless it is cleared, the check below
  // would pass even if the file had not been read.
  data_.Database().Clear();
  LoadAllScripts(data_.Database());
  SkillData* fire = data_.GetSkill("fire");
  ASSERT_EQ(fire->range, 90);

  dir.Write("scen/script/main.dat", "skill fire {\n range = 10\n}\n");
  DebugWords.erase("skill");
  data_.ReloadScripts();
  EXPECT_EQ(fire->range, 90);  // without the debug word the records stay

  DebugWords.insert("skill");
  data_.ReloadScripts();
  // The address stays the same, so holders of the pointer see the new values. The second text has
  // no func line, and func goes back to None: the old missile must not survive from the earlier
  // compile.
  EXPECT_EQ(data_.GetSkill("fire"), fire);
  EXPECT_EQ(fire->range, 10);
  EXPECT_EQ(fire->func, SkillKind::None);
  EXPECT_EQ(fire->name, "fire");
}

TEST_F(RecordTablesTest, PowerCompletionSetsMeritsAndLoyalty) {
  // The spot comes first because making it creates the member units that the power's merits and
  // loyalty are written to.
  SpotData* home = data_.GetOrCreateSpot("home");
  ASSERT_EQ(home->members.size(), 4u);
  PowerData* p = data_.GetOrCreatePower("p");
  UnitData* lord = data_.FindUnit("lord");
  EXPECT_TRUE(lord->master);
  // The master is left out of base_merits 30 and has 0.
  EXPECT_EQ(lord->merits, 0);
  EXPECT_EQ(lord->loyalty, 100);
  UnitData* vassal = data_.FindUnit("vassal");
  EXPECT_EQ(vassal->merits, 30);
  EXPECT_EQ(vassal->loyalty, 44);  // the loyals list
  UnitData* drifter = data_.FindUnit("drifter");
  // The number in the merits list replaces the base: 7, not 30 + 7.
  EXPECT_EQ(drifter->merits, 7);
  EXPECT_EQ(drifter->loyalty, 100);  // base_loyal 0 means 100
  UnitData* soldier = data_.FindUnit("soldier+0");
  EXPECT_EQ(soldier->merits, 30);
  EXPECT_EQ(soldier->loyalty, 100);
  EXPECT_EQ(data_.GetOrCreatePower("p"), p);
}

TEST_F(RecordTablesTest, BaseLoyaltyForOrdinaryAndTalentedUnits) {
  // Load adds to the definitions already there, so r can use lord and home from the fixture's
  // script.
  Load("power r {\n master = lord\n member = home\n base_loyal = 60\n}\n");
  data_.GetOrCreateSpot("home");
  data_.GetOrCreatePower("r");
  EXPECT_EQ(data_.FindUnit("drifter")->loyalty, 60);
  // Both vassal and drifter are talented soldiers. They differ in that vassal is loyal to lord,
  // the master of r, and so has 100 where drifter gets the base 60.
  EXPECT_EQ(data_.FindUnit("vassal")->loyalty, 100);
  EXPECT_EQ(data_.FindUnit("soldier+0")->loyalty, 60);
}

TEST_F(RecordTablesTest, EventPowerMakesItsMasterAndWaits) {
  // No spot lists ghost, so it is the making of the power that creates it. The power is not alive
  // yet.
  PowerData* q = data_.GetOrCreatePower("q");
  EXPECT_NE(data_.FindUnit("ghost"), nullptr);
  EXPECT_FALSE(q->alive);
}

TEST_F(RecordTablesTest, SpareSpotsGoRound) {
  std::vector<SpotData*> handed;
  // The index moves on before a spot is picked: draw 1 gives slot 1, draw 49 slot 49, draw 50
  // wraps to slot 0 and draw 51 gives slot 1 again. A spare spot is therefore reused after 50
  // draws, and a pointer to it must not be kept longer.
  for (int i = 0; i < 51; ++i) handed.push_back(data_.NextSpareSpot());
  EXPECT_EQ(handed[0], data_.spareSpots[1].get());
  EXPECT_EQ(handed[48], data_.spareSpots[49].get());
  EXPECT_EQ(handed[49], data_.spareSpots[0].get());
  EXPECT_EQ(handed[50], data_.spareSpots[1].get());
  EXPECT_TRUE(data_.spots.empty());
}

TEST_F(RecordTablesTest, SpareSpotsExistEvenBeforeSetUp) {
  GameData fresh;
  EXPECT_NE(fresh.NextSpareSpot(), nullptr);
  EXPECT_EQ(fresh.spareSpots.size(), 50u);
}

TEST_F(RecordTablesTest, SameClassCallRules) {
  // The knight meets the conditions: its class sword has the family class foot, which is not
  // unique and whose race elf is the knight's own. The others each fail one of them.
  UnitData* knight = data_.CreateUnit("knight", nullptr, false);
  UnitData* man = data_.CreateUnit("man", nullptr, false);
  UnitData* hermit = data_.CreateUnit("hermit", nullptr, false);
  UnitData* lone = data_.CreateUnit("lone", nullptr, false);
  UnitData* plain = data_.CreateUnit("a", nullptr, false);
  EXPECT_TRUE(data_.CanCallSameClass(*knight));
  EXPECT_FALSE(data_.CanCallSameClass(*man));     // foot is for elves
  EXPECT_FALSE(data_.CanCallSameClass(*hermit));  // same_call off
  EXPECT_FALSE(data_.CanCallSameClass(*lone));    // the family class is unique
  EXPECT_FALSE(data_.CanCallSameClass(*plain));   // no family
}

TEST_F(RecordTablesTest, SameClassPreviewAndCall) {
  UnitData* knight = data_.CreateUnit("knight", nullptr, false);
  // The id, and the sex through same_sex, come from the family class foot. With false the preview
  // then takes on the caller's class, sword at level 7; with true it stays foot.
  UnitData* preview = data_.PreviewSameClassCall(*knight, false);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->id, "foot+tmp");
  EXPECT_EQ(preview->sex, 2);
  EXPECT_EQ(preview->race, "elf");
  EXPECT_EQ(preview->unitClass, "sword");
  EXPECT_EQ(preview->level, 7);
  EXPECT_EQ(data_.PreviewSameClassCall(*knight, true)->unitClass, "foot");
  EXPECT_EQ(data_.FindUnit("foot+tmp"), nullptr);

  Load("power strong {\n base_level = 9\n}\n");
  PowerData* strong = data_.GetOrCreatePower("strong");
  UnitData* called = data_.CallSameClassUnit(*knight, strong, false);
  ASSERT_NE(called, nullptr);
  // The previews used up no number, so the first real call is foot+0.
  EXPECT_EQ(called->id, "foot+0");
  EXPECT_EQ(called->unitClass, "sword");
  // In the caller's class the level is 10, one above the power's base_level 9. The level 7 of
  // sword is not added, which would give 16.
  EXPECT_EQ(called->level, 10);
  EXPECT_EQ(called->sex, 2);
  UnitData* kept = data_.CallSameClassUnit(*knight, strong, true);
  EXPECT_EQ(kept->unitClass, "foot");
  // The family class's own level 4 plus the power's starting level 9.
  EXPECT_EQ(kept->level, 13);
}

TEST_F(RecordTablesTest, DeletedUnitIsRetiredNotFreed) {
  UnitData* unit = data_.CreateUnit("a", nullptr, false);
  unit->roamingSpot = "home";
  data_.roamers.push_back(unit);
  data_.SetHero(unit);
  // Deletion takes the unit out of the table, the roamers and the hero pointer, but its memory
  // lasts until ReleaseRetiredRecords. That call must come after the last read through unit.
  data_.DeleteUnit(unit);
  EXPECT_EQ(data_.FindUnit("a"), nullptr);
  EXPECT_TRUE(data_.roamers.empty());
  EXPECT_EQ(data_.hero, nullptr);
  // Holders that still point to it read a whole record until the release.
  EXPECT_EQ(unit->id, "a");
  EXPECT_TRUE(unit->roamingSpot.empty());
  data_.ReleaseRetiredRecords();
}

TEST_F(RecordTablesTest, ReplacingAPowerRetiresTheOldRecord) {
  PowerData* old = data_.GetOrCreatePower("p");
  auto* replacement = new PowerData;
  // Built under the id p, so that adding it displaces the old record. The test does not delete it,
  // since the table holds this very record from then on.
  replacement->Build(data_, "p");
  data_.AddPower(replacement);
  EXPECT_EQ(data_.FindPower("p"), replacement);
  EXPECT_EQ(old->id, "p");      // still readable until the release
  // If the record were taken for its own predecessor, it would be retired while still in the
  // table, and the release would leave a dangling entry.
  data_.AddPower(replacement);  // the same record again changes nothing
  EXPECT_EQ(data_.FindPower("p"), replacement);
  data_.ReleaseRetiredRecords();
}

TEST_F(RecordTablesTest, ClearingTheTablesForgetsSpotPointers) {
  data_.GetOrCreateSpot("home");
  UnitData* knight = data_.CreateUnit("knight", nullptr, false);
  // The preview and the master of an undefined power are not in the units table, so they outlive
  // its clearing. Their spot pointers would then dangle unless ClearRecordTables sets them to
  // null.
  UnitData* preview = data_.PreviewSameClassCall(*knight, false);
  PowerData* q = data_.GetOrCreatePower("nobody");
  UnitData* stand = q->GetMaster();
  preview->retreatSpot = preview->planningSpot = data_.FindSpot("home");
  stand->retreatSpot = stand->planningSpot = data_.FindSpot("home");
  data_.ClearRecordTables();
  EXPECT_TRUE(data_.units.empty() && data_.spots.empty() && data_.powers.empty());
  EXPECT_EQ(preview->retreatSpot, nullptr);
  EXPECT_EQ(preview->planningSpot, nullptr);
  EXPECT_EQ(stand->retreatSpot, nullptr);
  EXPECT_EQ(stand->planningSpot, nullptr);
  EXPECT_EQ(data_.hero, nullptr);
  EXPECT_EQ(data_.playerPower, nullptr);
}

}  // namespace
