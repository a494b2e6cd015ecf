// The push and store queries over a small world: which value a push
// stores, where it leaves its variable untouched, what a store collects and
// in which order, and the battle queries through the battle's fakes.

#include <gtest/gtest.h>

#include "WorldCommandFixture.h"
#include "event/ScriptErrors.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

// A value that none of the queries here gives, which tells a push that stored 0 from one that
// stored nothing.
constexpr std::int32_t kUntouched = 4242;

// Each helper fills the target first, runs the statement, requires that it reports no error, and
// returns what the target then holds.
class QueryCommandsTest : public WorldCommandTest {
 protected:
  void SetUp() override {
    WorldCommandTest::SetUp();
    BuildWorld();
  }
  // The number the push leaves in "v", which held kUntouched before.
  std::int32_t Push(const std::string& statement) {
    // Set again for each statement, or the result of the previous case could hide a push that
    // wrote nothing.
    data.SetVar("v", kUntouched, true);
    EXPECT_EQ(Run(statement), "") << statement;
    return data.GetVar("v").number;
  }
  // What the store leaves in the local "l", which held "old" before.
  std::string Store(const std::string& statement) {
    // "old" plays the same part for lists: it remains if the store is skipped, while an empty
    // result replaces it.
    runner.locals.Set("l", "old");
    EXPECT_EQ(Run(statement), "") << statement;
    return Local("l");
  }
};

TEST_F(QueryCommandsTest, PushesOfPowersUnitsAndSpots) {
  Spot("town").gain = 30;
  Spot("town").castle = 6;
  // A negative capacity must come through as it is, not raised to 0.
  Spot("town").capacity = -3;
  Unit("king").money = 12;
  Unit("king").sex = 2;
  Unit("king").merits = 9;
  Unit("king").rank = 3;
  Unit("king").trust = 44;
  data.SetFriendship(&Power("kingdom"), &Power("empire"), 35);
  // Unknown names differ by command: pushMoney and pushLoyal store 0, the others tried here leave
  // the variable alone. pushTrust with a power's name gives its master's 44. Status names are
  // matched with their case.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"pushMoney(kingdom, v)", 500},
      {"pushMoney(king, v)", 12},
      {"pushMoney(nobody, v)", 0},
      {"pushCountPower(v)", 2},
      {"pushSpot(kingdom, v)", 2},
      {"pushSpot(nobody, v)", kUntouched},
      {"pushGain(town, v)", 30},
      {"pushGain(nobody, v)", kUntouched},
      {"pushCastle(town, v)", 6},
      {"pushCastle(nobody, v)", kUntouched},
      {"pushCapa(town, v)", -3},
      {"pushDiplo(kingdom, empire, v)", 35},
      {"pushDiplo(kingdom, nobody, v)", kUntouched},
      {"pushSex(king, v)", 2},
      {"pushMerits(king, v)", 9},
      {"pushRank(king, v)", 3},
      {"pushLoyal(nobody, v)", 0},
      {"pushTrust(king, v)", 44},
      {"pushTrust(kingdom, v)", 44},
      {"pushStatus(king, speed, v)", Unit("king").speed},
      {"pushStatus(king, SPEED, v)", kUntouched},
      {"pushStatus(nobody, speed, v)", kUntouched},
      {"pushCon(castle, king, v)", 1},
      {"pushCon(town, king, v)", 0},
      {"pushCon(nobody, king, v)", kUntouched},
      {"pushBaseLevel(nobody, v)", kUntouched},
  };
  for (const auto& [statement, value] : cases) EXPECT_EQ(Push(statement), value) << statement;
}

TEST_F(QueryCommandsTest, AStrengthIsComputedAndAPowerWithoutTerritoriesCountsNone) {
  EXPECT_EQ(Push("pushForce(kingdom, v)"), Power("kingdom").SumSpotStrength());
  EXPECT_EQ(Push("pushForce(king, v)"), Unit("king").CalcValue(true));
  // A known power without territories stores 0, whereas an unknown one left the variable untouched
  // in the cases above.
  Power("empire").territories.clear();
  EXPECT_EQ(Push("pushSpot(empire, v)"), 0);
  EXPECT_EQ(Push("pushForce(nobody, v)"), 0);
}

