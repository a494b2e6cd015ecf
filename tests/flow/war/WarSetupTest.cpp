// The set-up of a war and its armies: the spot, the powers, the castle
// flags and the map, the ring and the holds; whom the support is asked
// of; the side the player is on and what the player is told; the marches
// of the main armies in the order the armies were given, and the
// reinforcements one sending power at a time; and the start of the battle.

#include <gtest/gtest.h>

#include "WarFixture.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace wartest {
namespace {

using Texts = std::vector<std::string>;

TEST_F(WarTest, ASetUpWarMarksTheSpotAndMarchesTheMainArmies) {
  Build();
  Attack("c", {{"b", {"red3", "red2"}}, {"a", {"red1"}}});
  EXPECT_EQ(flow.battleSpot, &Spot("c"));
  EXPECT_EQ(flow.defenderPower, &Power("blue"));
  EXPECT_EQ(flow.attackerPower, &Power("red"));
  EXPECT_EQ(flow.battleMapName, "fortmap");
  EXPECT_EQ(flow.castleFlags, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(map.log.front(), "mark c 1");
  // The support is asked of the allies and of the defender's territories,
  // then the armies are raised.
  EXPECT_EQ(support.asked, Texts{"c blue red"});
  EXPECT_EQ(support.home, Texts{"c blue"});
  EXPECT_FALSE(Held("support"));
  EXPECT_TRUE(Held("battle"));
  // One march per army, in the order the armies were given; each army's
  // troops in troop order, members with them, stamped as acted.
  ASSERT_EQ(map.marches.size(), 2u);
  EXPECT_EQ(map.marches[0].from, "b");
  EXPECT_EQ(map.marches[1].from, "a");
  EXPECT_EQ(map.marches[0].powers, Texts{"red"});
  EXPECT_EQ(flow.marchesUnderWay, 2);
  EXPECT_EQ(Unit("red2").actedTurn, data.CurrentTurn());
  // Nobody the player leads takes part: the battle is not offered.
  EXPECT_FALSE(flow.playerDefends || flow.playerAttacks);
  EXPECT_TRUE(flow.simpleBattle);
  flow.DispatchReinforcements();
  EXPECT_TRUE(fight.simulations.empty());
  flow.DispatchReinforcements();
  EXPECT_EQ(fight.simulations, Texts{"run"});
  EXPECT_EQ(data.GetVar("@battlefield").text, "c");
  EXPECT_EQ(data.GetVar("@battleattack").text, "red");
  EXPECT_EQ(data.GetVar("@battledefense").text, "blue");
}

TEST_F(WarTest, ANeutralDefenderHasNoCastleBattleAndNoSupport) {
  Build();
  Attack("f", {{"a", {"red1"}}});
  // No map fights on "test"; the neutral power holds no castle.
  EXPECT_EQ(flow.battleMapName, "test");
  EXPECT_EQ(flow.defenderPower, data.neutralPower.get());
  EXPECT_EQ(flow.castleFlags, (std::array<bool, 3>{false, true, true}));
  EXPECT_TRUE(support.home.empty());
  // A spot without troop leaders asks nobody.
  flow.ResolveBattle(flow.battleSpot, false, flow.armies);
  support.asked.clear();
  Attack("e", {{"a", {"red1"}}});
  EXPECT_TRUE(support.asked.empty());
  EXPECT_TRUE(support.home.empty());
}

TEST_F(WarTest, AWarWithoutTroopsStillEndsAndFreesTheTurn) {
  Build();
  // An army without leaders: no march can set out.
  Attack("c", {{"a", {}}});
  EXPECT_TRUE(map.marches.empty());
  EXPECT_EQ(fight.simulations, Texts{"run"});
  EXPECT_FALSE(Held("battle"));
  EXPECT_FALSE(Held("support"));
}

TEST_F(WarTest, APlayersOwnWarIsWatchedOrAskedAbout) {
  Build();
  data.SetPlayerPower(&Power("red"));
  Attack("c", {{"a", {"red1"}}});
  EXPECT_TRUE(flow.playerAttacks);
  EXPECT_EQ(flow.attackingSide, 1);
  EXPECT_EQ(flow.defendingSide, 2);
  EXPECT_FALSE(flow.simpleBattle);
  ArriveAll();
  // Watched: the battle scene fades in.
  EXPECT_EQ(dialogs.log.back(), "fade 2 10");
  EXPECT_TRUE(fight.simulations.empty());

  // With "自国の戦闘を選択" the player is asked, and the war waits.
  flow.ResolveBattle(flow.battleSpot, false, flow.armies);
  TheToolWnd().watchOwnBattles = false;
  Attack("c", {{"b", {"red2"}}});
  ArriveAll();
  EXPECT_EQ(fight.simulations, Texts{"prepare"});
  EXPECT_EQ(dialogs.log.back(), Cp("この戦闘を操作しますか？") + "|simplebattle|2|50");
}

// A war between two other powers: never shown with "他国の戦闘を見ない",
// offered to be watched with "他国の戦闘を選択".
TEST_F(WarTest, AWarOfOthersIsOfferedAsTheToolWindowSays) {
  Build();
  Attack("c", {{"a", {"red1"}}});
  EXPECT_FALSE(flow.playerAttacks || flow.playerDefends);
  EXPECT_TRUE(flow.simpleBattle);
  ArriveAll();
  EXPECT_EQ(fight.simulations, Texts{"run"});
  EXPECT_TRUE(dialogs.log.empty() || dialogs.log.back().find("simplebattle") == std::string::npos);

  flow.ResolveBattle(flow.battleSpot, false, flow.armies);
  fight.simulations.clear();
  TheToolWnd().askOtherBattles = true;
  Attack("c", {{"b", {"red2"}}});
  EXPECT_FALSE(flow.simpleBattle);
  ArriveAll();
  EXPECT_EQ(fight.simulations, Texts{"prepare"});
  EXPECT_EQ(dialogs.log.back(), Cp("この戦闘を見ますか？") + "|simplebattle|2|50");
}

TEST_F(WarTest, TheDefendingPlayerIsTold) {
  Build();
  data.SetPlayerPower(&Power("blue"));
  Attack("c", {{"a", {"red1"}}});
  EXPECT_TRUE(flow.playerDefends);
  EXPECT_EQ(flow.defendingSide, 1);
  EXPECT_EQ(flow.attackingSide, 2);
  EXPECT_TRUE(Told("赤国が\n青の砦に攻め込みました"));
}

TEST_F(WarTest, AnEmptySpotWithoutValueIsTakenWithoutABattle) {
  Build();
  data.SetPlayerPower(&Power("red"));
  Attack("e", {{"a", {"red1"}}});
  ArriveAll();
  EXPECT_TRUE(Told("戦場となった領地に守備兵がいないので戦闘を省略します"));
  EXPECT_EQ(fight.simulations, Texts{"run"});
  EXPECT_EQ(Spot("e").GetPower(), &Power("red"));
}

TEST_F(WarTest, ReinforcementsSetOutOneSendingPowerAtATime) {
  Build(R"(
unit green1 {
  class = soldier
  talent = on
}
unit green2 {
  class = soldier
  talent = on
}
unit hired1 {
  class = soldier
  talent = on
}
unit hired2 {
  class = soldier
  talent = on
}
spot h {
  member = green1, green2
}
power green {
  master = green1
  member = h
}
)");
  data.GetOrCreateSpot("h");
  data.AddPower(data.GetOrCreatePower("green"));
  // The attack, the defender's own army from g, green's two armies, and
  // two hired armies fighting for the attack.
  ArmyMap armies;
  armies.AddLeader(&Spot("a"), &Unit("red1"));
  flow.SetupBattle(Spot("c"), armies);
  ASSERT_EQ(map.marches.size(), 1u);
  map.marches.clear();
  SpotData* spare1 = data.NextSpareSpot();
  SpotData* spare2 = data.NextSpareSpot();
  links.hidden = {spare1->id, spare2->id};
  Spot("b").AddTroop(*data.CreateUnit("hired1", nullptr, false));
  Spot("b").AddTroop(*data.CreateUnit("hired2", nullptr, false));
  // The reinforcements come in the order they were added.
  const auto add = [&](SpotData* origin, UnitData* leader, PowerData* sender, bool defence) {
    flow.armies.AddLeader(origin, leader);
    flow.reinforcements.Set(origin, {sender, defence});
    flow.pendingReinforcementOrigins.push_back(origin);
  };
  add(&Spot("h"), &Unit("green1"), &Power("green"), false);
  add(spare1, &Unit("hired1"), data.neutralPower.get(), false);
  add(&Spot("g"), &Unit("blue2"), &Power("blue"), true);
  add(spare2, &Unit("hired2"), data.neutralPower.get(), false);
  dialogs.log.clear();

  // Each arrival starts the next wave: green, the first hired army (from
  // where its leader stands), blue's own, the second hired army; then the
  // battle.
  std::vector<std::string> waves;
  for (int i = 0; i < 5 && fight.simulations.empty(); ++i) {
    flow.DispatchReinforcements();
    std::string wave;
    for (const auto& march : map.marches) wave += (wave.empty() ? "" : " ") + march.from;
    waves.push_back(wave);
    map.marches.clear();
  }
  EXPECT_EQ(waves, (Texts{"h", "b", "g", "b", ""}));
  EXPECT_EQ(fight.simulations, Texts{"run"});
  // One notice a wave, the senders' masters' pictures queued under their
  // names; the defender's own army without a face.
  ASSERT_GE(dialogs.log.size(), 4u);
  const Texts notices(dialogs.log.begin(), dialogs.log.begin() + 4);
  EXPECT_EQ(
      notices,
      (Texts{Power("green").GetName() + Cp("が赤国\nへ共同軍を出しました||1|30|green1||green1"),
             Cp("兵士が赤国陣営で\n参戦しました||1|20|hired1||"), Cp("援軍が出陣しました||1|10|||"),
             Cp("兵士が赤国陣営で\n参戦しました||1|20|hired2||")}));
}

}  // namespace
}  // namespace wartest
