// Unit records built from unit and class definitions: names, images, items,
// enable ranges, values, place and allegiance.

#include <set>

#include "WorldTestSupport.h"
#include "core/Random.h"
#include "core/Sjis.h"
#include "core/image/AtlasChips.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::Cp;
using worldtest::WorldTest;

// Several gaps here are deliberate inputs. Race elf has no block, so taro's brave has nowhere to
// come from; bare has no image; early has an enable_max below its enable. The key name@s is the
// form of name for scenario s.
constexpr const char* kScript = R"(
scenario s {
  name = S
}
race human {
  brave = 70
}
class soldier {
  name = 兵士
  race = human
  image = sold
  level = 3
  yabo = 90
  tkool = on
  price = 10
}
class lady {
  name = 淑女
  image = lady_m
  image2 = lady_f
  leader_skill = rally*2
}
class bare {
  tkool = on
}
unit taro {
  name = 太郎
  class = soldier
  race = elf
  sex = male
  talent = on
  actor = on
  arbeit = power
  money = 40
  level = 5
  yabo = 150
  member = soldier*2, hanako
  item = a, b, 1, c
}
unit hanako {
  class = lady
  sex = female
  talent = on
  picture = hana
  picture@war = hana_war
  leader_skill = charge*1, charge*5, guard*3
}
unit kenji {
  class = lady
  sex = male
  name@s = 健二S
  name = 健二
  arbeit = fix
}
unit early {
  class = soldier
  enable = 5
  enable_max = 4
}
unit ranged {
  class = soldier
  enable = 5
  enable_max = 8
}
unit framed {
  class = bare
}
)";

class UnitDataTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Load(kScript);
  }
};

TEST_F(UnitDataTest, ClassNameOnlyBuildsAUnitOfThatClass) {
  // There is no unit block called soldier, so the class supplies the fields and the id is numbered
  // from 0. The field definition holds the name without that number.
  UnitData* unit = data_.CreateUnit("soldier", nullptr, false);
  EXPECT_EQ(unit->id, "soldier+0");
  EXPECT_EQ(unit->definition, "soldier");
  EXPECT_EQ(unit->unitClass, "soldier");
  EXPECT_EQ(unit->race, "human");
  EXPECT_EQ(unit->level, 3);
  EXPECT_EQ(unit->GetName(), Cp("兵士"));
  EXPECT_EQ(unit->GetValue("price").number, 10);
}

TEST_F(UnitDataTest, UnitDefinitionFields) {
  // The unit's own lines win over the class: level 5, not 3. Trust is not in the script, so 100 is
  // its starting value.
  UnitData* taro = data_.CreateUnit("taro", nullptr, true);
  EXPECT_EQ(taro->id, "taro");
  EXPECT_EQ(taro->unitClass, "soldier");
  EXPECT_EQ(taro->race, "elf");  // no fallback to the class's race
  EXPECT_EQ(taro->sex, 1);
  EXPECT_TRUE(taro->talent);
  EXPECT_TRUE(taro->actor);
  EXPECT_EQ(taro->arbeit, 2);
  EXPECT_EQ(taro->money, 40);
  EXPECT_EQ(taro->level, 5);
  EXPECT_EQ(taro->trust, 100);
  EXPECT_EQ(taro->gameData, &data_);
  EXPECT_EQ(taro->GetNameWithClass(), Cp("太郎（兵士）"));
}

TEST_F(UnitDataTest, InstanceNameKeepsItsSuffixAndReadsItsDefinition) {
  UnitData unit;
  // Build fills a record the caller owns and does not number it. The id stays taro+3 as given, and
  // the part before the plus sign picks the definition.
  UnitData::Build(nullptr, unit, data_, "taro+3", false);
  EXPECT_EQ(unit.id, "taro+3");
  EXPECT_EQ(unit.definition, "taro");
  EXPECT_EQ(unit.unitClass, "soldier");
  EXPECT_EQ(unit.GetName(), Cp("太郎"));
}

TEST_F(UnitDataTest, MissingDefinitionBuildsAnEmptyRecord) {
  // With neither a unit nor a class of that name the result is still a record: numbered like a
  // class instance, with the asked name as its class and level 1.
  UnitData* ghost = data_.CreateUnit("ghost", nullptr, true);
  EXPECT_EQ(ghost->id, "ghost+0");
  EXPECT_EQ(ghost->unitClass, "ghost");
  EXPECT_EQ(ghost->GetName(), "");
  EXPECT_EQ(ghost->level, 1);
}

