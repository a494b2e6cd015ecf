// A new game built from a fixture scenario: the scenario numbers and mode
// variables, zones, spots, powers and their relations, roaming persons,
// shop items and politics territories; then the start of play with a power,
// a single person or nobody.

#include "FakeFlowLinks.h"
#include "WorldTestSupport.h"
#include "core/Random.h"
#include "platform/window/Window.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

using worldtest::Cp;
using worldtest::FakeFlowLinks;
using worldtest::WorldTest;

// The definitions hold the odd cases on purpose: homes and a league partner without a record
// ("nowhere", "nobody"), numbers outside the accepted range (war_capacity 30, support_range 0,
// my_range -4), two diplo entries for one pair of powers, and a red_lord who is master, spot
// member, roamer and wanderer's follower at once. A change to one value can break the numbers that
// several tests expect.
constexpr const char* kScript = R"(
context {
  title_name = 戦記
  spot_capacity = 10
  mode_easy = gentle, kind
  actor_per = 0
}
scenario s1 {
  spot = a, b, c, d, e, pol;
  power = red, blue, green;
  roam = wanderer, lost, hireling, red_lord, drifter;
  war_capacity = 30
  support_range = 0
  my_range = -4
  gain_per = 7
  max_unit = 3
  blind = on
  item_sale = sword, axe
  item@entry = never
  item@add = potion
}
spot a {
  member = red_lord
}
spot b {
}
spot d {
  member = blue_lord
}
spot e {
  member = green_lord
}
spot c {
  no_home = on
}
spot pol {
  politics = on
  member = guard
}
class soldier {
}
unit guard {
  class = soldier
}
unit red_lord {
  talent = on
  yabo = 40
}
unit blue_lord {
  talent = on
}
unit green_lord {
  talent = on
}
unit wanderer {
  talent = on
  home = nowhere, b
  member = sidekick, grunt, red_lord
}
unit sidekick {
  talent = on
}
unit grunt {
  class = soldier
}
unit lost {
  home = nowhere
}
class band {
  member = sidekick2, grunt
}
unit sidekick2 {
  talent = on
}
unit drifter {
  class = band
  arbeit = on
  home = b
}
unit hireling {
  talent = on
  arbeit = fix
  member = grunt
}
power red {
  master = red_lord
  member = a
  diplo = blue*10
  league = blue*20, nobody*5
  enemy_power = green*30
}
power blue {
  master = blue_lord
  member = d
  diplo = red*90
}
power green {
  master = green_lord
  member = e
}
skill sword {
  item_type = 2
}
skill axe {
  item_type = 2
}
skill potion {
}
)";

class NewGameTest : public WorldTest {
 protected:
  // NewGame and StartGame call the flow links, so these are set before a test body runs.
  void SetUp() override {
    WorldTest::SetUp();
    SetGameFlowLinks(&links_);
    Load(kScript);
    data_.Init();
  }
  void TearDown() override {
    // Taken back first, since links_ dies with the fixture.
    SetGameFlowLinks(nullptr);
    WorldTest::TearDown();
  }
  std::int32_t Var(const std::string& name) { return data_.GetVar(name).number; }

  FakeFlowLinks links_;
};

