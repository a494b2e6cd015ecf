// The spot and unit commands over a small world: territories handed over
// and taken; units added to powers, spots and troops, erased, turned into
// roamers; the values of units and spots; and that a unit always keeps one
// place and that arguments are read before anything changes.

#include <gtest/gtest.h>

#include "WorldCommandFixture.h"
#include "event/ScriptErrors.h"
#include "script/GameData.h"
#include "world/ContextSettings.h"
#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"
#include "world/unit/UnitData.h"

namespace eventtest {
namespace {

// Runs script statements against a small world and compares the resulting records, and the calls
// kept by the fixture's fakes, with what is expected. Tests start from the world built in SetUp,
// send statements through Run and then mostly look records up by id. A stationed troop is written
// down twice: the spot's member set holds leader and soldiers alike, while the leader's own list
// names the soldiers. PlaceOf joins both with the roaming spot into one place per unit.
class UnitCommandsTest : public WorldCommandTest {
 protected:
  void SetUp() override {
    WorldCommandTest::SetUp();
    BuildWorld("spot harbour {\n}\n");
  }

  // A troop led by the unit with generic members, stationed with it.
  void GiveTroop(const std::string& leader, std::int32_t generics) {
    UnitData& head = Unit(leader);
    SpotData* spot = head.GetSpotData();
    for (std::int32_t i = 0; i < generics; ++i) {
      UnitData* soldier = data.CreateUnit("soldier", nullptr, false);
      // The id goes into the leader's list and the spot's set, the double entry of a stationed
      // troop; a leader without a spot gets the list alone.
      head.members.push_back(soldier->id);
      if (spot != nullptr) spot->members.insert(soldier->id);
    }
  }

