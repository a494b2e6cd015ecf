// The result of a battle: the spot taken or held, the defenders' retreat,
// the winners moving in up to the spot's capacity, rewards and loyalty,
// friendship, the fallen and their successors, what the player is told,
// the supporters' pay, and an event battle that changes nothing.

#include <array>

#include <gtest/gtest.h>

#include "WarFixture.h"
#include "flow/turn/GameCtrl.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace wartest {
namespace {

using Texts = std::vector<std::string>;

class BattleResultTest : public WarTest {
 protected:
  void SetUp() override {
    WarTest::SetUp();
    Build(R"(
class squire {
  name = 従者
}
unit captain {
  name = 隊長
  class = soldier
  talent = on
  member = squire, squire
}
spot k {
  name = 赤の砦
  member = captain
}
)");
    data.GetOrCreateSpot("k");
    Power("red").territories.insert("k");
  }
  // The war of red on c from b (red2, red3) and a (red1), decided at once.
  void RedAttacksC(bool attackerWins) {
    fight.attackerWins = attackerWins;
    Attack("c", {{"b", {"red2", "red3"}}, {"a", {"red1"}}});
    ArriveAll();
  }
  std::string Members(const char* spot) {
    std::string joined;
    for (const std::string& id : Spot(spot).members) joined += (joined.empty() ? "" : " ") + id;
    return joined;
  }
};

TEST_F(BattleResultTest, TheWinnersMoveInAsFarAsTheSpotHoldsThemAndArePaid) {
  for (const char* id : {"red1", "red2", "red3"}) Unit(id).loyalty = 50;
  data.SetFriendship(&Power("red"), &Power("blue"), 5);
  map.retreats["blue"] = &Spot("g");
  RedAttacksC(true);
  // Capacity 2: the first two troops in list order move in, the third
  // stays at home.
  EXPECT_EQ(Members("c"), "red2 red3");
  EXPECT_EQ(Members("a"), "red1 redlord");
  EXPECT_EQ(Spot("c").GetPower(), &Power("red"));
  // The defenders retreated to their nearest territory with room.
  EXPECT_EQ(Members("g"), "blue1 blue2 bluelord soldier+0");
  // Gain 3 at "win_gain" 50: each named follower is paid 2, from the
  // attacker's treasury, and gains "loyal_up" 10.
  for (const char* id : {"red1", "red2", "red3"}) {
    EXPECT_EQ(Unit(id).money, 2) << id;
    EXPECT_EQ(Unit(id).loyalty, 60) << id;
  }
  EXPECT_EQ(Power("red").money, 1000 - 6);
  // Friendship 5 less "diplo_down" 10 stops at 1; the war is on record.
  EXPECT_EQ(data.GetFriendship(&Power("red"), &Power("blue")), 1);
  EXPECT_EQ(data.GetPairVar("red", "blue", "war"), 1);
  EXPECT_EQ(Power("blue").recentSpots, Texts{"c"});
  // On the strategy map: the fire, the status line, the "world" event
  // (below the unwatched battle's "fight" event).
  EXPECT_EQ(map.log.back(), "status " + Cp("青の砦を占領しました"));
  EXPECT_FALSE(Held("battle"));
  EXPECT_EQ(flow.stack.Size(), 2u);
}

TEST_F(BattleResultTest, FriendshipOfZeroStaysAndTheLosersLoseLoyalty) {
  for (const char* id : {"red1", "red2", "red3"}) Unit(id).loyalty = 50;
  Unit("redlord").trust = 80;
  data.SetFriendship(&Power("red"), &Power("blue"), 0);
  RedAttacksC(false);
  EXPECT_EQ(data.GetFriendship(&Power("red"), &Power("blue")), 0);
  // "loyal_down" 10 and 20 for the master's trust of 80.
  for (const char* id : {"red1", "red2", "red3"}) EXPECT_EQ(Unit(id).loyalty, 20) << id;
  EXPECT_EQ(Spot("c").GetPower(), &Power("blue"));
  EXPECT_EQ(Power("red").warTargetTurns.count("c"), 1u);
  EXPECT_EQ(map.log.back(), "status " + Cp("青国に敗れました"));
}

// Loyalty settings at the 32-bit limits: the winners' loyalty stops at 100
// and the losers' at 0, where the sums wrapped round the other way.
TEST_F(BattleResultTest, LoyaltySettingsAtTheLimitsSaturate) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "won" : "lost");
    TearDown();
    SetUp();
    Load("context {\n  loyal_up = 2147483647\n  loyal_down = 2147483647\n}\n");
    for (const char* id : {"red1", "red2", "red3"}) Unit(id).loyalty = 50;
    Unit("redlord").trust = 80;
    map.retreats["blue"] = &Spot("g");
    RedAttacksC(win);
    for (const char* id : {"red1", "red2", "red3"})
      EXPECT_EQ(Unit(id).loyalty, win ? 100 : 0) << id;
  }
}

