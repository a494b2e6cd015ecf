// The relation and power commands over a small world: alliances, truces,
// friendship and enemy targets in their list and pair forms; powers added,
// erased and merged; masters, the player's hero, personnel lists, training,
// home and money; and the arguments read before anything changes.

#include <gtest/gtest.h>

#include "WorldCommandFixture.h"
#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "event/ScriptErrors.h"
#include "event/expr/ExpresHelpers.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

// Adds two powers to the fixture's world: league3 as a third partner for the list forms, and guild
// as an event power that is not alive at the start. Most expected end turns below are the current
// turn plus the number of turns given.
class PowerCommandsTest : public WorldCommandTest {
 protected:
  void SetUp() override {
    WorldCommandTest::SetUp();
    BuildWorld(R"(
power league3 {
  money = 10
}
power guild {
  event = on
  master = wizard
  member = ruin
  money = 40
}
)");
    // Makes sure both definitions have a record before a test looks them up by name.
    for (const char* power : {"league3", "guild"}) data.GetOrCreatePower(power);
    // The base of the sums: a relation of 3 turns made now ends on turn 8.
    turnCounter.turn = 5;
  }
  std::int32_t Number(const std::string& variable) { return data.GetVar(variable).number; }
};

TEST_F(PowerCommandsTest, AllianceEndTurnsInTheListAndPairForms) {
  struct Case {
    const char* statements;
    const char* variable;
    std::int32_t end;
  };
  // The key holds both names in alphabetical order, so (kingdom, empire) lands in
  // "@leg_empirekingdom". Turn 5 plus 3 gives 8 and plus 0 gives 5, but -1 is stored as it is and
  // not as 4. A reset writes the current turn instead of removing the variable.
  const Case cases[] = {
      {"setLeague(kingdom, empire, 3)", "@leg_empirekingdom", 8},
      {"setv(@p, kingdom) addv(@p, empire) setLeague(@p, -1)", "@leg_empirekingdom", -1},
      {"setv(@p, kingdom) addv(@p, empire) setLeague(@p, 0)", "@leg_empirekingdom", 5},
      {"setLeague(kingdom, empire, 9) resetLeague(kingdom, empire)", "@leg_empirekingdom", 5},
  };
  for (const Case& c : cases) {
    // A starting value that none of the cases expects, so a command that writes nothing fails the
    // check.
    data.SetVar(c.variable, 1234, true);
    EXPECT_EQ(Run(c.statements), "") << c.statements;
    EXPECT_EQ(Number(c.variable), c.end) << c.statements;
  }
}

TEST_F(PowerCommandsTest, AListOfThreeAlliesAndEndsEveryPair) {
  // The unknown fourth name is skipped. The three powers left make three pairs, each ending on
  // turn 5 + 4 = 9.
  Run("setv(@p, kingdom) addv(@p, empire) addv(@p, league3) addv(@p, nobody) setLeague(@p, 4)");
  for (const char* pair : {"@leg_empirekingdom", "@leg_empireleague3", "@leg_kingdomleague3"})
    EXPECT_EQ(Number(pair), 9) << pair;
  // Moving the turn on shows that a reset stores the turn on which it runs.
  turnCounter.turn = 6;
  Run("setv(@p, kingdom) addv(@p, empire) addv(@p, league3) resetLeague(@p)");
  for (const char* pair : {"@leg_empirekingdom", "@leg_empireleague3", "@leg_kingdomleague3"})
    EXPECT_EQ(Number(pair), 6) << pair;
}

TEST_F(PowerCommandsTest, ATruceOfAListRunsBothWaysAndOfAPairOneWay) {
  // Unlike an alliance, a truce has one variable for each direction, with the names in the order
  // given. The list form writes both, 5 + 2 = 7.
  Run("setv(@p, kingdom) addv(@p, empire) setTruce(@p, 2)");
  EXPECT_EQ(Number("@trc_kingdomempire"), 7);
  EXPECT_EQ(Number("@trc_empirekingdom"), 7);
  Run("setTruce(kingdom, league3, 1)");
  EXPECT_EQ(Number("@trc_kingdomleague3"), 6);
  // The pair form writes from the first power to the second and creates nothing for the way back.
  EXPECT_FALSE(data.HasVar("@trc_league3kingdom"));
  Run("resetTruce(kingdom, empire)");
  // Resetting the pair brings its own direction to turn 5 and leaves the opposite one at 7.
  EXPECT_EQ(Number("@trc_kingdomempire"), 5);
  EXPECT_EQ(Number("@trc_empirekingdom"), 7);
}