TEST_F(UnitDataTest, MembersSkipNamedCharactersThatExist) {
  // The order matters: hanako exists before taro's list is read, so she is left out of his members
  // and her record is neither replaced nor doubled. The class entry soldier*2 makes new units in
  // any case.
  UnitData* hanako = data_.CreateUnit("hanako", nullptr, false);
  UnitData* taro = data_.CreateUnit("taro", nullptr, true);
  EXPECT_EQ(taro->members, (std::vector<std::string>{"soldier+0", "soldier+1"}));
  EXPECT_EQ(data_.FindUnit("hanako"), hanako);
  ASSERT_NE(data_.FindUnit("soldier+1"), nullptr);
  EXPECT_TRUE(data_.FindUnit("soldier+1")->members.empty());
}

TEST_F(UnitDataTest, MembersCreateNamedCharactersNotYetMade) {
  // Now hanako does not exist yet, so reading the list creates her, in her place after the two
  // soldiers.
  UnitData* taro = data_.CreateUnit("taro", nullptr, true);
  EXPECT_EQ(taro->members, (std::vector<std::string>{"soldier+0", "soldier+1", "hanako"}));
}

TEST_F(UnitDataTest, ItemsGoFrontAndBack) {
  UnitData* taro = data_.CreateUnit("taro", nullptr, false);
  // The number 1 in the item list a, b, 1, c divides it: a and b before it go to the front, c
  // after it to the back.
  EXPECT_EQ(taro->frontItems, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(taro->backItems, std::vector<std::string>{"c"});
  EXPECT_EQ(taro->itemSkills, (std::vector<std::string>{"a", "b", "c"}));
  // The order b, a, c is what results when each front item is put at the head of the skills in
  // turn, a and then b, and the back item is added at the end.
  EXPECT_EQ(taro->skills, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(UnitDataTest, EnableBelowStartKeepsTheStart) {
  // The range from 5 to 4 is empty, so no turn is drawn from it.
  EXPECT_EQ(data_.CreateUnit("early", nullptr, false)->enableTurn, 5);
}

TEST_F(UnitDataTest, EnableRangeDrawsEveryTurnOfIt) {
  std::set<std::int32_t> seen;
  // Both ends of 5 to 8 must turn up. With even draws, 60 units miss one of the four turns with a
  // chance of about 4 * 0.75^60, or one in eight million.
  for (int i = 0; i < 60; ++i) seen.insert(data_.CreateUnit("ranged", nullptr, false)->enableTurn);
  EXPECT_EQ(seen, (std::set<std::int32_t>{5, 6, 7, 8}));
}

TEST_F(UnitDataTest, ScenarioFormWins) {
  // The block has both name@s and name, and the running scenario is s. The form with the suffix
  // wins although the plain one comes later in the block.
  EXPECT_EQ(data_.CreateUnit("kenji", nullptr, false)->GetName(), Cp("健二S"));
}

TEST_F(UnitDataTest, PercentValues) {
  UnitData* taro = data_.CreateUnit("taro", nullptr, false);
  EXPECT_EQ(taro->GetPercentValue("yabo"), 100);  // 150 clamped
  EXPECT_EQ(taro->GetPercentValue("kosen"), 50);  // absent
  UnitData* soldier = data_.CreateUnit("soldier", nullptr, false);
  // The class says yabo = 90, yet the answer is 50, the value for an absent key: GetPercentValue
  // does not fall back to the class. GetBrave below does look further, to the race.
  EXPECT_EQ(soldier->GetPercentValue("yabo"), 50);  // only the class has it
  EXPECT_EQ(soldier->GetBrave(), 70);               // from the race
  EXPECT_EQ(taro->GetBrave(), 50);                  // race elf is not defined
}

TEST_F(UnitDataTest, ImagesBySexAndFrame) {
  UnitData* hanako = data_.CreateUnit("hanako", nullptr, false);
  UnitData* kenji = data_.CreateUnit("kenji", nullptr, false);
  // Both units are of class lady. The female one takes image2 and the male one image.
  EXPECT_EQ(hanako->GetImage(false), "lady_f");
  EXPECT_EQ(kenji->GetImage(false), "lady_m");
  UnitData* soldier = data_.CreateUnit("soldier", nullptr, false);
  // With the argument true and tkool on in the class, W0 is added to the image name. A class
  // without an image then yields W0 alone.
  EXPECT_EQ(soldier->GetImage(true), "soldW0");
  EXPECT_EQ(soldier->GetImage(false), "sold");
  EXPECT_EQ(data_.CreateUnit("framed", nullptr, false)->GetImage(true), "W0");
}

TEST_F(UnitDataTest, LevelDependentSubImageWhenTheChipExists) {
  Load(R"(
class mage {
  image = mage
  sub_image = mage_a
  sub_image@@10 = mage_b
  sub_image@@30 = mage_c
}
)");
  // The entries for levels 0 and 10 get a chip, the one for 30 does not. GetImage has to check
  // this table before it gives out a sub-image name.
  ChipRects()["mage_a"] = ChipRect{0, 0, 8, 8};
  ChipRects()["mage_b"] = ChipRect{0, 0, 8, 8};
  UnitData* mage = data_.CreateUnit("mage", nullptr, false);
  mage->level = 9;
  EXPECT_EQ(mage->GetImage(false), "mage_a");
  // The entry with the highest level not above the unit's applies: 9 is short of 10 and keeps
  // mage_a, 29 takes mage_b, and 30 already reaches mage_c. When that one has no chip, the search
  // does not step back to mage_b.
  mage->level = 29;
  EXPECT_EQ(mage->GetImage(false), "mage_b");
  mage->level = 30;  // mage_c is not in the atlas: the plain image
  EXPECT_EQ(mage->GetImage(false), "mage");
}

TEST_F(UnitDataTest, PictureBySceneThenPlain) {
  UnitData* hanako = data_.CreateUnit("hanako", nullptr, false);
  EXPECT_EQ(hanako->GetPicture("war"), "hana_war");
  EXPECT_EQ(hanako->GetPicture("peace"), "hana");
}

TEST_F(UnitDataTest, LeaderSkillsKeepTheFirstNumber) {
  UnitData* hanako = data_.CreateUnit("hanako", nullptr, false);
  // The list charge*1, charge*5, guard*3 names charge twice and the first number stays. A list in
  // the unit replaces the one in the class, so rally is absent here, while kenji has no list and
  // gets the class's.
  EXPECT_EQ(hanako->GetLeaderSkills(),
            (std::map<std::string, std::int32_t>{{"charge", 1}, {"guard", 3}}));
  UnitData* kenji = data_.CreateUnit("kenji", nullptr, false);
  EXPECT_EQ(kenji->GetLeaderSkills(), (std::map<std::string, std::int32_t>{{"rally", 2}}));
}

TEST_F(UnitDataTest, LineFromKeyOrFirstSkill) {
  Load(R"(
skill cut {
  func = sword
}
skill shot {
  func = missile
}
class archer {
  line = back
}
)");
  UnitData* soldier = data_.CreateUnit("soldier", nullptr, false);
  EXPECT_FALSE(soldier->frontLine);  // no line, no skills
  soldier->skills = {"cut", "shot"};
  // The line is worked out when InitLine runs, not when skills changes, so it is called again
  // after each assignment. The first skill decides: cut, a sword, puts the unit in front, and
  // shot, a missile, behind.
  soldier->InitLine();
  EXPECT_TRUE(soldier->frontLine);
  soldier->skills = {"shot", "cut"};
  soldier->InitLine();
  EXPECT_FALSE(soldier->frontLine);
  EXPECT_FALSE(data_.CreateUnit("archer", nullptr, false)->frontLine);
}

TEST_F(UnitDataTest, CachesAreReadOnce) {
  Load("class paid {\n cost = 12\n no_training = on\n politics = erase\n}\n");
  UnitData* unit = data_.CreateUnit("paid", nullptr, false);
  // These first reads fill the caches and must come before the database is cleared. Cost and
  // no_training then keep their answers, while politics is read anew and finds nothing.
  EXPECT_EQ(unit->GetCost(), 12);
  EXPECT_TRUE(unit->IsNoTraining());
  EXPECT_TRUE(unit->IsPoliticsUnit());
  data_.Database().Clear();
  EXPECT_EQ(unit->GetCost(), 12);
  EXPECT_TRUE(unit->IsNoTraining());
  EXPECT_FALSE(unit->IsPoliticsUnit());
}

class UnitPlaceTest : public UnitDataTest {
 protected:
  // The spots and the power are made before the troop. The leader flag is set before AddTroop
  // because a unit without it, unless it roams, leads nobody, and its members would find no
  // leader.
  void SetUp() override {
    UnitDataTest::SetUp();
    Load("spot castle {\n}\nspot field {\n}\npower red {\n member = castle\n}\n");
    castle_ = data_.GetOrCreateSpot("castle");
    field_ = data_.GetOrCreateSpot("field");
    red_ = data_.GetOrCreatePower("red");
    taro_ = data_.CreateUnit("taro", nullptr, true);
    taro_->troopLeader = true;
    castle_->AddTroop(*taro_);
  }
  // The records belong to the tables in data_; these pointers are borrowed and last as long as
  // those tables keep them.
  SpotData* castle_ = nullptr;
  SpotData* field_ = nullptr;
  PowerData* red_ = nullptr;
  UnitData* taro_ = nullptr;
};

TEST_F(UnitPlaceTest, SpotPowerAndLeader) {
  UnitData* member = data_.FindUnit("soldier+1");
  EXPECT_EQ(taro_->GetSpotData(), castle_);
  // AddTroop was given the leader alone, yet the member answers with the same spot, and through
  // the spot with its power.
  EXPECT_EQ(member->GetSpotData(), castle_);
  EXPECT_EQ(member->GetPower(), red_);
  EXPECT_EQ(member->FindLeader(), taro_);
  EXPECT_EQ(taro_->FindLeader(), taro_);
  data_.SetPlayerPower(red_);
  EXPECT_TRUE(member->IsInPlayerPower());
}

TEST_F(UnitPlaceTest, UnitInNoSpotBelongsToTheNeutralPower) {
  // The power is never null for such a unit, as the neutral one takes its place, but the spot and
  // the leader are.
  UnitData* loner = data_.CreateUnit("kenji", nullptr, false);
  EXPECT_EQ(loner->GetPower(), data_.neutralPower.get());
  EXPECT_EQ(loner->GetSpotData(), nullptr);
  EXPECT_EQ(loner->FindLeader(), nullptr);
  EXPECT_FALSE(loner->IsInPlayerPower());
}

TEST_F(UnitPlaceTest, RoamersStandAtTheirRoamingSpot) {
  castle_->RemoveTroop(*taro_, false);
  taro_->roamingSpot = "field";
  UnitData* member = data_.FindUnit("soldier+0");
  EXPECT_EQ(taro_->GetSpotData(), field_);
  EXPECT_EQ(taro_->GetPower(), data_.neutralPower.get());
  EXPECT_EQ(member->GetSpotData(), field_);  // through its roaming leader
  // The field holds a name that is looked up when asked, so one that matches no spot gives null.
  taro_->roamingSpot = "nowhere";
  EXPECT_EQ(taro_->GetSpotData(), nullptr);
}

TEST_F(UnitPlaceTest, FreeAgentKinds) {
  EXPECT_FALSE(taro_->IsFreeAgent());  // does not roam
  taro_->roamingSpot = "field";
  map_.playMode = 1;
  EXPECT_FALSE(taro_->IsFreeAgent());  // "power" without employer
  // In play mode 5 a unit with arbeit = power needs no employer; in mode 1 it does.
  map_.playMode = 5;
  EXPECT_TRUE(taro_->IsFreeAgent());
  map_.playMode = 1;
  taro_->employer = "red";
  EXPECT_TRUE(taro_->IsFreeAgent());
  EXPECT_TRUE(taro_->IsHiredFreeAgent());

  UnitData* kenji = data_.CreateUnit("kenji", nullptr, false);  // "fix"
  kenji->roamingSpot = "field";
  // Mode 1 still applies here. With arbeit = fix the unit is free without an employer, and so does
  // not count as hired.
  EXPECT_TRUE(kenji->IsFreeAgent());
  EXPECT_FALSE(kenji->IsHiredFreeAgent());
}

TEST_F(UnitPlaceTest, FreeAgentOnByMoneyOrMembers) {
  Load("context {\n arbeit_money_mini = 3\n}\nunit sell {\n class = soldier\n arbeit = on\n}\n");
  UnitData* sell = data_.CreateUnit("sell", nullptr, false);
  sell->roamingSpot = "field";
  // The bound is the class's price times arbeit_money_mini, 10 * 3 = 30, and money must exceed it:
  // 30 fails and 31 passes.
  sell->money = 30;  // price 10 times 3: not above
  EXPECT_FALSE(sell->IsFreeAgent());
  sell->money = 31;
  EXPECT_TRUE(sell->IsFreeAgent());
  // Money is set to 0 so that the members alone can decide. One member that is not a retainer is
  // enough; once soldier+0 is a retainer, none is left.
  sell->money = 0;
  sell->members = {"soldier+0"};
  EXPECT_TRUE(sell->IsFreeAgent());
  data_.FindUnit("soldier+0")->retainer = true;
  EXPECT_FALSE(sell->IsFreeAgent());
  sell->hero = true;
  // With hero set, money of 1 is enough although the bound is still 30.
  sell->money = 1;
  EXPECT_TRUE(sell->IsFreeAgent());
}

TEST_F(UnitPlaceTest, TroopActedThisTurn) {
  turn_.turn = 4;
  UnitData* member = data_.FindUnit("soldier+0");
  EXPECT_FALSE(member->HasTroopActed());
  // A troop has acted as soon as one of its units has actedTurn equal to the current turn. Here
  // soldier+1 acted in turn 4, so soldier+0 and the leader report it too.
  data_.FindUnit("soldier+1")->actedTurn = 4;
  EXPECT_TRUE(member->HasTroopActed());
  EXPECT_TRUE(taro_->HasTroopActed());
  EXPECT_TRUE(taro_->IsEnabled());
}

}  // namespace
