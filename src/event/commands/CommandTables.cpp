/*
 * Turns script command names into the numeric codes that command handlers such as RunFlowCommand
 * and RunPictureCommand switch on. Build fills the five public tables from literal lists and then
 * folds them into one private index, where a name leads to a row with one code per table. Codes
 * reads that index, so a single look-up answers for all tables at once, while FindCommand asks
 * just one table. A code means something only together with its table: 0 is "event" in one and
 * "minimap" in another. Nothing can be found through the index before Build has run.
 */
#include "event/commands/CommandTables.h"

#include <initializer_list>
#include <utility>

#include "core/Unset.h"
#include "event/expr/ExpresHelpers.h"

namespace {

using Entry = std::pair<const char*, std::int32_t>;

// Keys are lower-cased here, so look-ups must bring lower-cased names too. Because emplace leaves
// an existing key alone, spellings that differ only in case merge into one entry: "storeud" and
// "storeUD" both become "storeud" with code 1. Giving such a pair two different codes would
// silently drop the second.
void Fill(CommandTable& table, std::initializer_list<Entry> entries) {
  for (const auto& [name, code] : entries) table.emplace(ToLowerStatic(name), code);
}

}  // namespace

void CommandTables::Build() {
  BuildFlowCommandTable();
  BuildWorldCommandTable();
  BuildVariableCommandTable();
  BuildTroopCommandTable();
  BuildBattleOpeningCommandTable();
  // This has to stay last, since the index is a copy of what the tables hold at this moment. A
  // name added to a table afterwards would be found by FindCommand but not by Codes or Knows.
  BuildIndex();
}

// Starts from an empty index, so names from an earlier build cannot linger. The position of a
// table in the array below is its slot in every row: flow 0, world 1, variable 2, troop 3,
// battleOpening 4. Callers read the rows by that order, so a reordering here changes what they
// get.
void CommandTables::BuildIndex() {
  index_.clear();
  const CommandTable* tables[] = {&flow, &world, &variable, &troop, &battleOpening};
  // The bound 5 has to agree with the array above and with the length of Codes5; a sixth table
  // needs all three changed.
  for (std::size_t t = 0; t < 5; ++t) {
    for (const auto& [name, code] : *tables[t]) {
      auto [it, added] = index_.try_emplace(name);
      // A new row comes out of try_emplace filled with zeros, and 0 is a real code in four of the
      // tables. It is therefore overwritten with Unset before the one known code is stored: "wait"
      // ends as 9, Unset, Unset, Unset, Unset. A row that already exists is not refilled, or the
      // codes from earlier tables would be lost.
      if (added) it->second.fill(Unset);
      it->second[t] = code;
    }
  }
}

// The name is matched as given, without lower-casing, so "playSE" finds nothing where "playse"
// does. The index has no look-up by string_view, hence the temporary string. The returned pointer
// leads into the index itself: it stays valid until BuildIndex clears the index or the object goes
// away, so it should not be kept across a rebuild.
const CommandTables::Codes5* CommandTables::Codes(std::string_view name) const {
  auto it = index_.find(std::string(name));
  return it == index_.end() ? nullptr : &it->second;
}

// One table serves several handlers: FlowCommands takes 0 to 10 and 62 to 64, PictureCommands
// takes codes such as 18, 25 and 47 to 56, and each answers nullopt for codes that are not its
// own. The numbers must match the case labels there. Names sharing a code reach the same case,
// which may look at the name again: "showBlind" and "hideBlind" are both 26 and are told apart in
// PictureCommands. Codes 65 to 69 are not used here; the battle opening table has them.
void CommandTables::BuildFlowCommandTable() {
  Fill(flow, {{"event", 0},
              {"call", 0},
              {"routine", 1},
              {"return", 2},
              {"break", 3},
              {"continue", 4},
              {"win", 5},
              {"terminate", 6},
              {"save", 7},
              {"next", 8},
              {"wait", 9},
              {"battleEvent", 10},
              {"msg", 11},
              {"msg2", 11},
              {"talk", 11},
              {"talk2", 11},
              {"font", 12},
              {"fontc", 13},
              {"select", 14},
              {"choice", 15},
              {"erase", 16},
              {"dialog", 17},
              {"setbcg", 18},
              {"bg", 18},
              {"title", 19},
              {"title2", 19},
              {"fadeout", 20},
              {"fadein", 21},
              {"darkness", 22},
              {"shadow", 23},
              {"worldskin", 24},
              {"shake", 25},
              {"showBlind", 26},
              {"hideBlind", 26},
              {"zoom", 27},
              {"backScroll", 28},
              {"scrollSpeed", 29},
              {"scroll", 30},
              {"scroll2", 30},
              {"locate", 31},
              {"focus", 32},
              {"playSE", 33},
              {"playBGM", 34},
              {"play", 34},
              {"stopBGM", 35},
              {"stop", 35},
              {"volume", 36},
              {"loopBGM", 37},
              {"playWorld", 38},
              {"playBattle", 39},
              {"setWorldMusic", 40},
              {"resetWorldMusic", 41},
              {"showSpot", 42},
              {"hideSpot", 43},
              {"linkSpot", 44},
              {"linkEscape", 44},
              {"hideLink", 45},
              {"hideEscape", 45},
              {"spotmark", 46},
              {"showSpotMark", 46},
              {"hideSpotMark", 46},
              {"image", 47},
              {"face", 47},
              {"picture", 47},
              {"face2", 48},
              {"showImage", 49},
              {"showFace", 49},
              {"showPict", 49},
              {"hideImage", 50},
              {"showChara", 51},
              {"hideChara", 52},
              {"reverseChara", 53},
              {"showPicture", 54},
              {"hidePicture", 55},
              {"doskill", 56},
              {"reloadMenu", 57},
              {"showPolitics", 58},
              {"showCamp", 59},
              {"resetZone", 60},
              {"doGameEnding", 62},
              {"setGameClear", 63},
              {"exit", 64},
              {"ppl1", 70},
              {"showDungeon", 73},
              {"cutin", 74}});
}