TEST_F(PowerCommandsTest, FriendshipIsAddedOrSetAndStaysWithin0To100) {
  data.SetFriendship(&Power("kingdom"), &Power("empire"), 40);
  Run("addDiplo(kingdom, empire, 30)");
  EXPECT_EQ(data.GetFriendship(&Power("kingdom"), &Power("empire")), 70);
  // 70 plus the largest 32-bit value does not fit in 32 bits, so the limit of 100 has to hold
  // without the sum wrapping to a negative number.
  Run("addDiplo(kingdom, empire, 2147483647)");
  EXPECT_EQ(data.GetFriendship(&Power("kingdom"), &Power("empire")), 100);
  // setDiplo replaces the value instead of adding, and -20 is raised to 0.
  Run("setv(@p, kingdom) addv(@p, empire) setDiplo(@p, -20)");
  EXPECT_EQ(data.GetFriendship(&Power("kingdom"), &Power("empire")), 0);
}

TEST_F(PowerCommandsTest, EnemyTargetsAreRecordedAndReset) {
  // An unknown target leaves no record behind for the first power.
  Run("setEnemyPower(kingdom, nobody, 3)");
  EXPECT_FALSE(data.HasVar("@com_kingdom"));
  Run("setv(@p, kingdom) addv(@p, league3) setEnemyPower(@p, empire, 3)");
  // The target is one entry among the values of "@com_kingdom", found by the target's name, with
  // its end turn 5 + 3 = 8 as the number.
  EXPECT_EQ(data.FindVarValues("@com_kingdom", "empire").front()->number, 8);
  // A second record, keyed by both names, holds the name of the power that has the target. The
  // reset below has to remove both.
  EXPECT_EQ(data.GetVar("@com2_kingdom_empire").text, "kingdom");
  // Only the named power's target goes; league3's stays.
  Run("resetEnemyPower(kingdom, empire)");
  EXPECT_TRUE(data.FindVarValues("@com_kingdom", "empire").empty());
  EXPECT_FALSE(data.HasVar("@com2_kingdom_empire"));
  EXPECT_EQ(data.FindVarValues("@com_league3", "empire").size(), 1u);
}

TEST_F(PowerCommandsTest, AddedPowersJoinTheTurnOrderAndTheirTerritoriesAreRefreshed) {
  Power("empire").flag = "eagle";
  Run("addPower(empire)");
  ASSERT_EQ(turn.appended.size(), 1u);
  EXPECT_EQ(turn.appended[0], &Power("empire"));
  // The empire holds the fort alone, so adding it redraws one flag.
  EXPECT_EQ(map.calls, (std::vector<std::string>{"flag fort"}));
  // An event power enters the world and can take territories.
  EXPECT_FALSE(Power("guild").alive);
  Run("addPower(guild) addSpot(town, guild)");
  EXPECT_TRUE(Power("guild").alive);
  EXPECT_EQ(Power("guild").territories.count("town"), 1u);
}

// Names of nothing make no phantom power or territory, and give a power
// that does not exist nobody's land; in debug mode they are script errors.
TEST_F(PowerCommandsTest, NamesOfNothingAreSkippedAndAreErrorsInDebugMode) {
  // A copy taken before the loop, so a change made in either mode shows up.
  const std::set<std::string> kingdomLand = Power("kingdom").territories;
  // Both modes must leave the world the same; what differs is the error text of the first two
  // commands.
  for (const bool debug : {false, true}) {
    DebugMode = debug;
    const std::size_t appended = turn.appended.size();
    EXPECT_EQ(Run("addPower(newcomer)"), debug ? "addpower" + ScriptErrorText::Function() : "")
        << debug;
    EXPECT_EQ(Run("addSpot(nowhere, kingdom)"),
              debug ? "addspot" + ScriptErrorText::Function() : "")
        << debug;
    // A union with an unknown power stays silent even in debug mode, unlike the two commands
    // above.
    EXPECT_EQ(Run("unionPower(newcomer, kingdom)"), "") << debug;
    EXPECT_EQ(data.FindPower("newcomer"), nullptr) << debug;
    EXPECT_EQ(data.FindSpot("nowhere"), nullptr) << debug;
    EXPECT_EQ(turn.appended.size(), appended) << debug;
    EXPECT_EQ(Power("kingdom").territories, kingdomLand) << debug;
    EXPECT_TRUE(Power("kingdom").alive) << debug;
  }
  // The flag keeps its last value after the loop, so it is put back before the list below, which
  // also holds an unknown name.
  DebugMode = false;
  // A list goes on past the name of nothing.
  Run("setv(@s, nowhere) addv(@s, ruin) addSpot(@s, kingdom)");
  EXPECT_EQ(Power("kingdom").territories.count("ruin"), 1u);
}