TEST_F(QueryCommandsTest, APushCountsTheDefinitionAmongLeadersAndMembers) {
  // The first soldier becomes "soldier+0" and leads a troop in the town, the second joins it, and
  // the third stands in the castle. The town counts one leader and one member, 2 in all.
  Run("addUnit(soldier, town) addUnit(soldier, soldier+0) addUnit(soldier, castle)");
  EXPECT_EQ(Push("pushCon(town, soldier, v)"), 2);
}

TEST_F(QueryCommandsTest, TheIconsCentreRoundsTowardMinusInfinity) {
  // The centre of -5 and 0 is -2.5. Rounding down gives -3, where plain integer division would
  // give -2.
  map.icons["town"] = {-5, -5, 0, 0};
  Run("pushSpotPos(town, x, y) pushSpotPos(castle, cx, cy)");
  EXPECT_EQ(data.GetVar("x").number, -3);
  EXPECT_EQ(data.GetVar("cx").number, 100);
  EXPECT_EQ(data.GetVar("cy").number, 100);
  data.SetVar("x", kUntouched, true);
  // A known spot without an icon and an unknown spot are both skipped, so x keeps the value just
  // set.
  map.icons.erase("town");
  Run("pushSpotPos(town, x, y) pushSpotPos(nowhere, x, y)");
  EXPECT_EQ(data.GetVar("x").number, kUntouched);
}

TEST_F(QueryCommandsTest, TheBattlesFieldAndTime) {
  // The right edge lies left of the origin, so the width has to be given without its sign: 640,
  // not -640.
  runner.fieldRect = {0, 0, -640, 480};
  battle.remaining = 2147483647;
  Run("pushBattleRect(w, h) pushLimit(t) pushBattleHome(hx, hy)");
  EXPECT_EQ(data.GetVar("w").number, 640);
  EXPECT_EQ(data.GetVar("h").number, 480);
  EXPECT_EQ(data.GetVar("t").number, 2147483647);
  EXPECT_EQ(data.GetVar("hx").number, 0);
}

TEST_F(QueryCommandsTest, StoresOfPlayersPowersAndSpots) {
  data.SetHero(&Unit("king"));
  data.SetPlayerPower(&Power("kingdom"));
  // The player's power and the power on turn differ, so a store that mixed them up would show.
  turn.current = &Power("empire");
  // Lists are read back joined by spaces. "kingdom " is two entries: the town's owner and a blank
  // for the ownerless ruin, while the unknown spot adds none. The ruin is also absent from the
  // lists of all and of neutral spots until it is shown.
  const std::pair<const char*, const char*> cases[] = {
      {"storePlayerUnit(l)", "king"},
      {"storePlayerPower(@l)", "kingdom"},
      {"storeComPower(l)", "empire"},
      {"storeAllPower(l)", "empire kingdom"},
      {"storeNowPower(l)", "empire"},
      {"storeTalentPower(king, l)", "king@np"},
      {"setv(@s, town) addv(@s, ruin) addv(@s, nowhere) storePowerOfSpot(@s, l)", "kingdom "},
      {"storeSpotOfPower(kingdom, l)", "castle town"},
      {"storeLeaderOfSpot(castle, l)", "king"},
      {"storeUnitOfPower(kingdom, l)", "king"},
      {"storeMasterOfPower(empire, l)", "rival"},
      {"storeMasterOfPower(nobody, l)", ""},
      {"storeAllSpot(l)", "castle fort town"},
      {"storeNeutralSpot(l)", ""},
      {"storeClassOfUnit(king, l)", "fighter"},
      {"storeBaseClassOfUnit(king, l)", "swordsman"},
  };
  for (const auto& [statement, list] : cases) EXPECT_EQ(Store(statement), list) << statement;
  links.shown.insert("ruin");
  EXPECT_EQ(Store("storeNeutralSpot(l)"), "ruin");
  // With no player and no power on turn the stores empty their locals instead of leaving "old".
  data.ReleasePlayer(false);
  turn.current = nullptr;
  EXPECT_EQ(Store("storePlayerUnit(l) storeNowPower(m)"), "");
  EXPECT_EQ(Local("m"), "");
}