// The numbers from 5 to 7, 15 to 27, 50 and 51 are repeated in the PowerCode enum of
// PowerCommands.cpp, so a renumbering has to be made in both places. Add and set forms often share
// a code, and the handler then decides by the command's name: "addMoney" and "setMoney" both
// arrive as 27, and only "setmoney" replaces the value. Levels differ, with "addLevel" at 31 and
// "setLevel" at 32.
void CommandTables::BuildWorldCommandTable() {
  Fill(world, {{"setLeague", 0},        {"resetLeague", 0},      {"setTruce", 1},
               {"resetTruce", 1},       {"addDiplo", 2},         {"setDiplo", 2},
               {"setEnemyPower", 3},    {"resetEnemyPower", 4},  {"setArbeit", 5},
               {"addPower", 6},         {"erasePower", 7},       {"addSpot", 8},
               {"removeSpot", 9},       {"addUnit", 10},         {"eraseUnit", 11},
               {"eraseUnitTroop", 12},  {"roamUnit", 13},        {"roamUnit2", 13},
               {"eraseUnit2", 14},      {"unionPower", 15},      {"changePowerName", 16},
               {"changePowerFlag", 17}, {"changePowerFix", 18},  {"changeMaster", 19},
               {"changePlayer", 20},    {"erasePowerMerce", 21}, {"erasePowerStaff", 22},
               {"addPowerMerce", 23},   {"addPowerMerce2", 23},  {"addPowerStaff", 24},
               {"addPowerStaff2", 24},  {"addTraining", 25},     {"setTraining", 25},
               {"addTrainingUp", 26},   {"setTrainingUp", 26},   {"addMoney", 27},
               {"setMoney", 27},        {"addLoyal", 28},        {"addMerits", 29},
               {"addTrust", 30},        {"levelup", 31},         {"addLevel", 31},
               {"setLevel", 32},        {"changeClass", 33},     {"changeRace", 34},
               {"addSkill", 35},        {"addSkill2", 35},       {"eraseSkill", 36},
               {"removeSkill", 37},     {"addStatus", 38},       {"setStatus", 38},
               {"setDone", 39},         {"changeSpotImage", 40}, {"addGain", 41},
               {"setGain", 41},         {"addCastle", 42},       {"setCastle", 42},
               {"addCapa", 43},         {"setCapa", 43},         {"changeMap", 44},
               {"changeCastle", 45},    {"changeDungeon", 46},   {"setDungeon", 47},
               {"setDungeonFloor", 48}, {"addFriend", 49},       {"eraseFriend", 49},
               {"addBaseLevel", 50},    {"setBaseLevel", 50},    {"setPowerHome", 51}});
}