TEST_F(PowerCommandsTest, ErasingAPowerWithoutAShownTerritoryMarksItDead) {
  // The guild is made the player's power and alive by hand. Erasing it must then clear both the
  // player pointer and the power's own mark, or the two would disagree.
  data.SetPlayerPower(&Power("guild"));
  Power("guild").alive = true;
  Run("erasePower(guild)");
  EXPECT_FALSE(Power("guild").alive);
  EXPECT_TRUE(Power("guild").territories.empty());
  EXPECT_EQ(data.playerPower, nullptr);
  EXPECT_FALSE(Power("guild").player);
}

TEST_F(PowerCommandsTest, UnionWithoutAPercentageHalvesTheMerits) {
  // The new unit's record is named "soldier+0". It is made a troop leader and placed in the fort
  // so that the union finds an ordinary unit beside the master.
  data.CreateUnit("soldier", &Power("empire"), false);
  UnitData& soldier = Unit("soldier+0");
  soldier.troopLeader = true;
  Spot("fort").AddTroop(soldier);
  soldier.merits = 31;
  Unit("rival").merits = 40;
  Run("unionPower(kingdom, empire)");
  // Half of 31 is 15.5, rounded up to 16.
  EXPECT_EQ(soldier.merits, 16);
  // The absorbed power's master gets 100 on top of its halved merits, 40 / 2 = 20. The plain
  // soldier gets no such bonus.
  EXPECT_EQ(Unit("rival").merits, 100 + 20);
  EXPECT_FALSE(Unit("rival").master);
  // The empire's 300 is added to the kingdom's 500.
  EXPECT_EQ(Power("kingdom").money, 800);
  EXPECT_EQ(Power("kingdom").territories, (std::set<std::string>{"castle", "fort", "town"}));
  EXPECT_TRUE(Power("empire").territories.empty());
  EXPECT_FALSE(Power("empire").alive);
}

TEST_F(PowerCommandsTest, UnionWithZeroPercentAndWithItselfAndABadPercentage) {
  Unit("rival").merits = 40;
  // A union with itself must do nothing; otherwise the power would add up its own money and mark
  // itself dead.
  Run("unionPower(kingdom, kingdom)");
  EXPECT_TRUE(Power("kingdom").alive);
  EXPECT_EQ(Power("kingdom").money, 500);
  // The percentage is read before anything moves.
  EXPECT_EQ(Run("unionPower(kingdom, empire, ten)"),
            "unionpower" + ScriptErrorText::ArgumentKind());
  EXPECT_EQ(Power("kingdom").money, 500);
  EXPECT_EQ(Power("empire").territories.size(), 1u);
  // An explicit 0 is not the same as leaving the percentage out: all of the 40 merits go, and the
  // master's 100 remains.
  Run("unionPower(kingdom, empire, 0)");
  EXPECT_EQ(Unit("rival").merits, 100);
}

TEST_F(PowerCommandsTest, NameFlagAndFixKinds) {
  Run("changePowerName(kingdom, title2) changePowerFlag(empire, wolf)");
  EXPECT_EQ(Power("kingdom").nameKey, "title2");
  EXPECT_EQ(Power("empire").flag, "wolf");
  // The flag change redraws the empire's one spot; the new name causes no map call.
  EXPECT_EQ(map.calls, (std::vector<std::string>{"flag fort"}));
  // Words are matched with their case, so "HOLD" gives 0 and not 3. The zero cases come after
  // "warlike", which shows that an unknown word clears the kind set before.
  const std::pair<const char*, std::int32_t> kinds[] = {{"on", 1},      {"home", 2}, {"hold", 3},
                                                        {"warlike", 4}, {"HOLD", 0}, {"none", 0}};
  for (const auto& [word, kind] : kinds) {
    Run(std::string("changePowerFix(kingdom, ") + word + ")");
    EXPECT_EQ(Power("kingdom").fixType, kind) << word;
  }
}

