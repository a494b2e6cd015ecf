// The player's power and hero, scenario settings, and the named-definition
// questions: level variants, voices, skills, attributes and resistances.

#include <set>

#include "WorldTestSupport.h"
#include "core/loop/Options.h"
#include "world/power/PowerData.h"
#include "world/skill/SkillData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::Cp;
using worldtest::WorldTest;

// Exercises what the game data answers about the player and about named definitions. One group of
// tests sets, releases and restores the hero and the player's power, and checks that the flags on
// the records and the @hero variable follow. The others add powers to see their relations filled
// in, and look up level variants, voice lines, skill names, attributes and resistances. All of
// them start from this script; some load a further block on top of it.
constexpr const char* kScript = R"(
scenario s {
  default_ending = off
}
class soldier {
  sub_image = a
  sub_image@@10 = b
  sub_image@@30 = c
  sub_image@@0 = zero
}
unit lord {
  class = soldier
  voice_type = brave
}
unit quiet {
  class = soldier
}
spot keep {
  member = lord
}
power p {
  master = lord
  member = keep
}
power q {
  yabo = 90
}
power r {
  yabo = 31
  diplo = q*80, nobody*10
  league = q*12
}
skill fire {
  name = 火
}
skill ice {
  name = 氷
}
skillset magic {
  name = 魔法
  member = fire, ice
  help = m
}
skillset empty {
  name = 空
}
attribute {
  fire = 炎*3
}
movetype walk {
  consti = fire*15, ice*-2, fire*3
}
voice v_hero {
  voice_type = brave
  power = hero_line;
  spot = spot_line;
}
)";

class PlayerQueriesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Load(kScript);
    // Building the spot places its member lord, which is what lets FindUnit find him below.
    data_.GetOrCreateSpot("keep");
    p_ = data_.GetOrCreatePower("p");
    lord_ = data_.FindUnit("lord");
  }
  PowerData* p_ = nullptr;
  UnitData* lord_ = nullptr;
};

TEST_F(PlayerQueriesTest, HeroReleasedAndRestored) {
  UnitData* quiet = data_.CreateUnit("quiet", nullptr, false);
  data_.SetHero(quiet);
  EXPECT_TRUE(quiet->hero);
  EXPECT_TRUE(data_.IsHeroOnly());
  EXPECT_FALSE(data_.IsWatching());

  // With true the hero's id is kept in @hero and the unit is marked as an actor, so GetHero still
  // finds him while the player only watches. The result is the power that was released, null here
  // because there was none.
  EXPECT_EQ(data_.ReleasePlayer(true), nullptr);
  EXPECT_TRUE(data_.IsWatching());
  EXPECT_FALSE(quiet->hero);
  EXPECT_TRUE(quiet->actor);
  EXPECT_EQ(data_.GetVar("@hero").text, "quiet");
  EXPECT_TRUE(data_.HasStoredHero());
  EXPECT_EQ(data_.GetHero(), quiet);
  EXPECT_EQ(map_.haltClears, 1);

  data_.RestoreHero();
  EXPECT_EQ(data_.hero, quiet);
  EXPECT_TRUE(quiet->hero);
  EXPECT_FALSE(quiet->actor);
  EXPECT_EQ(data_.GetVar("@hero").text, "");
  EXPECT_EQ(data_.playerPower, nullptr);
}

TEST_F(PlayerQueriesTest, ReleaseWithoutKeepingForgetsTheHero) {
  data_.SetHero(lord_);
  data_.SetPlayerPower(p_);
  EXPECT_EQ(data_.ReleasePlayer(false), p_);
  EXPECT_FALSE(p_->player);
  EXPECT_EQ(data_.GetVar("@hero").text, "");
  EXPECT_FALSE(data_.HasStoredHero());
}

TEST_F(PlayerQueriesTest, RestoringAMasterHeroRestoresItsPower) {
  data_.SetHero(lord_);
  data_.SetPlayerPower(p_);
  data_.ReleasePlayer(true);
  // The player's power comes back along with the hero, who is the master of p.
  data_.RestoreHero();
  EXPECT_EQ(data_.hero, lord_);
  EXPECT_EQ(data_.playerPower, p_);
  EXPECT_TRUE(p_->player);
}

