// The war's support through the computer powers' decisions: the armies
// they send and the troops the player chooses land in the war's own army
// and reinforcement maps, in the war's order, and the player's trust pays
// for a broken or stingy promise.

#include "flow/war/ComWarSupport.h"

#include "core/Sjis.h"
#include "flow/com/ComFixture.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace {

// A unit of class "hundred" is worth 100.
constexpr std::string_view kUnits = R"(
class hundred {
  value = 91
}
)";

// green attacks blue's c from d; red's b lies beside c.
class ComWarSupportTest : public comtest::ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    BuildWorld({}, kUnits);
    PhaseOf("green", 2);
    data.support_range = 1;
    data.myhelp_range = 1;
    data.war_capacity = 12;
    red = Power("red");
    blue = Power("blue");
    green = Power("green");
    flow.battleSpot = Spot("c");
    flow.defenderPower = blue;
    flow.attackerPower = green;
    flow.armies.Clear();
    flow.reinforcements.Clear();
  }
  void TearDown() override {
    flow.battleSpot = nullptr;
    ComTest::TearDown();
  }
  std::vector<UnitData*> Troops(const char* spot, int n) {
    std::vector<UnitData*> leaders;
    for (int i = 0; i < n; ++i) leaders.push_back(AddTroop("hundred", spot));
    return leaders;
  }
  // green's army from d.
  void Attack(int troops) {
    for (UnitData* leader : Troops("d", troops)) flow.armies.AddLeader(Spot("d"), leader);
    if (troops == 0) flow.armies.Add(Spot("d"));
  }
  std::vector<std::string> Origins() const {
    std::vector<std::string> ids;
    for (const SortieArmy& army : flow.armies) ids.push_back(army.source->id);
    return ids;
  }

  ComWarSupport support{flow};
  PowerData* red = nullptr;
  PowerData* blue = nullptr;
  PowerData* green = nullptr;
};

using Ids = std::vector<std::string>;

TEST_F(ComWarSupportTest, TheViewWalksTheWarsArmiesInOrderAndAddsToBothMaps) {
  Attack(1);
  const std::vector<UnitData*> sent = Troops("b", 2);
  for (UnitData* leader : sent) flow.armies.AddLeader(Spot("b"), leader);
  flow.reinforcements.Set(Spot("b"), {red, true});
  WarArmyView view;
  view.Bind(flow.armies, flow.reinforcements);
  std::vector<WarArmy> list = view.List();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].origin, Spot("d"));
  EXPECT_FALSE(list[0].reinforcement);
  EXPECT_EQ(list[1].leaders, sent);
  EXPECT_TRUE(list[1].reinforcement && list[1].joinsDefence);
  EXPECT_EQ(list[1].sender, red);

  const std::vector<UnitData*> more = Troops("a", 1);
  view.Add(*Spot("a"), more, red, false);
  EXPECT_EQ(Origins(), (Ids{"d", "b", "a"}));
  EXPECT_EQ(flow.armies.Find(Spot("a"))->leaders, more);
  const ReinforcementEntry* entry = flow.reinforcements.Find(Spot("a"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->sender, red);
  EXPECT_FALSE(entry->joinsDefence);
}