TEST_F(PowerCommandsTest, AMemberBecomesMasterAndLeadsItsOwnTroop) {
  // The knight is put into the king's troop by hand: in the king's member list, as a unit of the
  // kingdom, and among the castle's members.
  Unit("king").members.push_back("knight");
  data.CreateUnit("knight", &Power("kingdom"), false);
  Spot("castle").members.insert("knight");
  Unit("knight").retainer = true;
  Unit("knight").loyalty = 60;
  Unit("king").loyalty = 70;
  data.SetHero(&Unit("king"));
  data.SetPlayerPower(&Power("kingdom"));
  Run("changeMaster(kingdom, knight)");
  EXPECT_EQ(Power("kingdom").master, "knight");
  EXPECT_TRUE(Unit("knight").master);
  // As a master the knight leads a troop, so it must also leave the king's member list and stop
  // being a retainer.
  EXPECT_TRUE(Unit("knight").troopLeader);
  EXPECT_FALSE(Unit("knight").retainer);
  EXPECT_EQ(Unit("knight").loyalty, 100);
  EXPECT_FALSE(Unit("king").master);
  // Both the new and the old master end at full loyalty, from 60 and 70.
  EXPECT_EQ(Unit("king").loyalty, 100);
  EXPECT_TRUE(Unit("king").members.empty());
  // The old master was the player's hero: the player keeps no power.
  EXPECT_EQ(data.playerPower, nullptr);
}

TEST_F(PowerCommandsTest, AMasterChangeThatDoesNotFitChangesNothing) {
  data.CreateUnit("knight", &Power("kingdom"), false);
  // In the first two cases the first argument names no power, and in the last the knight serves
  // another power. Both masters are checked after each case.
  for (const char* statements : {"changeMaster(rival, king)", "changeMaster(nobody, king)",
                                 "changeMaster(knight)", "changeMaster(empire, knight)"}) {
    Run(statements);
    EXPECT_EQ(Power("kingdom").master, "king") << statements;
    EXPECT_EQ(Power("empire").master, "rival") << statements;
  }
  // The third argument is read before the master changes.
  Spot("castle").members.insert("knight");
  EXPECT_EQ(Run("changeMaster(kingdom, knight, 5)"),
            "changemaster" + ScriptErrorText::ArgumentKind());
  EXPECT_EQ(Power("kingdom").master, "king");
}

TEST_F(PowerCommandsTest, ThePlayerTakesAnotherHero) {
  data.SetHero(&Unit("king"));
  data.SetPlayerPower(&Power("kingdom"));
  // Hero and player power move together: the new power is the one the new hero serves, and the old
  // power loses its player mark. Without an argument both are cleared.
  Run("changePlayer(rival)");
  EXPECT_EQ(data.hero, &Unit("rival"));
  EXPECT_EQ(data.playerPower, &Power("empire"));
  EXPECT_FALSE(Power("kingdom").player);
  Run("changePlayer()");
  EXPECT_EQ(data.hero, nullptr);
  EXPECT_EQ(data.playerPower, nullptr);
}