TEST_F(PlayerQueriesTest, PlayerFlagsFollowTheFields) {
  PowerData* q = data_.GetOrCreatePower("q");
  data_.SetPlayerPower(p_);
  // Choosing another power has to clear the flag on the one before, or two powers would count as
  // the player's.
  data_.SetPlayerPower(q);
  EXPECT_FALSE(p_->player);
  EXPECT_TRUE(q->player);
  EXPECT_EQ(data_.ClearPlayerPower(), q);
  EXPECT_FALSE(q->player);
  EXPECT_EQ(data_.playerPower, nullptr);
}

TEST_F(PlayerQueriesTest, TheNeutralPowerStaysInThePlayersPlace) {
  data_.SetPlayerPower(data_.neutralPower.get());
  // The call reports the neutral power as if it had been cleared but leaves it in place, unlike an
  // ordinary power, which is replaced by null.
  EXPECT_EQ(data_.ClearPlayerPower(), data_.neutralPower.get());
  EXPECT_EQ(data_.playerPower, data_.neutralPower.get());
  EXPECT_TRUE(data_.IsPlayerPowerless());
  // A hero is enough to end the powerless state, even with the neutral power in the player's
  // place.
  data_.SetHero(lord_);
  EXPECT_FALSE(data_.IsPlayerPowerless());
}

TEST_F(PlayerQueriesTest, NotPowerlessWithoutAPlayerPowerByDefault) {
  EXPECT_FALSE(data_.IsPlayerPowerless());
}

TEST_F(PlayerQueriesTest, PowerlessByTalentMode) {
  Load("context {\n talent_mode = off\n}\n");
  // With talent_mode off, having no player power counts as powerless, which it does not by
  // default.
  EXPECT_TRUE(data_.IsPlayerPowerless());
  data_.SetPlayerPower(p_);
  EXPECT_FALSE(data_.IsPlayerPowerless());
}

TEST_F(PlayerQueriesTest, ScenarioSettingsWithBuiltInDefaults) {
  // The script does not set power_order, so this is the built-in value; a name with neither a
  // setting nor a built-in value gives an empty string.
  EXPECT_EQ(data_.GetScenarioSetting("power_order"), "normal");
  EXPECT_EQ(data_.GetScenarioSetting("default_ending"), "off");
  EXPECT_EQ(data_.GetScenarioSetting("other"), "");
  EXPECT_FALSE(data_.HasItemWindow());
  Load("context {\n item_window = a\n}\n");
  EXPECT_TRUE(data_.HasItemWindow());
}

TEST_F(PlayerQueriesTest, AddedPowerGetsItsRelations) {
  PowerData* q = data_.GetOrCreatePower("q");
  PowerData* r = data_.GetOrCreatePower("r");
  // Set before the power is added, to show that AddPower keeps a friendship that already exists.
  data_.SetFriendship(r, p_, 33);
  data_.AddPower(r);
  EXPECT_EQ(data_.GetVar("@frd_r").number, 60);  // 75 - 31 / 2
  EXPECT_EQ(data_.GetFriendship(r, q), 80);
  EXPECT_EQ(data_.GetFriendship(r, p_), 33);
  EXPECT_EQ(data_.GetFriendship(r, r), Unset);
  // The variable's name has the ids in sorted order, although the league is written in r's
  // definition.
  EXPECT_EQ(data_.GetVar("@leg_qr").number, 12);
  data_.AddPower(q);
  // Worked out as for r: 75 - 90 / 2 = 30. No definition sets a friendship between q and p, and
  // that pair gets 50.
  EXPECT_EQ(data_.GetVar("@frd_q").number, 30);
  EXPECT_EQ(data_.GetFriendship(q, p_), 50);
  EXPECT_EQ(data_.GetFriendship(q, r), 80);  // kept
  data_.AddPower(p_);                        // its master's ambition counts: 50 without a "yabo"
  EXPECT_EQ(data_.GetVar("@frd_p").number, 50);
}

TEST_F(PlayerQueriesTest, AddedPowerOfTheHeroBecomesThePlayers) {
  data_.SetHero(lord_);
  data_.AddPower(p_);
  EXPECT_EQ(data_.playerPower, p_);
  EXPECT_TRUE(p_->player);
}

TEST_F(PlayerQueriesTest, LevelVariants) {
  auto at = [this](std::int32_t level) {
    return data_.GetLevelVariantProperty("soldier", "class", "sub_image", level).text;
  };
  // The variant with the highest number not above the level is taken, and the plain value below
  // the first one: 9 gives a, 10 to 29 give b. The @@0 variant is passed over, or level 1 would
  // give "zero".
  EXPECT_EQ(at(1), "a");
  EXPECT_EQ(at(9), "a");
  EXPECT_EQ(at(10), "b");
  EXPECT_EQ(at(29), "b");
  EXPECT_EQ(at(30), "c");
  EXPECT_EQ(at(-5), "a");
  // A numbered id gets the plain value even at level 30, where the bare class name gives c.
  EXPECT_EQ(data_.GetLevelVariantProperty("soldier+2", "class", "sub_image", 30).text, "a");
}