TEST_F(QueryCommandsTest, StoresOfUnitsTroopsAndRoamers) {
  // The order matters, since the wizard must be in the ruin before the soldier can join it. A
  // member is found at its leader's spot, and a roaming unit has no power.
  Run("addUnit(knight, king) addUnit(wizard, ruin, roam) addUnit(soldier, wizard)");
  const std::pair<const char*, const char*> cases[] = {
      {"storeMemberOfUnit(king, l)", "knight"},
      {"storeMemberOfUnit(knight, l)", ""},
      {"storeMemberOfUnit(wizard, l)", "soldier+0"},
      {"storeUnitOfSpot(castle, l)", "king knight"},
      {"storeRoamUnitOfSpot(ruin, l)", "wizard"},
      {"storeSpotOfUnit(knight, l)", "castle"},
      {"storeSpotOfUnit(soldier+0, l)", "ruin"},
      {"storePowerOfUnit(knight, l)", "kingdom"},
      {"storePowerOfUnit(wizard, l)", ""},
      {"setv(@u, king) addv(@u, rival) storeLeaderOfPower(@u, l)", ""},
      {"setv(@p, kingdom) addv(@p, empire) storeLeaderOfPower(@p, l)", "king rival"},
  };
  for (const auto& [statement, list] : cases) EXPECT_EQ(Store(statement), list) << statement;
}

TEST_F(QueryCommandsTest, TalentsAreThoseWhoseTurnHasCome) {
  data.CreateUnit("knight", nullptr, false);
  data.CreateUnit("wizard", nullptr, false);
  // The turn given is the first on which the unit counts: missing before turn 3, listed on turn 3
  // itself.
  Unit("wizard").enableTurn = 3;
  EXPECT_EQ(Store("storeAllTalent(l)"), "king knight rival");
  turnCounter.turn = 3;
  EXPECT_EQ(Store("storeAllTalent(l)"), "king knight rival wizard");
}

TEST_F(QueryCommandsTest, PowersRankedByStrength) {
  // The values are far apart so that the kingdom clearly ranks first.
  Spot("castle").value = 1000;
  Spot("fort").value = 10;
  data.GetOrCreatePower("empire");
  // Rank 0 asks for the whole list, ranks count from 1, and a rank past the end gives the last
  // power: 9 of 2 is the empire.
  const std::pair<const char*, const char*> cases[] = {
      {"storePowerOfForce(0, l)", "kingdom empire"},
      {"storePowerOfForce(1, l)", "kingdom"},
      {"storePowerOfForce(2, l)", "empire"},
      {"storePowerOfForce(9, l)", "empire"},
  };
  for (const auto& [statement, list] : cases) EXPECT_EQ(Store(statement), list) << statement;
  // With no spot shown, no power is ranked, and even rank 1 gives an empty list.
  links.shown.clear();
  EXPECT_EQ(Store("storePowerOfForce(1, l)"), "");
}

TEST_F(QueryCommandsTest, TheNextSpotsNeedTheSpotsIcon) {
  // The castle is the first end of one road and the second end of the other, so both directions
  // are tried.
  roads.roads.insert({&Spot("castle"), &Spot("town")});
  roads.roads.insert({&Spot("fort"), &Spot("castle")});
  // In no particular order.
  const std::string next = Store("storeNextSpot(castle, l)");
  EXPECT_TRUE(next == "fort town" || next == "town fort") << next;
  map.icons.erase("castle");
  // Without the icon the store is skipped although the roads are still there.
  EXPECT_EQ(Store("storeNextSpot(castle, l)"), "old");
  EXPECT_EQ(Store("storeNextSpot(nowhere, l)"), "old");
}