TEST_F(PowerCommandsTest, PersonnelListsTrainingLevelsAndHome) {
  // Hired names keep the order of the calls. The "@@" entry comes from addPowerMerce2 without
  // names, whereas addPowerStaff2 adds it beside the name it was given.
  Run("addPowerMerce(kingdom, soldier, mage) addPowerMerce2(kingdom, fighter) "
      "addPowerMerce2(kingdom) addPowerStaff2(empire, knight)");
  EXPECT_EQ(Power("kingdom").mercenaries,
            (std::vector<std::string>{"soldier", "mage", "fighter", "@@"}));
  EXPECT_EQ(Power("empire").staff, (std::set<std::string>{"@@", "knight"}));
  // Without names these empty the whole list, "@@" included.
  Run("erasePowerMerce(kingdom) erasePowerStaff(empire)");
  EXPECT_TRUE(Power("kingdom").mercenaries.empty());
  EXPECT_TRUE(Power("empire").staff.empty());

  Run("setTraining(kingdom, 80) addTraining(kingdom, 5) addTrainingUp(empire, 2) "
      "setBaseLevel(kingdom, 3) addBaseLevel(kingdom, -1)");
  EXPECT_EQ(Power("kingdom").trainingAverage, 85);
  EXPECT_EQ(Power("empire").trainingStep, 2);
  EXPECT_EQ(Power("kingdom").baseLevel, 2);

  Run("setv(@h, town) addv(@h, castle) setPowerHome(kingdom, @h)");
  // Homes keep the order of the list and are not sorted.
  EXPECT_EQ(Power("kingdom").homeSpots, (std::vector<std::string>{"town", "castle"}));
  Run("setPowerHome(kingdom)");
  // Leaving the list out stores this one mark instead of an empty list.
  EXPECT_EQ(Power("kingdom").homeSpots, (std::vector<std::string>{"@@@@@"}));
  // Only territories, each once in its first place: a list of a million
  // names keeps what it tells.
  Run("setv(@h, nowhere) addv(@h, town) addv(@h, nowhere) addv(@h, town) addv(@h, fort) "
      "setPowerHome(kingdom, @h)");
  // The fort is accepted although the empire holds it: a home has to exist but need not belong to
  // the power.
  EXPECT_EQ(Power("kingdom").homeSpots, (std::vector<std::string>{"town", "fort"}));
  // A list with no existing spot ends in the same mark as a missing list.
  Run("setv(@h, nowhere) setPowerHome(kingdom, @h)");
  EXPECT_EQ(Power("kingdom").homeSpots, (std::vector<std::string>{"@@@@@"}));
}

TEST_F(PowerCommandsTest, MoneyGoesToAPowerBeforeAUnitOfTheSameName) {
  // Defines a unit with a power's name, so that "empire" could mean either one.
  Load("unit empire {\n  class = soldier\n}");
  data.CreateUnit("empire", nullptr, false);
  Unit("empire").money = 7;
  Run("setv(@n, empire) addv(@n, king) addMoney(@n, 50)");
  // The power wins: 300 + 50 = 350, and the unit keeps its 7. The king is no power, so the same
  // call pays the unit.
  EXPECT_EQ(Power("empire").money, 350);
  EXPECT_EQ(Unit("empire").money, 7);
  EXPECT_EQ(Unit("king").money, 50);
  EXPECT_TRUE(windows.calls.empty());
  // During the player's own turn the menu shows the new figures.
  data.SetPlayerPower(&Power("kingdom"));
  // The menu is refreshed when the power whose turn it is belongs to the player, so both pointers
  // must name the kingdom.
  turn.current = &Power("kingdom");
  Run("setMoney(kingdom, 9)");
  EXPECT_EQ(Power("kingdom").money, 9);
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"menu"}));
}

TEST_F(PowerCommandsTest, MercenariesAreHiredForTheTurnsGiven) {
  data.CreateUnit("knight", nullptr, false);
  Unit("knight").money = 0;
  Run("setArbeit(empire, knight, 4)");
  EXPECT_EQ(Unit("knight").arbeit, 1);
  // A unit hired without money ends up with 1.
  EXPECT_EQ(Unit("knight").money, 1);
  EXPECT_EQ(Unit("knight").employer, "empire");
  // The contract is kept with the employer, under the unit's name, and ends on turn 5 + 4 = 9.
  EXPECT_EQ(data.FindVarValues("@beit_empire", "knight").front()->number, 9);
}

TEST_F(PowerCommandsTest, ArgumentCountErrorsNameTheCommand) {
  // Each of these needs more than one argument, so a single name is too few.
  for (const char* command : {"setLeague", "setTruce", "addDiplo", "setEnemyPower", "setArbeit",
                              "unionPower", "changePowerName", "addMoney", "addTraining"}) {
    // The statement's name as the parser keeps it, lower-cased.
    EXPECT_EQ(Run(std::string(command) + "(kingdom)"),
              ToLowerStatic(command) + ScriptErrorText::ArgumentCount())
        << command;
  }
  // One argument is enough for this command, as used above, so its count error needs an empty
  // call.
  EXPECT_EQ(Run("setPowerHome()"), "setpowerhome" + ScriptErrorText::ArgumentCount());
  EXPECT_EQ(Power("kingdom").money, 500);
}

}  // namespace
}  // namespace eventtest