// What the command menu shows of a power: funds, income, territories, units.
std::array<std::int32_t, 4> MenuFigures(const PowerData& power) {
  return {power.money, power.GetIncome(), static_cast<std::int32_t>(power.GetSpots().size()),
          power.CountSpotMembers()};
}

TEST_F(BattleResultTest, AfterTheirOwnLostUnwatchedAttackThePlayersMenuShowsTheLosses) {
  // Red is the player's power and it is red's turn; red's own battles are
  // asked about, and the player does not command this one.
  data.SetPlayerPower(&Power("red"));
  GameCtrl ctrl;
  ctrl.turnOrder = {&Power("red"), &Power("blue")};
  ctrl.phase = 2;
  flow.turnController = &ctrl;
  TheToolWnd().watchOwnBattles = false;
  std::vector<std::array<std::int32_t, 4>> drawn;
  map.menuRedrawn = [&] { drawn.push_back(MenuFigures(Power("red"))); };
  const std::array<std::int32_t, 4> before = MenuFigures(Power("red"));
  Unit("red2").dead = true;  // falls without members: its troop is gone
  fight.attackerWins = false;
  Attack("c", {{"b", {"red2", "red3"}}, {"a", {"red1"}}});
  ArriveAll();
  ASSERT_TRUE(Told("この戦闘を操作しますか？"));
  flow.StartWar(true);
  EXPECT_EQ(Spot("c").GetPower(), &Power("blue"));
  const std::array<std::int32_t, 4> after = MenuFigures(Power("red"));
  ASSERT_NE(after, before);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back(), after);
  flow.turnController = nullptr;
}

TEST_F(BattleResultTest, InTheBattleSceneTheResultIsToldAndQueuedForTheMap) {
  // The battle is offered: the war waits for the player's answer.
  TheToolWnd().askOtherBattles = true;
  Attack("c", {{"a", {"red1"}}});
  ArriveAll();
  flow.playMode = 2;
  flow.clock.Start(1);
  flow.clock.Tick();
  flow.ResolveBattle(flow.battleSpot, false, flow.armies);
  EXPECT_TRUE(Told("時間切れです"));
  EXPECT_TRUE(Told("青国の勝利です"));
  EXPECT_TRUE(Told("青国は青の砦を防衛しました"));
  EXPECT_EQ(flow.defendedSpots, Texts{"c"});
  ASSERT_EQ(flow.viewPoints.size(), 1u);
  // No "world" event is pushed: the battle's script returns to the map.
  EXPECT_TRUE(flow.stack.Empty());
}

TEST_F(BattleResultTest, AFallenLeaderIsSucceededByItsFirstSurvivingMember) {
  UnitData& captain = Unit("captain");
  ASSERT_EQ(captain.members.size(), 2u);
  const std::string first = captain.members[0];
  const std::string second = captain.members[1];
  captain.dead = true;
  captain.merits = 40;
  fight.attackerWins = false;
  Attack("c", {{"k", {"captain"}}});
  ArriveAll();
  EXPECT_TRUE(Told("隊長（兵士）が死亡しました"));
  EXPECT_EQ(data.FindUnit("captain"), nullptr);
  UnitData& successor = Unit(first.c_str());
  EXPECT_TRUE(successor.troopLeader);
  EXPECT_EQ(successor.merits, 40);
  EXPECT_EQ(successor.members, Texts{second});
  EXPECT_EQ(Members("k"), first + " " + second);
}