  // Where the unit is: "roam:<spot>", "lead:<spot>", "member:<leader>",
  // "nowhere" or "gone"; a unit in two places is a failure.
  std::string PlaceOf(const std::string& id) {
    UnitData* unit = data.FindUnit(id);
    if (unit == nullptr) return "gone";
    std::vector<std::string> places;
    if (!unit->roamingSpot.empty()) places.push_back("roam:" + unit->roamingSpot);
    for (const auto& [name, other] : data.units) {
      const auto& list = other->members;
      if (std::find(list.begin(), list.end(), id) != list.end()) places.push_back("member:" + name);
    }
    // The spot's set also holds soldiers, so without this condition a soldier of king at castle
    // would count as both member:king and lead:castle.
    if (unit->troopLeader) {
      for (const auto& [name, spot] : data.spots) {
        if (spot->members.count(id)) places.push_back("lead:" + name);
      }
    }
    if (places.empty()) return "nowhere";
    EXPECT_EQ(places.size(), 1u) << id << " stands in two places";
    return places.front();
  }
};

TEST_F(UnitCommandsTest, SpotsChangeHandsAndTheNewOwnersFlagsAreDrawn) {
  Run("setv(@s, ruin) addv(@s, fort) addSpot(@s, kingdom)");
  EXPECT_EQ(Power("kingdom").territories,
            (std::set<std::string>{"castle", "fort", "ruin", "town"}));
  EXPECT_TRUE(Power("empire").territories.empty());
  EXPECT_EQ(map.calls, (std::vector<std::string>{"flag castle", "flag fort", "flag town"}));
  // A dead power takes nothing; a new spot is made from its definition,
  // and none from a name of nothing.
  Power("empire").alive = false;
  Run("addSpot(town, empire) addSpot(harbour) addSpot(nowhere)");
  // town still counts under kingdom, so the refused command did not take it from its owner first.
  EXPECT_EQ(Power("kingdom").territories.count("town"), 1u);
  EXPECT_NE(data.FindSpot("harbour"), nullptr);
  EXPECT_EQ(data.FindSpot("nowhere"), nullptr);
}

TEST_F(UnitCommandsTest, ASpotTakenFromItsPowerBurnsAndTheLastOneFellsThePower) {
  Run("removeSpot(town)");
  EXPECT_EQ(Power("kingdom").territories, (std::set<std::string>{"castle"}));
  EXPECT_EQ(map.calls, (std::vector<std::string>{"flag town", "battle town defender"}));
  Run("removeSpot(castle) removeSpot(ruin)");
  // castle was the last territory, so its loss destroys kingdom; removing ruin, which was not one
  // of them, adds no second entry.
  EXPECT_EQ(runner.destroyed, (std::vector<PowerData*>{&Power("kingdom")}));
}

TEST_F(UnitCommandsTest, GenericUnitsAreMadeAnewAndTalentsAreMoved) {
  // The bare definition name makes a new unit each time, numbered from soldier+0; the full id used
  // below moves the existing unit and resets its loyalty.
  Run("addUnit(soldier, town) addUnit(soldier, town)");
  EXPECT_EQ(Members("town"), "soldier+0 soldier+1");
  EXPECT_EQ(PlaceOf("soldier+0"), "lead:town");
  Unit("soldier+0").loyalty = 30;
  Run("addUnit(soldier+0, castle) addUnit(rival, town)");
  EXPECT_EQ(PlaceOf("soldier+0"), "lead:castle");
  EXPECT_EQ(Unit("soldier+0").loyalty, 100);
  EXPECT_EQ(PlaceOf("rival"), "lead:town");
  EXPECT_EQ(Members("fort"), "");
}

TEST_F(UnitCommandsTest, UnitsSentToAPowerGoToItsNearestTerritoryWithRoom) {
  // The fake road table answers town for castle, so knight arriving at town shows that the search
  // starts from castle.
  roads.nearest[&Spot("castle")] = &Spot("town");
  Run("addUnit(knight, kingdom)");
  EXPECT_EQ(PlaceOf("knight"), "lead:town");
  // A power without a shown territory takes nobody, and nobody is made.
  links.shown.erase("fort");
  Run("addUnit(soldier, empire)");
  EXPECT_EQ(data.FindUnit("soldier+0"), nullptr);
}

TEST_F(UnitCommandsTest, RoamersAndTroopMembersAreAddedByTarget) {
  Run("addUnit(wizard, ruin, roam)");
  EXPECT_EQ(PlaceOf("wizard"), "roam:ruin");
  // Naming a unit as target puts wizard in that unit's troop, ends its roaming, marks it as
  // retainer and enters it in the leader's spot.
  Run("addUnit(wizard, king)");
  EXPECT_EQ(PlaceOf("wizard"), "member:king");
  EXPECT_TRUE(Unit("wizard").retainer);
  EXPECT_EQ(Members("castle"), "king wizard");
  // A leader never joins its own troop.
  Run("addUnit(king, king)");
  EXPECT_EQ(PlaceOf("king"), "lead:castle");
}

TEST_F(UnitCommandsTest, AFullTroopLetsItsFirstGenericMemberRoamAtTheLeadersSpot) {
  // Together with the leader this makes Member units, a full troop. For knight to join, one
  // soldier must go, and the list stays at Member - 1.
  GiveTroop("king", Member - 1);
  // Copied, because the command removes this element from the vector.
  const std::string first = Unit("king").members.front();
  Run("addUnit(knight, king)");
  EXPECT_EQ(static_cast<std::int32_t>(Unit("king").members.size()), Member - 1);
  EXPECT_EQ(Unit("king").members.back(), "knight");
  EXPECT_EQ(PlaceOf(first), "roam:castle");
  // PlaceOf ignores the spot's set for a unit that is not a troop leader, so the removal from
  // castle is checked directly.
  EXPECT_EQ(Spot("castle").members.count(first), 0u);
}

TEST_F(UnitCommandsTest, ATroopOfNamedUnitsGrowsPastTheLimit) {
  for (std::int32_t i = 0; i < Member - 1; ++i) {
    // These are named units, which do not give way. With no generic soldier to release, knight is
    // simply added and the list reaches Member.
    Load("unit hero" + std::to_string(i) + " {\n  class = fighter\n  talent = on\n}");
    Run("addUnit(hero" + std::to_string(i) + ", king)");
  }
  Run("addUnit(knight, king)");
  EXPECT_EQ(static_cast<std::int32_t>(Unit("king").members.size()), Member);
}

TEST_F(UnitCommandsTest, AnErasedLeaderLeavesItsTroopToTheFirstMember) {
  // knight joins first and so inherits the troop. Taking the lead resets its loyalty from 40 to
  // 100 and ends its retainer mark.
  Run("addUnit(knight, king) addUnit(soldier, king)");
  Unit("knight").loyalty = 40;
  Run("eraseUnit(king)");
  EXPECT_EQ(PlaceOf("king"), "gone");
  EXPECT_EQ(PlaceOf("knight"), "lead:castle");
  EXPECT_EQ(Unit("knight").loyalty, 100);
  EXPECT_FALSE(Unit("knight").retainer);
  EXPECT_EQ(Unit("knight").members, (std::vector<std::string>{"soldier+0"}));
  EXPECT_EQ(Members("castle"), "knight soldier+0");
}

TEST_F(UnitCommandsTest, AnErasedRoamingLeaderFreesItsNamedMembersAndTakesTheOthers) {
  // A roaming leader gets no successor, unlike a stationed one: wizard roams on alone at ruin, and
  // soldier+0 is erased with knight.
  Run("addUnit(knight, ruin, roam) addUnit(wizard, knight) addUnit(soldier, knight)");
  Run("eraseUnit(knight)");
  EXPECT_EQ(PlaceOf("knight"), "gone");
  EXPECT_EQ(PlaceOf("wizard"), "roam:ruin");
  EXPECT_EQ(PlaceOf("soldier+0"), "gone");
}

TEST_F(UnitCommandsTest, ErasingThePlayersHeroLeavesThePlayerUnderTheNeutralPower) {
  data.SetHero(&Unit("king"));
  data.SetPlayerPower(&Power("kingdom"));
  // Taken before the command, because afterwards the id no longer leads to the unit.
  UnitData* king = &Unit("king");
  Run("eraseUnit(king)");
  EXPECT_EQ(data.hero, nullptr);
  EXPECT_EQ(data.playerPower, data.neutralPower.get());
  // Retired, not freed: the record can still be read until the scene ends.
  EXPECT_EQ(king->id, "king");
}

TEST_F(UnitCommandsTest, AWholeTroopIsErased) {
  Run("addUnit(knight, king) addUnit(soldier, king) eraseUnitTroop(king)");
  for (const char* id : {"king", "knight", "soldier+0"}) EXPECT_EQ(PlaceOf(id), "gone") << id;
  EXPECT_EQ(Members("castle"), "");
}

TEST_F(UnitCommandsTest, RoamingUnitsLeaveTheirSpotWithOrWithoutTheirTroop) {
  // roamUnit takes the leader alone, so knight takes over at castle; roamUnit2 moves the whole
  // troop, so soldier+0 stays with rival and fort is left empty.
  Run("addUnit(knight, king) roamUnit(king)");
  EXPECT_EQ(PlaceOf("king"), "roam:castle");
  EXPECT_EQ(PlaceOf("knight"), "lead:castle");
  Run("addUnit(soldier, rival) roamUnit2(rival, ruin)");
  EXPECT_EQ(PlaceOf("rival"), "roam:ruin");
  EXPECT_EQ(PlaceOf("soldier+0"), "member:rival");
  EXPECT_EQ(Members("fort"), "");
  // A roamer moves only when a spot is given.
  Run("roamUnit(rival) roamUnit(king, nowhere)");
  EXPECT_EQ(PlaceOf("rival"), "roam:ruin");
  EXPECT_EQ(PlaceOf("king"), "roam:castle");
  Run("roamUnit(king, town)");
  EXPECT_EQ(PlaceOf("king"), "roam:town");
}

TEST_F(UnitCommandsTest, UnitsOfADefinitionAreErasedFromAPowerButNotItsMaster) {
  Run("addUnit(soldier, town) addUnit(soldier, castle) addUnit(knight, town)");
  // No soldier+7 exists: its number is dropped, and the definition soldier matches both soldier+0
  // and soldier+1. king is listed too but survives as master; knight is not listed.
  Run("eraseUnit2(kingdom, soldier+7, king)");
  EXPECT_EQ(data.FindUnit("soldier+0"), nullptr);
  EXPECT_EQ(data.FindUnit("soldier+1"), nullptr);
  EXPECT_NE(data.FindUnit("king"), nullptr);
  EXPECT_NE(data.FindUnit("knight"), nullptr);
}

TEST_F(UnitCommandsTest, LoyaltyMeritsAndTrustStayInTheirRanges) {
  struct Case {
    const char* statements;
    std::int32_t UnitData::*field;
    std::int32_t value;
  };
  // Loyalty is held to 0..100: 50 - 300 gives 0, and 50 + 2147483647, too large for a signed
  // 32-bit sum, still gives 100. Merits stop at 0. Field names are matched by case, so ATTACK
  // leaves attack at 5.
  const Case cases[] = {
      {"addLoyal(king, -300)", &UnitData::loyalty, 0},
      {"addLoyal(king, 2147483647)", &UnitData::loyalty, 100},
      {"addMerits(king, -5)", &UnitData::merits, 0},
      {"addMerits(king, 7) addMerits(king, 8)", &UnitData::merits, 15},
      {"addTrust(king, -30)", &UnitData::trust, 70},
      {"setStatus(king, attack, 77)", &UnitData::attack, 77},
      {"setStatus(king, attack, 5) addStatus(king, attack, 3)", &UnitData::attack, 8},
      {"setStatus(king, attack, 5) setStatus(king, ATTACK, 9)", &UnitData::attack, 5},
  };
  for (const Case& c : cases) {
    // The table shares one king, so these fields are reset for each case; attack is not, which is
    // why its cases begin with setStatus.
    Unit("king").loyalty = 50;
    Unit("king").merits = 0;
    Unit("king").trust = 100;
    Run(c.statements);
    EXPECT_EQ(Unit("king").*(c.field), c.value) << c.statements;
  }
}

TEST_F(UnitCommandsTest, LevelsClassesAndTheActedMark) {
  const std::int32_t level = Unit("king").level;
  Run("levelup(king, 0) levelup(king, -3)");
  EXPECT_EQ(Unit("king").level, level);
  Run("setLevel(king, 12)");
  EXPECT_EQ(Unit("king").level, 12);
  Run("changeClass(king, mage) changeRace(king, elf)");
  EXPECT_EQ(Unit("king").unitClass, "mage");
  EXPECT_EQ(Unit("king").race, "elf");
  // The acted mark is a turn number: on stores the current turn, 4, and off stores the one before,
  // 3.
  turnCounter.turn = 4;
  Run("setDone(king, on)");
  EXPECT_EQ(Unit("king").actedTurn, 4);
  Run("setDone(king, off)");
  EXPECT_EQ(Unit("king").actedTurn, 3);
}

TEST_F(UnitCommandsTest, SkillsAreGivenAndTakenAndTheirLaterArgumentsReadFirst) {
  UnitData& king = Unit("king");
  king.skills.clear();
  Run("setv(@s, fire) addv(@s, ice) addSkill(king, @s, wind) addSkill2(king, earth)");
  EXPECT_EQ(king.backItems, (std::vector<std::string>{"fire", "ice", "wind"}));
  EXPECT_EQ(king.frontItems, (std::vector<std::string>{"earth"}));
  EXPECT_EQ(king.skills.size(), 4u);
  // The 5 is not a skill name. Later arguments are read before anything is added, so thunder is
  // not left behind and backItems keeps its 3 entries.
  EXPECT_EQ(Run("addSkill(king, thunder, 5)"), "addskill" + ScriptErrorText::ArgumentKind());
  EXPECT_EQ(king.backItems.size(), 3u);
  king.itemSkills = {"ice"};
  Run("eraseSkill(king, ice, earth)");
  EXPECT_EQ(king.backItems, (std::vector<std::string>{"fire", "wind"}));
  EXPECT_TRUE(king.frontItems.empty());
  EXPECT_TRUE(king.itemSkills.empty());
  // With no skill named, skills is emptied, but fire and wind stay in backItems.
  Run("eraseSkill(king)");
  EXPECT_TRUE(king.skills.empty());
  EXPECT_EQ(king.backItems.size(), 2u);
}

TEST_F(UnitCommandsTest, InABattleSkillsAlsoReachTheBattleUnit) {
  battle.units.push_back({"king", 1, false});
  battle.units.push_back({"soldier+3", 1, true});
  Run("removeSkill(king, fire)");
  EXPECT_TRUE(battle.calls.empty());
  runner.playMode = 2;
  // With play mode 2 king's commands are passed on to the battle. The bare name soldier brings no
  // call for soldier+3.
  Run("addSkill(king, fire) removeSkill(king, fire) removeSkill(soldier, fire)");
  EXPECT_EQ(battle.calls, (std::vector<std::string>{"add king fire back", "remove king fire"}));
}

TEST_F(UnitCommandsTest, FriendsAreAddedAndErased) {
  Run("addFriend(king, knight, wizard) eraseFriend(king, knight)");
  EXPECT_EQ(Unit("king").friends, (std::set<std::string>{"wizard"}));
  Run("eraseFriend(king)");
  EXPECT_TRUE(Unit("king").friends.empty());
}

TEST_F(UnitCommandsTest, SpotValues) {
  Run("setGain(town, 10) addGain(town, 5) setCastle(castle, 4) addCastle(castle, 1)");
  EXPECT_EQ(Spot("town").gain, 15);
  EXPECT_EQ(Spot("castle").castle, 5);
  Run("setCapa(town, 20) addCapa(town, 10) setCapa(fort, -5)");
  // 20 + 10 would be 30, but addCapa stops at 24, whereas setCapa stores even -5 unchanged.
  EXPECT_EQ(Spot("town").capacity, 24);
  EXPECT_EQ(Spot("fort").capacity, -5);
  Run("changeMap(town, field2) changeCastle(town, 1) changeDungeon(town, cave)");
  EXPECT_EQ(Spot("town").map, "field2");
  EXPECT_EQ(Spot("town").castleBattle, 1);
  EXPECT_EQ(Spot("town").dungeon, "cave");
  EXPECT_EQ(Run("changeCastle(town, one)"), "changecastle" + ScriptErrorText::ArgumentKind());
  Run("changeSpotImage(town, tower)");
  EXPECT_EQ(Spot("town").image, "tower");
  EXPECT_EQ(map.calls, (std::vector<std::string>{"image town tower"}));
}

TEST_F(UnitCommandsTest, DungeonsAreSwitchedByTerritoryIdAndFloorsSetByDungeonName) {
  // The variable records disabling, so off writes 1 and on writes 0; nowhere is not a spot and
  // gets no variable.
  Run("setv(@s, town) addv(@s, nowhere) setDungeon(@s, off) setDungeon(castle, on)");
  EXPECT_EQ(data.GetVar("@dun_disable_town").number, 1);
  EXPECT_EQ(data.GetVar("@dun_disable_castle").number, 0);
  EXPECT_FALSE(data.HasVar("@dun_disable_nowhere"));
  // The key is the spot's id, not its display name; the check needs the two to differ for town.
  EXPECT_FALSE(data.HasVar("@dun_disable_" + Spot("town").GetName()));
  Run("setDungeonFloor(cave, 3)");
  EXPECT_EQ(data.GetVar("@dun_cave").number, 3);
}

TEST_F(UnitCommandsTest, ArgumentCountErrors) {
  // The names are in lower case because the error text starts with the command in that form, even
  // when the script writes addSkill.
  for (const char* command :
       {"addunit", "addloyal", "setstatus", "changespotimage", "setdungeonfloor", "setcapa"}) {
    EXPECT_EQ(Run(std::string(command) + "(king)"), command + ScriptErrorText::ArgumentCount())
        << command;
  }
  EXPECT_EQ(Run("eraseunit()"), "eraseunit" + ScriptErrorText::ArgumentCount());
}

}  // namespace
}  // namespace eventtest