TEST_F(QueryCommandsTest, TheBattleRecordsAreReadAndCleared) {
  data.SetVarString("@battlefield", "town", true);
  data.SetVarString("@battleattack", "empire", true);
  EXPECT_EQ(Store("storeBattleSpot(l)"), "town");
  EXPECT_EQ(Store("storeAttackPower(l)"), "empire");
  EXPECT_EQ(Store("storePowerOfDefense(l)"), "");
  Run("clearBattleRecord()");
  for (const char* record : {"@battlefield", "@battleattack", "@battledefense"})
    EXPECT_EQ(data.GetVar(record).text, "") << record;
}

TEST_F(QueryCommandsTest, BattleUnitsByDefinitionAndInARectangle) {
  // Fields are name, side, dead, x and y. The second soldier is dead, the third is on the other
  // side, and the knight stands far off.
  battle.units = {{"soldier+1", 2, false, 100, 100},
                  {"soldier+2", 2, true, 110, 100},
                  {"soldier+3", 4, false, 120, 100},
                  {"knight", 2, false, 400, 400}};
  // Units are gathered by definition whatever their side. This store leaves out the dead, the next
  // one keeps them.
  EXPECT_EQ(Store("storeAliveUnit(soldier, l)"), "soldier+1 soldier+3");
  EXPECT_EQ(Store("storeTodoUnit(soldier, l)"), "soldier+1 soldier+2 soldier+3");
  // Red stands for the attacking side and blue for the defending side.
  runner.attackingSide = 2;
  runner.defendingSide = 4;
  // The view corners are shifted by the stage (+100) before the test.
  EXPECT_EQ(Store("storeRectUnit(red, 0, 0, 50, 50, l)"), "soldier+1");
  EXPECT_EQ(Store("storeRectUnit(blue, 0, 0, 50, 50, l)"), "soldier+3");
  EXPECT_EQ(Store("storeRectUnit(red, 0, 0, 0, 0, l)"), "");
  EXPECT_EQ(Run("storeRectUnit(red, 0, 0, 50, 50)"),
            "storerectunit" + ScriptErrorText::ArgumentCount());
}

TEST_F(QueryCommandsTest, SkillsOfAUnitAndOfASkillSet) {
  Load(
      "skill fire {\n  name = 火\n}\nskill ice {\n  name = 氷\n}\n"
      "skillset magic {\n  member = fire, ice\n}");
  // Listed in the opposite order to the set, to show that a unit's skills keep their own order and
  // a set that of its members.
  Unit("king").skills = {"ice", "fire"};
  EXPECT_EQ(Store("storeSkillOfUnit(king, l)"), "ice fire");
  EXPECT_EQ(Store("storeSkillset(magic, l)"), "fire ice");
  // A single skill's name counts as a set of one.
  EXPECT_EQ(Store("storeSkillset(fire, l)"), "fire");
  EXPECT_EQ(Store("storeSkillset(nothing, l)"), "");
}

TEST_F(QueryCommandsTest, ArgumentErrors) {
  EXPECT_EQ(Run("pushMoney(kingdom)"), "pushmoney" + ScriptErrorText::ArgumentCount());
  // The target must be a variable's name, so a number there is an error of kind, not of count.
  EXPECT_EQ(Run("pushMoney(kingdom, 5)"), "pushmoney" + ScriptErrorText::ArgumentKind());
  EXPECT_EQ(Run("storeAllSpot()"), "storeallspot" + ScriptErrorText::ArgumentCount());
  // The count is checked before the kind: "x" is no rank, yet the missing target is what gets
  // reported.
  EXPECT_EQ(Run("storePowerOfForce(x)"), "storepowerofforce" + ScriptErrorText::ArgumentCount());
}

}  // namespace
}  // namespace eventtest
