// Rows of the world table: diplomacy and powers, territories, units and
// their values.

#include <memory>
#include <set>

#include "app/GameManager.h"
#include "charge/ChargeRows.h"
#include "script/GameData.h"

namespace charge {

namespace {

const char* const kUnits = "10,000 units";
const char* const kSpots = "1,000 spots";
// What numbers the ids of the soldiers made.
const char* const kSoldierCounter = "@cln_soldier";

void Powers(std::vector<Row>& rows) {
  const char* const plain[][2] = {
      {"setLeague", "setLeague(altea, selen, 5)"},
      {"resetLeague", "resetLeague(altea, selen)"},
      {"setTruce", "setTruce(altea, gald, 5)"},
      {"addDiplo", "addDiplo(altea, gald, 1)"},
      {"setEnemyPower", "setEnemyPower(gald, altea, 5)"},
      {"resetEnemyPower", "resetEnemyPower(gald)"},
      {"setArbeit", "setArbeit(altea, rou, 5)"},
      {"addPower", "addPower(altea)"},
      {"changePowerName", "changePowerName(altea, altea)"},
      {"changePowerFlag", "changePowerFlag(altea, altea)"},
      {"changePowerFix", "changePowerFix(gald, warlike)"},
      {"changeMaster", "changeMaster(lisette)"},
      {"erasePowerMerce", "erasePowerMerce(lonep)"},
      {"erasePowerStaff", "erasePowerStaff(lonep)"},
      {"addPowerMerce", "addPowerMerce(lonep, soldier)"},
      {"addPowerStaff", "addPowerStaff(lonep, human)"},
      {"addTraining", "addTraining(altea, 0)"},
      {"addTrainingUp", "addTrainingUp(altea, 0)"},
      {"addMoney", "addMoney(altea, 1)"},
      {"addBaseLevel", "addBaseLevel(altea, 0)"},
      {"setPowerHome", "setPowerHome(altea, altea_castle)"},
  };
  for (const auto& [name, statement] : plain) {
    Row row = Command(name, kOrdinary, statement, 20);
    // A power's mercenaries are bounded: each run starts with none.
    if (std::string(name) == "addPowerMerce") row.before = "erasePowerMerce(lonep)";
    rows.push_back(row);
  }
  // Every pair of a list's powers.
  Row league = Command("setLeague", "1,000 names", "setLeague(@names, 5)");
  league.lists = Lists({{"names", "p", 1000}});
  rows.push_back(league);
  Row diplo = Command("addDiplo", "1,000 names", "addDiplo(@names, 1)");
  diplo.lists = Lists({{"names", "p", 1000}});
  rows.push_back(diplo);
  Row truce = Command("setTruce", "1,000 names", "setTruce(@names, 5)");
  truce.lists = Lists({{"names", "p", 1000}});
  rows.push_back(truce);
  Row powers = Command("setLeague", "10 powers", "setLeague(@powers, 5)");
  powers.lists = [](EventRunner& runner) {
    runner.locals.Replace("powers", {"altea", "gald", "selen", "tribes", "mist", "gridp", "midp",
                                     "starp1", "starp2", "lonep"});
  };
  rows.push_back(powers);
  Row money = Command("addMoney", "1,048,576 names", "addMoney(@big, 1)");
  money.lists = Lists({{"big", "n", kExtremeList}});
  rows.push_back(money);
  Row merce = Command("addPowerMerce", "1,000 names", "addPowerMerce(lonep, @names)");
  merce.lists = Lists({{"names", "m", 1000}});
  merce.before = "erasePowerMerce(lonep)";
  rows.push_back(merce);
}

void Spots(std::vector<Row>& rows) {
  rows.push_back(Command("addSpot", kOrdinary, "addSpot(altea_castle, altea)", 20));
  Row spots = Command("addSpot", kSpots, "addSpot(@spots, gridp)");
  spots.lists = GridSpotList();
  rows.push_back(spots);
  Row remove = Command("removeSpot", kOrdinary, "removeSpot(m0)");
  remove.before = "addSpot(m0, midp)";
  rows.push_back(remove);
  Row back = Command("addSpot", "a spot given back", "addSpot(m0, midp)");
  back.before = "removeSpot(m0)";
  rows.push_back(back);
  // Values of the grid's territories.
  const char* const values[][2] = {
      {"changeSpotImage", "changeSpotImage(@spots, spot_village)"},
      {"addGain", "addGain(@spots, 0)"},
      {"addCastle", "addCastle(@spots, 0)"},
      {"addCapa", "addCapa(@spots, 0)"},
      {"changeMap", "changeMap(@spots, plain)"},
      {"changeCastle", "changeCastle(@spots, 0)"},
      {"changeDungeon", "changeDungeon(@spots, ancient_ruins)"},
      {"setDungeon", "setDungeon(@spots, on)"},
  };
  for (const auto& [name, statement] : values) {
    rows.push_back(Command(
        name, kOrdinary,
        std::string(statement).replace(std::string(statement).find("@spots"), 6, "altea_castle"),
        20));
    Row row = Command(name, kSpots, statement);
    row.lists = GridSpotList();
    rows.push_back(row);
  }
  rows.push_back(Command("setDungeonFloor", kOrdinary, "setDungeonFloor(ancient_ruins, 1)", 20));
}

// Units made at the territory "lone" before each run, for the statements
// that take them away.
Row OnLone(std::string name, const std::string& statement) {
  Row row =
      Holding(Command(std::move(name), "a troop of 3", statement), "ptest(lone, soldier) == 0");
  row.before =
      "addUnit(soldier, lone)\naddUnit(soldier, lone)\naddUnit(soldier, lone)\n"
      "storeUnitOfSpot(lone, @x)";
  return row;
}

// The units each run of the row makes (of the definition "soldier") are
// erased after it: their ids, noted against the world's before the run, in
// the local "made". The counter that numbers the made units' ids is set
// back before each run, so that each makes units of the same ids, filed at
// the same places of the world's tables.
Row Unmade(Row row) {
  struct Noted {
    std::set<std::string> ids;
    std::int32_t counter = 0;
    bool first = true;
  };
  auto noted = std::make_shared<Noted>();
  row.setUp = [noted] {
    GameData& data = TheGameManager().gameData;
    if (noted->first) noted->counter = data.GetVar(kSoldierCounter).number;
    noted->first = false;
    data.SetVar(kSoldierCounter, noted->counter, true);
    noted->ids.clear();
    for (const auto& [id, unit] : data.units) noted->ids.insert(id);
  };
  row.tearDown = [noted](EventRunner& runner) {
    std::vector<std::string> made;
    for (const auto& [id, unit] : runner.data->units) {
      if (!noted->ids.contains(id)) made.push_back(id);
    }
    runner.locals.Replace("made", std::move(made));
  };
  row.after = "eraseUnit(@made)";
  return row;
}

void Units(std::vector<Row>& rows) {
  rows.push_back(Unmade(Holding(Command("addUnit", kOrdinary, "addUnit(soldier, altea)", 20),
                                "countForce(altea) > 0")));
  rows.push_back(Unmade(
      Holding(Command("addUnit", "a spot", "addUnit(soldier, m5)", 20), "ptest(m5, soldier) > 0")));
  // Made for the power of 10,000 units: where it goes is sought among them.
  Row grid = Unmade(Command("addUnit", "a power of 10,000 units", "addUnit(soldier, gridp)", 10));
  grid.check = [](GameData& data, EventRunner&) -> std::string {
    return data.units.size() > kGridSpots * kSoldiersPerGridSpot ? "" : "no unit was made";
  };
  rows.push_back(grid);
  rows.push_back(OnLone("eraseUnit", "eraseUnit(@x)"));
  rows.push_back(OnLone("eraseUnitTroop", "eraseUnitTroop(@x)"));
  // The roamers made go after each run.
  Row roam = OnLone("roamUnit", "roamUnit(@x)");
  roam.after = "eraseUnit(@x)";
  rows.push_back(roam);
  rows.push_back(OnLone("eraseUnit2", "eraseUnit2(lone, soldier)"));
  // Values of one unit, and of the grid's 10,000.
  const char* const values[][2] = {
      {"addLoyal", "addLoyal(@units, 0)"},         {"addMerits", "addMerits(@units, 0)"},
      {"addTrust", "addTrust(@units, 0)"},         {"levelup", "levelup(@units, 1)"},
      {"setLevel", "setLevel(@units, 3)"},         {"changeClass", "changeClass(@units, soldier)"},
      {"changeRace", "changeRace(@units, human)"}, {"addSkill", "addSkill(@units, slash)"},
      {"eraseSkill", "eraseSkill(@units, heal)"},  {"removeSkill", "removeSkill(@units, heal)"},
      {"addStatus", "addStatus(@units, hp, 0)"},   {"setDone", "setDone(@units, off)"},
      {"addFriend", "addFriend(@units, alnos)"},   {"addMoney", "addMoney(@units, 0)"},
  };
  for (const auto& [name, statement] : values) {
    std::string one = statement;
    one.replace(one.find("@units"), 6, "lisette");
    Row ordinary = Command(name, kOrdinary, one, 20);
    Row row = Command(name, kUnits, statement);
    if (std::string(name) == "levelup") {
      // Each run levels up from the same level, far from the limit.
      ordinary.before = "setLevel(lisette, 3)";
      row.before = "setLevel(@units, 3)";
    }
    rows.push_back(ordinary);
    row.lists = GridUnitList();
    rows.push_back(row);
  }
  Row names = Command("addLoyal", "1,048,576 names", "addLoyal(@big, 1)");
  names.lists = Lists({{"big", "n", kExtremeList}});
  rows.push_back(names);
}

// Texts and lists written into the records: a name of a megabyte copied
// into a unit, a power or a territory (taken away again before each run
// where it would otherwise be there already), a list of a million names
// looked up or refused at the records' bound.
void RecordTexts(std::vector<Row>& rows) {
  const char* const megabyte = "a name of 1 MB";
  const char* const written[][3] = {
      {"addFriend", "addFriend(lisette, @long)", "eraseFriend(lisette, @long)"},
      {"addSkill", "addSkill(lisette, @long)", "eraseSkill(lisette, @long)"},
      {"equipItem", "equipItem(lisette, @long)", "eraseSkill(lisette, @long)"},
      {"changeClass", "changeClass(lisette, @long)", ""},
      {"changePowerName", "changePowerName(lonep, @long)", ""},
      {"changePowerFlag", "changePowerFlag(lonep, @long)", ""},
      {"changeSpotImage", "changeSpotImage(m5, @long)", ""},
      {"addPowerMerce", "addPowerMerce(lonep, @long)", "erasePowerMerce(lonep)"},
      {"addPowerStaff", "addPowerStaff(lonep, @long)", "erasePowerStaff(lonep)"},
  };
  for (const auto& [name, statement, before] : written) {
    Row row = Command(name, megabyte, statement);
    row.before = before;
    row.lists = Lists({{"long", Word(kMegabyte), 1, true}});
    rows.push_back(row);
  }
  // Each name looked up among the territories.
  Row home = Command("setPowerHome", "1,048,576 names", "setPowerHome(lonep, @big)");
  home.lists = Lists({{"big", "n", kExtremeList}});
  rows.push_back(home);
  // Put in order once, each new name compiled once.
  Row skills = Command("addSkill", "10,000 names", "addSkill(lisette, @names)");
  skills.lists = Lists({{"names", "s", kLargeList}});
  skills.before = "eraseSkill(lisette, @names)";
  // Ten thousand new names fill the memo of definition lookups past its
  // bound within a run: each run starts with it empty (see exitItem's row).
  skills.setUp = [] {
    GameData& data = TheGameManager().gameData;
    data.SetScenarioName(data.ScenarioName());
  };
  rows.push_back(skills);
  // Each name sought among the unit's friends, then refused at the bound.
  Row friends = Command("addFriend", "1,048,576 names", "addFriend(lisette, @big)");
  friends.lists = Lists({{"big", "f", kExtremeList}});
  friends.stops = true;
  rows.push_back(friends);
  Row everyone = Command("addFriend", "10,000 units, 1,000 names", "addFriend(@units, @names)");
  everyone.lists = [](EventRunner& runner) {
    GridUnitList()(runner);
    Lists({{"names", "g", 1000}})(runner);
  };
  everyone.stops = true;
  // The units before the bound keep what they were given: each run starts
  // from units without these friends.
  everyone.before = "eraseFriend(@units, @names)";
  everyone.repetitions = 3;
  rows.push_back(everyone);
}

}  // namespace

std::vector<Row> WorldRows() {
  std::vector<Row> rows;
  Powers(rows);
  Spots(rows);
  Units(rows);
  RecordTexts(rows);
  return rows;
}

}  // namespace charge