TEST_F(PlayerQueriesTest, VoiceListsByTags) {
  EXPECT_EQ(ListTexts(data_.SelectVoiceList(*lord_, "attack")),
            std::vector<std::string>{"hero_line"});
  // The same voice speaks its power line for a master and its spot line for a unit that is not
  // one.
  lord_->master = false;
  EXPECT_EQ(ListTexts(data_.SelectVoiceList(*lord_, "attack")),
            std::vector<std::string>{"spot_line"});
  UnitData* quiet = data_.CreateUnit("quiet", nullptr, false);
  EXPECT_TRUE(data_.SelectVoiceList(*quiet, "attack").items.empty());
}

TEST_F(PlayerQueriesTest, VoiceExclusionsAndOpenTypes) {
  Load(R"(
voice v_any {
  voice_type = @
  delskill = male
  spot = any_line;
}
)");
  UnitData* quiet = data_.CreateUnit("quiet", nullptr, false);
  // The open voice type @ still needs the unit to have some voice type, which quiet lacks.
  EXPECT_TRUE(data_.SelectVoiceList(*quiet, "x").items.empty());  // no voice types of its own
  lord_->master = false;
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    for (const std::string& line : ListTexts(data_.SelectVoiceList(*lord_, "x"))) seen.insert(line);
  }
  EXPECT_EQ(seen, std::set<std::string>{"spot_line"});  // v_any excludes males
  lord_->sex = 2;
  // The spot_line gathered above would otherwise meet half of the next expectation by itself.
  seen.clear();
  // Both voices now fit, and a call need not give the lines of both, so the lines are gathered
  // over many calls.
  for (int i = 0; i < 40; ++i) {
    for (const std::string& line : ListTexts(data_.SelectVoiceList(*lord_, "x"))) seen.insert(line);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"any_line", "spot_line"}));
}

TEST_F(PlayerQueriesTest, SkillNamesAndLists) {
  EXPECT_TRUE(data_.CheckSkillName("fire"));
  EXPECT_TRUE(data_.CheckSkillName("magic"));
  EXPECT_FALSE(data_.CheckSkillName("nothing"));
  EXPECT_EQ(data_.GetSkillName("magic"), Cp("魔法"));
  // A skillset without members gets the same placeholder as an unknown name, although the script
  // names it.
  EXPECT_EQ(data_.GetSkillName("empty"), Cp("不正スキル"));
  EXPECT_EQ(data_.GetSkillName("ice"), Cp("氷"));
  EXPECT_EQ(data_.GetSkillName("nothing"), Cp("不正スキル"));
  // Names only: asking builds no skill record.
  const std::size_t compiled = data_.skills.size();
  EXPECT_EQ(data_.GetSkillListNames("magic"), (std::vector<std::string>{"fire", "ice"}));
  // A single skill answers as a list of itself.
  EXPECT_EQ(data_.GetSkillListNames("fire"), std::vector<std::string>{"fire"});
  EXPECT_TRUE(data_.GetSkillListNames("nothing").empty());
  EXPECT_EQ(data_.skills.size(), compiled);
  // Asked with a skill's name, the property comes from the skillset that has the skill as a
  // member.
  EXPECT_EQ(data_.GetSkillsetProperty("ice", "help"), "m");
  EXPECT_EQ(data_.GetSkillsetProperty("wind", "help"), "");
}

TEST_F(PlayerQueriesTest, AttributesAndResistances) {
  EXPECT_EQ(data_.GetAttributeName("fire"), Cp("炎"));
  EXPECT_EQ(data_.GetAttributeValue("fire"), 3);
  EXPECT_EQ(data_.GetAttributeName("ice"), "");
  // Values are held between 0 and 10, so 15 becomes 10 and -2 becomes 0. The second entry for
  // fire, with 3, does not replace the first.
  EXPECT_EQ(data_.GetMovetypeConsti("walk"),
            (std::map<std::string, std::int32_t>{{"fire", 10}, {"ice", 0}}));
  EXPECT_TRUE(data_.GetMovetypeConsti("fly").empty());
}

}  // namespace