// The codes run from 0 to 80 without a gap, so a new command takes 81. Short and long spellings
// are plain aliases in the table, as "setv" and "setVar" with 36. Others share a code although
// their names ask for different things, such as the class, base class and race queries at 57, so
// the code alone does not identify the command.
void CommandTables::BuildVariableCommandTable() {
  Fill(variable, {{"setud", 0},
                  {"storeud", 1},
                  {"storeUD", 1},
                  {"entryItem", 2},
                  {"exitItem", 3},
                  {"addItem", 4},
                  {"set", 5},
                  {"add", 6},
                  {"sub", 7},
                  {"mul", 8},
                  {"div", 9},
                  {"mod", 10},
                  {"per", 11},
                  {"pushv", 12},
                  {"pushVar", 12},
                  {"pushTurn", 13},
                  {"pushRand", 14},
                  {"pushRand2", 15},
                  {"pushMoney", 16},
                  {"pushCountPower", 17},
                  {"pushSpot", 18},
                  {"pushForce", 19},
                  {"pushGain", 20},
                  {"pushCastle", 21},
                  {"pushCapa", 22},
                  {"pushDiplo", 23},
                  {"pushSex", 24},
                  {"pushLevel", 25},
                  {"pushLoyal", 26},
                  {"pushMerits", 27},
                  {"pushRank", 28},
                  {"pushTrust", 29},
                  {"pushStatus", 30},
                  {"pushSpotPos", 31},
                  {"pushBattleHome", 32},
                  {"pushBattleRect", 33},
                  {"pushLimit", 34},
                  {"pushCon", 35},
                  {"setv", 36},
                  {"setVar", 36},
                  {"addv", 37},
                  {"addVar", 37},
                  {"subv", 38},
                  {"subVar", 38},
                  {"clear", 39},
                  {"clearVar", 39},
                  {"shuffle", 40},
                  {"shuffleVar", 40},
                  {"index", 41},
                  {"storeIndex", 41},
                  {"storeIndexVar", 41},
                  {"storeTalentPower", 42},
                  {"storePlayerUnit", 43},
                  {"storePlayerPower", 44},
                  {"storeNonPlayerPower", 45},
                  {"storeComPower", 45},
                  {"storePowerOfSpot", 46},
                  {"storePowerOfUnit", 47},
                  {"storeSpotOfPower", 48},
                  {"storeSpotOfUnit", 49},
                  {"storeLeaderOfPower", 50},
                  {"storeLeaderOfSpot", 51},
                  {"storeUnitOfPower", 52},
                  {"storeUnitOfSpot", 53},
                  {"storeRoamUnitOfSpot", 54},
                  {"storeMemberOfUnit", 55},
                  {"storeMasterOfPower", 56},
                  {"storeClassOfUnit", 57},
                  {"storeBaseClassOfUnit", 57},
                  {"storeRaceOfUnit", 57},
                  {"storeSkillOfUnit", 58},
                  {"storePowerOfForce", 59},
                  {"storeNowPower", 60},
                  {"storeAllPower", 61},
                  {"storeAllSpot", 62},
                  {"storeNeutralSpot", 63},
                  {"storeNextSpot", 64},
                  {"storeAllTalent", 65},
                  {"storeSpotOfBattle", 66},
                  {"storeBattleSpot", 66},
                  {"storePowerOfAttack", 67},
                  {"storeAttackPower", 67},
                  {"storePowerOfDefense", 68},
                  {"storeDefensePower", 68},
                  {"clearBattleRecord", 69},
                  {"storeAliveUnit", 70},
                  {"storeTodoUnit", 70},
                  {"storeSkillset", 71},
                  {"storeRectUnit", 72},
                  {"pushItem", 73},
                  {"eraseItem", 74},
                  {"equipItem", 75},
                  {"setPM", 76},
                  {"storePM", 77},
                  {"pushBaseLevel", 78},
                  {"pushTrain", 79},
                  {"pushTrainUp", 80}});
}

// Opposite commands can share a code here, as "openGoal" and "closeGoal" do with 16 or
// "activeTroop" and "sleepTroop" with 10. Whoever handles such a code needs the command's name as
// well to know which was written.
void CommandTables::BuildTroopCommandTable() {
  Fill(troop, {{"minimap", 0},      {"resetTime", 1},     {"setLimit", 2},      {"addLimit", 2},
               {"addTroop", 3},     {"removeTroop", 4},   {"eraseTroop", 4},    {"moveTroop", 5},
               {"moveTroopFix", 5}, {"smoveTroop", 6},    {"smoveTroopFix", 6}, {"shiftTroop", 7},
               {"shiftTroop2", 7},  {"formTroop", 8},     {"freeTroop", 9},     {"stopTroop", 9},
               {"haltTroop", 9},    {"activeTroop", 10},  {"sleepTroop", 10},   {"unctrlTroop", 11},
               {"ctrlTroop", 11},   {"retreatTroop", 12}, {"speedTroop", 13},   {"skillTroop", 14},
               {"aimTroop", 15},    {"openGoal", 16},     {"closeGoal", 16}});
}

// Numbering starts at 65 and fills a stretch the flow table leaves free, so no code here equals a
// flow code. Keep it so when adding to either table.
void CommandTables::BuildBattleOpeningCommandTable() {
  Fill(battleOpening, {{"pb1", 65}, {"pb2", 66}, {"pb3", 67}, {"pb4", 68}, {"pb44", 69}});
}

// The table's transparent comparison lets the string_view be searched without building a string.
// The code is returned by value, and nullopt marks a missing name because 0 is a valid code.
std::optional<std::int32_t> FindCommand(const CommandTable& table, std::string_view name) {
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}