TEST_F(BattleResultTest, FallenMembersMeetTheirFatesAndLeaveTheTroop) {
  UnitData& captain = Unit("captain");
  const std::string first = captain.members[0];
  Unit(first.c_str()).dead = true;
  fight.attackerWins = false;
  Attack("c", {{"k", {"captain"}}});
  ArriveAll();
  EXPECT_EQ(data.FindUnit(first), nullptr);
  EXPECT_EQ(captain.members.size(), 1u);
  EXPECT_EQ(Spot("k").members.count(first), 0u);
}

TEST_F(BattleResultTest, SupportersArePaidByTheMeritTheirArmiesEarned) {
  // blue2 of g helps the defence of c for a third power's sake: green.
  Load(R"(
unit greenlord {
  class = soldier
  talent = on
}
spot h {
  member = greenlord
}
power green {
  name = 緑国
  master = greenlord
  member = h
}
)");
  data.GetOrCreateSpot("h");
  data.AddPower(data.GetOrCreatePower("green"));
  fight.merits["greenlord"] = 95;
  for (const bool attackerWins : {false, true}) {
    SCOPED_TRACE(attackerWins);
    Power("green").money = 0;
    Power("blue").money = 500;
    flow.SetupBattle(Spot("c"), ArmyMap({{&Spot("a"), {&Unit("red1")}}}));
    flow.armies.AddLeader(&Spot("h"), &Unit("greenlord"));
    flow.reinforcements.Set(&Spot("h"), {&Power("green"), true});
    flow.PaySupport(attackerWins);
    // 95 merit at "support_gain" 10 for the winning side: 10; at
    // "support_gain_lose" 3 for the losing side: 3.
    const std::int32_t fee = attackerWins ? 3 : 10;
    EXPECT_EQ(Power("green").money, fee);
    EXPECT_EQ(Power("blue").money, 500 - fee);
    flow.ResolveBattle(flow.battleSpot, false, flow.armies);
  }
  // A defender's own army sent to its own battle is never paid.
  Power("blue").money = 500;
  flow.reinforcements.Set(&Spot("h"), {&Power("blue"), true});
  flow.PaySupport(false);
  EXPECT_EQ(Power("blue").money, 500);
}

TEST_F(BattleResultTest, TheLosingSidesMercenariesAreNotPaid) {
  SpotData* spare = data.NextSpareSpot();
  links.hidden = {spare->id};
  UnitData& hired = *data.CreateUnit("blue2", nullptr, false);
  fight.merits[hired.id] = 200;
  flow.SetupBattle(Spot("c"), ArmyMap({{&Spot("a"), {&Unit("red1")}}}));
  flow.armies.AddLeader(spare, &hired);
  flow.reinforcements.Set(spare, {data.neutralPower.get(), false});
  const std::int32_t before = hired.money;
  flow.PaySupport(false);
  EXPECT_EQ(hired.money, before);  // "arbeit_gain_lose" 0
  flow.PaySupport(true);
  EXPECT_EQ(hired.money, before + 20);  // "arbeit_gain" 10
}

TEST_F(BattleResultTest, AnEventBattleChangesNoTerritory) {
  Load("event skirmish {\n  map = fortmap\n}\n");
  flow.StartEvent("skirmish", &Power("blue"), &Power("red"), false);
  flow.ResolveBattle(flow.battleSpot, true, flow.armies);
  EXPECT_EQ(Spot("c").GetPower(), &Power("blue"));
  EXPECT_EQ(Power("red").money, 1000);
  EXPECT_TRUE(flow.worldMessages.empty());
  // Only the event battle's own frame: no "world" event.
  EXPECT_EQ(flow.stack.Size(), 1u);
}

}  // namespace
}  // namespace wartest
