// The default scenario's whole roster builds into records: every spot,
// power, unit, class and skill it defines, the way a new game builds them
// (spots first, then powers), with every name a record follows leading to a
// definition.

#include <memory>

#include "WorldTestSupport.h"
#include "core/loop/Options.h"
#include "script/reader/ScriptLoader.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::WorldTest;

// Runs on the scripts in the source tree rather than on a written sample, so a change to the
// default scenario can fail these tests without any change to the code.
class DefaultRosterTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The folder names below are relative, so the current directory must be the source tree before
    // the scripts are loaded.
    cwd_ = std::make_unique<testsupport::ScopedCurrentDir>(testsupport::SourceDir());
    ScenarioFolder = "a_default/";
    DefaultFolder = "a_default/";
    LoadAllScripts(data_.Database());
    const ScriptTagMap* scenarios = data_.Database().FindKind("scenario");
    // Guards the begin() below; a fatal failure in SetUp also keeps the test body from running.
    ASSERT_TRUE(scenarios && !scenarios->empty());
    // Takes the first tag in the map's order, so the tests that use scenario_ cover one scenario
    // even if the scripts define several.
    scenario_ = scenarios->begin()->first;
    data_.SetScenarioName(scenario_);
    // Set here from the scenario's own property, before a test creates its spots.
    data_.spot_capacity = data_.GetProperty(scenario_, "spot_capacity", "scenario").number;
  }
  void TearDown() override {
    cwd_.reset();
    WorldTest::TearDown();
  }

  // Copies the tags out, so a caller can build records without walking the database's map
  // meanwhile. A kind with no definitions gives an empty list, and a loop over it then checks
  // nothing.
  std::vector<std::string> Tags(std::string_view kind) const {
    std::vector<std::string> tags;
    if (const ScriptTagMap* map = data_.Database().FindKind(kind)) {
      for (const auto& [tag, definition] : *map) tags.push_back(tag);
    }
    return tags;
  }

  std::unique_ptr<testsupport::ScopedCurrentDir> cwd_;
  std::string scenario_;
};

TEST_F(DefaultRosterTest, EverySpotAndPowerOfTheScenarioBuilds) {
  const std::vector<std::string> spots =
      ListTexts(data_.GetScenarioPropertyList("scenario", scenario_, "spot"));
  const std::vector<std::string> powers =
      ListTexts(data_.GetScenarioPropertyList("scenario", scenario_, "power"));
  // Without these two checks a scenario with empty lists would pass, as the loops below would
  // never run.
  ASSERT_FALSE(spots.empty());
  ASSERT_FALSE(powers.empty());
  for (const std::string& id : spots) {
    // Checked before the record is made, so a spot listed by the scenario but defined nowhere
    // stops the test with its name.
    ASSERT_TRUE(data_.HasProperty("spot", std::nullopt, id)) << id;
    SpotData* spot = data_.GetOrCreateSpot(id);
    EXPECT_GT(spot->capacity, 0) << id;
    EXPECT_LE(spot->capacity, kMostTroopsInSpot) << id;
  }
  for (const std::string& id : powers) {
    PowerData* power = data_.GetOrCreatePower(id);
    EXPECT_FALSE(power->territories.empty()) << id;
    EXPECT_FALSE(power->GetName().empty()) << id;
    UnitData* master = data_.FindUnit(power->master);
    // Fatal, because the next lines read through the pointer. The master must already have a unit
    // record once the spots and the power are built.
    ASSERT_NE(master, nullptr) << id << " has no master record";
    EXPECT_TRUE(master->master) << id;
    // The link has to hold both ways: the power names its master, and the master's record points
    // back to the same power object.
    EXPECT_EQ(master->GetPower(), power) << id;
    EXPECT_TRUE(power->IsAlive()) << id;
  }
  // Every unit placed on a spot leads to definitions: its class exists and
  // its members exist.
  for (const auto& [id, unit] : data_.units) {
    // Covers the units that came into being while the spots and powers were built, not just those
    // the scenario lists by name.
    EXPECT_TRUE(data_.HasProperty("class", std::nullopt, unit->unitClass)) << id;
    EXPECT_FALSE(unit->GetName().empty()) << id;
    for (const std::string& member : unit->members) {
      EXPECT_NE(data_.FindUnit(member), nullptr) << id << " member " << member;
    }
  }
  for (const auto& [id, spot] : data_.spots) {
    for (const std::string& member : spot->members) {
      EXPECT_NE(data_.FindUnit(member), nullptr) << id << " member " << member;
    }
  }
}