// The defender's ally decides and its troops join the war's defence.
TEST_F(ComWarSupportTest, AnAllyOfTheDefenderJoinsTheWar) {
  data.SetLeague(red, blue, 10);
  data.SetFriendship(blue, red, 100);
  Troops("c", 1);
  Attack(1);
  Troops("b", 3);
  std::vector<UnitData*> allies;
  Spot("b")->GetTroopLeaders(allies, false, false);
  EXPECT_FALSE(
      support.GatherAllySupport(*Spot("c"), flow.armies, flow.reinforcements, blue, green, false));
  EXPECT_EQ(Origins(), (Ids{"d", "b"}));
  // Every troop of b comes: no limit but the war's capacity.
  EXPECT_EQ(flow.armies.Find(Spot("b"))->leaders.size(), allies.size());
  const ReinforcementEntry* entry = flow.reinforcements.Find(Spot("b"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->sender, red);
  EXPECT_TRUE(entry->joinsDefence);
}

// Attackers without strength weigh as 1: the defending player's ally still
// comes (in the pass after the player agreed to ask).
TEST_F(ComWarSupportTest, AttackersWithoutStrengthDoNotDivide) {
  data.playerPower = blue;
  data.SetLeague(red, blue, 10);
  Troops("c", 1);
  Attack(0);
  Troops("b", 2);
  EXPECT_TRUE(
      support.GatherAllySupport(*Spot("c"), flow.armies, flow.reinforcements, blue, green, false));
  EXPECT_EQ(Origins(), Ids{"d"});
  EXPECT_FALSE(
      support.GatherAllySupport(*Spot("c"), flow.armies, flow.reinforcements, blue, green, true));
  EXPECT_EQ(Origins(), (Ids{"d", "b"}));
}

// Without a turn controller nothing is decided and nobody is asked.
TEST_F(ComWarSupportTest, WithoutATurnControllerNobodyComes) {
  data.SetLeague(red, blue, 10);
  Attack(1);
  Troops("b", 2);
  flow.turnController = nullptr;
  EXPECT_FALSE(
      support.GatherAllySupport(*Spot("c"), flow.armies, flow.reinforcements, blue, green, false));
  support.RequestSupport();
  support.RequestHelp();
  flow.turnController = &ctrl;
  EXPECT_EQ(Origins(), Ids{"d"});
  EXPECT_EQ(comScreens.supportMode, 0);
  EXPECT_TRUE(comScreens.dialogs.empty());
}

// The player (red) is asked; the troops chosen in the war window join the
// war after the answer, and the trust lost is
// trunc((1 - (0.25 + sent / available)) x 40 + 0.5), halved for an ally's
// optional request (mode 3).
struct PlayerCase {
  std::int32_t mode;
  std::size_t sent;  // of 4 troops worth 100 each
  std::int32_t loss;
  bool joinsDefence;
};

class ComWarSupportPlayerTest : public ComWarSupportTest,
                                public ::testing::WithParamInterface<PlayerCase> {};

TEST_P(ComWarSupportPlayerTest, ThePlayersTroopsJoinTheWarAndItsTrustPays) {
  const PlayerCase c = GetParam();
  data.playerPower = red;
  switch (c.mode) {
    case 1:  // an ally on a joint front against the attacker
      data.SetLeague(red, blue, 10);
      data.SetJointFront(blue, green, red, 10);
      break;
    case 2:  // the attacker's partner against the defender
      data.SetLeague(red, green, 10);
      data.SetJointFront(green, blue, red, 10);
      break;
    default:  // an ally without a joint front
      data.SetLeague(red, blue, 10);
  }
  Troops("c", 1);
  Attack(1);
  const std::vector<UnitData*> offered = Troops("b", 4);
  EXPECT_TRUE(
      support.GatherAllySupport(*Spot("c"), flow.armies, flow.reinforcements, blue, green, false));
  support.RequestSupport();
  EXPECT_EQ(comScreens.supportMode, c.mode);

  comScreens.offered = {Spot("b")};
  if (c.sent > 0) {
    comScreens.chosen = {
        {Spot("b"), std::vector<UnitData*>(offered.begin(), offered.begin() + c.sent)}};
  }
  UnitData* master = Unit("redlord");
  master->trust = 100;
  decisions.PenalizeBrokenSupport(ctrl);
  EXPECT_EQ(master->trust, 100 - c.loss);
  EXPECT_EQ(comScreens.supportMode, 0);
  if (c.sent == 0) {
    EXPECT_EQ(Origins(), Ids{"d"});
    return;
  }
  EXPECT_EQ(Origins(), (Ids{"d", "b"}));
  EXPECT_EQ(flow.armies.Find(Spot("b"))->leaders.size(), c.sent);
  const ReinforcementEntry* entry = flow.reinforcements.Find(Spot("b"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->sender, red);
  EXPECT_EQ(entry->joinsDefence, c.joinsDefence);
}

INSTANTIATE_TEST_SUITE_P(Modes, ComWarSupportPlayerTest,
                         ::testing::Values(PlayerCase{1, 0, 30, true}, PlayerCase{2, 1, 20, false},
                                           PlayerCase{3, 1, 10, true}, PlayerCase{3, 3, 0, true}),
                         [](const ::testing::TestParamInfo<PlayerCase>& info) {
                           return "Mode" + std::to_string(info.param.mode) + "Sent" +
                                  std::to_string(info.param.sent);
                         });

// The defending player is asked about its own territories; its chosen
// troops join the defence without any trust lost.
TEST_F(ComWarSupportTest, ThePlayersOwnTerritoriesHelpTheDefence) {
  data.playerPower = red;
  Troops("b", 2);
  flow.battleSpot = Spot("b");
  flow.defenderPower = red;
  ctrl.turnOrder = {red, blue, green};
  // blue attacks red's b from c.
  flow.armies.Clear();
  for (UnitData* leader : Troops("c", 1)) flow.armies.AddLeader(Spot("c"), leader);
  const std::vector<UnitData*> home = Troops("a", 2);
  EXPECT_TRUE(support.GatherHomeDefence(*Spot("b"), flow.armies, flow.reinforcements, red, blue));
  support.RequestHelp();
  EXPECT_EQ(comScreens.supportMode, 4);
  comScreens.offered = {Spot("a")};
  comScreens.chosen = {{Spot("a"), {home[0]}}};
  Unit("redlord")->trust = 100;
  decisions.PenalizeBrokenSupport(ctrl);
  EXPECT_EQ(Unit("redlord")->trust, 100);
  EXPECT_EQ(Origins(), (Ids{"c", "a"}));
  ASSERT_NE(flow.reinforcements.Find(Spot("a")), nullptr);
  EXPECT_TRUE(flow.reinforcements.Find(Spot("a"))->joinsDefence);
}

}  // namespace