TEST_F(NewGameTest, ScenarioNumbersAndModes) {
  // A leftover variable, to show that NewGame drops what an earlier game had set.
  data_.SetVar("@old", 1, true);
  // Mode 0 adds the easy mode's name to the title and makes NewGame turn the context's mode_easy
  // list into @mode_gentle and @mode_kind.
  data_.SetGameMode(0);
  EXPECT_EQ(platform::WindowTitle(), Cp("戦記  イージーモード"));
  data_.NewGame("s1");
  EXPECT_FALSE(data_.HasVar("@old"));
  EXPECT_EQ(links_.turnResets, 1);
  // The member pointer lets one loop check both the field and its "@" variable, which must agree.
  // A script's war_capacity of 30 comes back as 24, support_range 0 and my_range -4 come back as
  // 1, and myhelp_range, which no definition sets, is 1 as well. spot_capacity comes from the
  // context, as the scenario has none.
  struct Case {
    const char* name;
    std::int32_t GameData::*field;
    std::int32_t expected;
  } cases[] = {{"spot_capacity", &GameData::spot_capacity, 10},
               {"war_capacity", &GameData::war_capacity, 24},
               {"gain_per", &GameData::gain_per, 7},
               {"max_unit", &GameData::max_unit, 3},
               {"support_range", &GameData::support_range, 1},
               {"my_range", &GameData::my_range, 1},
               {"myhelp_range", &GameData::myhelp_range, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(data_.*c.field, c.expected) << c.name;
    EXPECT_EQ(Var(std::string("@") + c.name), c.expected) << c.name;
  }
  EXPECT_EQ(Var("@gamemode"), 0);
  EXPECT_EQ(data_.GetVar("@scenario").text, "s1");
  EXPECT_EQ(Var("@mode_gentle"), 1);
  EXPECT_EQ(Var("@mode_kind"), 1);
  // The scenario's own "blind = on" becomes a mode variable in the same way as the names in
  // mode_easy.
  EXPECT_EQ(Var("@mode_blind"), 1);
  EXPECT_FALSE(data_.HasVar("@mode_nozone"));
  // No zone lists at all: zones are off without "nozone".
  EXPECT_TRUE(data_.ZonesOff());

  data_.SetGameMode(1);
  EXPECT_EQ(platform::WindowTitle(), Cp("戦記"));
}

TEST_F(NewGameTest, SpotsPowersAndRelations) {
  data_.NewGame("s1");
  for (const char* id : {"a", "b", "c", "d", "e", "pol"})
    EXPECT_NE(data_.FindSpot(id), nullptr) << id;
  PowerData* red = data_.FindPower("red");
  PowerData* blue = data_.FindPower("blue");
  PowerData* green = data_.FindPower("green");
  ASSERT_TRUE(red && blue && green);
  // blue comes before red: red's later entry (10) replaces blue's (90).
  EXPECT_EQ(data_.GetFriendship(red, blue), 10);
  // Neither power names the other in diplo, so the pair has 50; red's enemy_power entry for green
  // leaves this number alone.
  EXPECT_EQ(data_.GetFriendship(red, green), 50);
  // The 40 is the yabo of red's master: 75 - 20 = 55.
  EXPECT_EQ(data_.GetFriendship(red, data_.neutralPower.get()), 75 - 40 / 2);
  EXPECT_EQ(data_.GetLeagueTurnsLeft(red, blue), 20);
  EXPECT_TRUE(data_.HasVar("@com_red"));
  // From "enemy_power = green*30": the text is the target and the number its weight.
  EXPECT_EQ(data_.GetVar("@com_red").text, "green");
  EXPECT_EQ(data_.GetVar("@com_red").number, 30);
  // Shop: the empty-list fallback is not taken when item_sale has items.
  ASSERT_EQ(data_.GetVarList("@item2").size(), 2u);
  // Both skills have item_type = 2, which gives the list its number; the order is that of
  // item_sale.
  EXPECT_EQ(data_.GetVarList("@item2")[0]->text, "sword");
  EXPECT_EQ(data_.GetVarList("@item2")[1]->text, "axe");
  EXPECT_FALSE(data_.HasVar("@item0"));
  ASSERT_EQ(data_.GetVarList("@stockitem").size(), 1u);
  EXPECT_EQ(data_.GetVarList("@stockitem")[0]->text, "potion");
  // The politics territory's troops get the order -100.
  std::vector<UnitData*> guards;
  data_.FindSpot("pol")->GetUnits(guards);
  // Without this check an empty list would let the loop below pass with nothing tested.
  ASSERT_FALSE(guards.empty());
  for (UnitData* unit : guards) EXPECT_EQ(unit->troopOrder, -100);
}

TEST_F(NewGameTest, RoamingPersons) {
  data_.NewGame("s1");
  // An existing unit (the red master) is not created again.
  EXPECT_EQ(data_.units.count("red_lord+1"), 0u);
  UnitData* wanderer = data_.FindUnit("wanderer");
  ASSERT_NE(wanderer, nullptr);
  // The only home with a spot record wins.
  EXPECT_EQ(wanderer->roamingSpot, "b");
  // Without "arbeit" only talents join; the existing master never does.
  EXPECT_EQ(wanderer->members, std::vector<std::string>{"sidekick"});
  EXPECT_TRUE(data_.FindUnit("sidekick")->retainer);
  EXPECT_EQ(data_.FindUnit("sidekick")->loyalty, 100);
  // "lost" has no home with a record: a candidate (not c, not pol).
  UnitData* lost = data_.FindUnit("lost");
  ASSERT_NE(lost, nullptr);
  // Spot c has no_home and pol is a politics territory, which leaves a, b, d and e. The choice
  // among them is drawn, so the test rules spots out and does not name one.
  EXPECT_NE(lost->roamingSpot, "c");
  EXPECT_NE(lost->roamingSpot, "pol");
  // An empty or unknown name would pass the two checks above, so the spot must also have a record.
  EXPECT_NE(data_.FindSpot(lost->roamingSpot), nullptr);
  // "arbeit" fix brings generic members.
  UnitData* hireling = data_.FindUnit("hireling");
  ASSERT_NE(hireling, nullptr);
  ASSERT_EQ(hireling->members.size(), 1u);
  // A generic member gets a key made for it, so it is known by its definition and not by its name.
  EXPECT_EQ(data_.FindUnit(hireling->members[0])->definition, "grunt");
  // Without its own "member" the class's list is taken.
  UnitData* drifter = data_.FindUnit("drifter");
  ASSERT_NE(drifter, nullptr);
  ASSERT_EQ(drifter->members.size(), 2u);
  // A talent keeps its own name as the key, unlike the grunt after it.
  EXPECT_EQ(drifter->members[0], "sidekick2");
  EXPECT_EQ(data_.FindUnit(drifter->members[1])->definition, "grunt");
  // These are wanderer, lost, hireling and drifter. red_lord is on the roam list too but already
  // serves red, and members brought along do not count.
  EXPECT_EQ(data_.roamers.size(), 4u);
}

TEST_F(NewGameTest, RoamerWithoutAnyCandidateIsNotCreated) {
  // This adds to what SetUp loaded: "lost" and spot c come from kScript. The only spot is c, whose
  // no_home rules it out, so no place is left for the roamer.
  Load(R"(
scenario s2 {
  spot = c;
  roam = lost;
}
)");
  data_.NewGame("s2");
  EXPECT_EQ(data_.FindUnit("lost"), nullptr);
  EXPECT_TRUE(data_.roamers.empty());
}

TEST_F(NewGameTest, StartGameBindsThePlayer) {
  // A null power or hero means that none is chosen, and a null expectation that none is bound.
  // Choosing blue_lord alone also binds blue, whose master he is; wanderer serves no power, so he
  // plays without one.
  struct Case {
    const char* power;
    const char* hero;
    const char* expectedPower;
    const char* expectedHero;
  } cases[] = {{"red", nullptr, "red", "red_lord"},
               {nullptr, "blue_lord", "blue", "blue_lord"},
               {nullptr, "wanderer", nullptr, "wanderer"},
               {nullptr, nullptr, nullptr, nullptr}};
  for (const Case& c : cases) {
    SeedRand(1);
    // Assigned in place: the counts start at zero for each case, while the address given to
    // SetGameFlowLinks stays valid.
    links_ = FakeFlowLinks();
    data_.NewGame("s1");
    // Looked up after NewGame, which builds the records anew; pointers from the previous case must
    // not be used.
    PowerData* power = c.power ? data_.FindPower(c.power) : nullptr;
    UnitData* hero = c.hero ? data_.FindUnit(c.hero) : nullptr;
    data_.StartGame(hero, power);
    const std::string label = std::string(c.power ? c.power : "-") + "/" + (c.hero ? c.hero : "-");
    EXPECT_EQ(data_.playerPower, c.expectedPower ? data_.FindPower(c.expectedPower) : nullptr)
        << label;
    EXPECT_EQ(data_.hero, c.expectedHero ? data_.FindUnit(c.expectedHero) : nullptr) << label;
    if (data_.playerPower) {
      EXPECT_TRUE(data_.playerPower->player) << label;
    }
    if (data_.hero) {
      EXPECT_TRUE(data_.hero->hero) << label;
      EXPECT_EQ(data_.hero->enableTurn, 0) << label;
    }
    EXPECT_EQ(links_.turnStarts, 1) << label;
    EXPECT_EQ(links_.mapRebuilds, 1) << label;
    EXPECT_EQ(links_.eventStackResets, 1) << label;
    // Only the start with nobody queues a message.
    EXPECT_EQ(links_.messages.size(), c.power || c.hero ? 0u : 1u) << label;
  }
  // links_ still holds the last case, the start with nobody, so this is the number sent with its
  // one message.
  EXPECT_EQ(links_.numbers, std::vector<std::int32_t>{100});
}

TEST_F(NewGameTest, APowerWithoutAMasterMakesTheEmptyRecordTheHero) {
  data_.NewGame("s1");
  PowerData* green = data_.FindPower("green");
  ASSERT_NE(green, nullptr);
  green->master.clear();
  data_.StartGame(nullptr, green);
  EXPECT_EQ(data_.playerPower, green);
  // Compared by address: the hero must be the shared empty record itself, not a copy, and the
  // flags checked below are set on it.
  ASSERT_EQ(data_.hero, &EmptyMasterRecord());
  EXPECT_TRUE(data_.hero->hero);
  EXPECT_EQ(data_.hero->enableTurn, 0);
  // A chosen power is enough to keep the nobody message away, even without a master.
  EXPECT_TRUE(links_.messages.empty());
}

TEST_F(NewGameTest, ActorQuotaRoundsHalfUp) {
  Load(R"(
scenario s3 {
  actor_per = 50
  roam = t1, t2, t3, t4, t5;
  spot = a;
}
unit t1 {
  talent = on
  actor = on
}
unit t2 {
  talent = on
  actor = off
  yabo = 100
}
unit t3 {
  talent = on
  yabo = 100
}
unit t4 {
  talent = on
  yabo = 100
}
unit t5 {
  talent = on
  yabo = 0
}
)");
  // The scenario's actor_per of 50 is used here, not the context's 0. Half of five is 2.5, which
  // rounds up to 3.
  data_.NewGame("s3");
  data_.StartGame(nullptr, nullptr);
  // Five candidates at 50 %: three places. t1 acts by its own word, t2
  // never, t3 and t4 always win their draw (100), t5 never (0).
  for (const char* id : {"t1", "t3", "t4"}) EXPECT_TRUE(data_.FindUnit(id)->actor) << id;
  for (const char* id : {"t2", "t5"}) EXPECT_FALSE(data_.FindUnit(id)->actor) << id;
}

}  // namespace