TEST_F(DefaultRosterTest, ThePowersMembersGetTheirMeritsAndLoyalty) {
  // The spots are built first, as in a new game, so the units placed on them exist before the
  // power is made.
  for (const std::string& id :
       ListTexts(data_.GetScenarioPropertyList("scenario", scenario_, "spot"))) {
    data_.GetOrCreateSpot(id);
  }
  PowerData* gald = data_.GetOrCreatePower("gald");
  UnitData* emperor = data_.FindUnit("varkas");
  UnitData* sworn = data_.FindUnit("zeon");
  UnitData* general = data_.FindUnit("rhea");
  ASSERT_TRUE(emperor && sworn && general);
  EXPECT_EQ(emperor->merits, 0);
  EXPECT_EQ(emperor->loyalty, 100);
  EXPECT_EQ(sworn->merits, 60);    // the power's merits list
  EXPECT_EQ(sworn->loyalty, 100);  // sworn to the master by "loyal"
  EXPECT_EQ(general->merits, 20);
  // The same 80 that the loop below expects of the power's units without talent.
  EXPECT_EQ(general->loyalty, 80);
  for (UnitData* unit : gald->GetUnits()) {
    if (!unit->talent) {
      EXPECT_EQ(unit->loyalty, 80) << unit->id;
    }
  }
}

TEST_F(DefaultRosterTest, FacesLoadFromTheScenario) {
  UnitData* lisette = data_.CreateUnit("lisette", nullptr, false);
  EXPECT_NE(lisette->GetFace(), nullptr);
  lisette->definition = "nobody";  // no unit definition, no class face: none
  lisette->unitClass = "nobody";
  // The same record had a face a moment ago, so GetFace must follow the current definition and
  // class rather than return the earlier result.
  EXPECT_EQ(lisette->GetFace(), nullptr);
}

TEST_F(DefaultRosterTest, EveryUnitAndClassBuilds) {
  for (const std::string& tag : Tags("unit")) {
    UnitData* unit = data_.CreateUnit(tag, GameData::EmptyPower(), true);
    EXPECT_EQ(unit->id, tag);
    EXPECT_TRUE(data_.HasProperty("class", std::nullopt, unit->unitClass)) << tag;
    EXPECT_GE(unit->level, 1) << tag;
    for (const std::string& item : unit->itemSkills) {
      EXPECT_TRUE(data_.CheckSkillName(item)) << tag << " item " << item;
    }
  }
  for (const std::string& tag : Tags("class")) {
    UnitData* unit = data_.CreateUnit(tag, nullptr, true);
    // Built from a class tag, a unit has that tag as its class; no unit definition is involved.
    EXPECT_EQ(unit->unitClass, tag);
    for (const std::string& item : unit->itemSkills) {
      EXPECT_TRUE(data_.CheckSkillName(item)) << tag << " item " << item;
    }
  }
}

TEST_F(DefaultRosterTest, EverySkillCompiles) {
  const std::vector<std::string> skills = Tags("skill");
  ASSERT_FALSE(skills.empty());
  for (const std::string& tag : skills) {
    SkillData* skill = data_.GetSkill(tag);
    EXPECT_EQ(skill->name, tag);
    const std::string func = data_.GetProperty(tag, "func", "skill").text;
    // A skill that gives no func is let through. One that does must not end up as None, which is
    // how a word the compiler did not take would show.
    if (!func.empty()) {
      EXPECT_NE(skill->func, SkillKind::None) << tag << " func " << func;
    }
    const std::string str = data_.GetProperty(tag, "str", "skill").text;
    if (!str.empty()) {
      EXPECT_NE(skill->damageKind, DamageKind::None) << tag << " str " << str;
    }
    // An empty name means that no skill follows; the others must each be a known skill name.
    for (const std::string& next : {skill->next, skill->next4, skill->pairNext}) {
      if (!next.empty()) {
        EXPECT_TRUE(data_.CheckSkillName(next)) << tag << " next " << next;
      }
    }
  }
  for (const std::string& tag : Tags("skillset")) {
    // An empty set is reported here, since the member loop below would pass over it without a
    // word.
    EXPECT_FALSE(data_.GetSkillListNames(tag).empty()) << tag;
    for (const std::string& member : data_.GetSkillListNames(tag)) {
      EXPECT_TRUE(data_.CheckSkillName(member)) << tag << " member " << member;
    }
  }
}

}  // namespace
