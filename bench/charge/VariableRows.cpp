// Rows of the variable table: arithmetic on script variables, lists between
// script variables and event locals, the local list operations, the item
// stock, and the queries that store what they find.

#include "app/GameManager.h"
#include "charge/ChargeRows.h"
#include "script/GameData.h"
#include "world/power/PowerData.h"
#include "world/unit/UnitData.h"

namespace charge {

// Gives the ids of a power's units in the order the power holds them, at most as many as asked
// for. An unknown power gives an empty list, not an error, and SIZE_MAX in effect sets no limit.
std::vector<std::string> UnitsOf(EventRunner& runner, const std::string& power, std::size_t most) {
  std::vector<std::string> ids;
  if (PowerData* record = runner.data->FindPower(power)) {
    for (const UnitData* unit : record->GetUnits()) {
      // Tested before the push, so a most of 0 gives no ids and the list never grows past the
      // limit.
      if (ids.size() == most) break;
      ids.push_back(unit->id);
    }
  }
  return ids;
}

// The names of the grid's territories from number 0 to kGridSpots - 1, made by GridSpot without a
// look at the world's records.
std::vector<std::string> GridSpots() {
  std::vector<std::string> ids;
  for (int i = 0; i < kGridSpots; ++i) ids.push_back(GridSpot(i));
  return ids;
}

namespace {

// These labels are plain texts that nothing ties to kLargeList and kExtremeList: if one of those
// sizes changes, its label must be changed by hand.
const char* const kLarge = "10,000 names";
const char* const kExtreme = "1,048,576 names";
const char* const kLongName = "a name of 1 MB";

// Rows of the commands that change one script variable. Most repeat their statement 200 times in a
// run, and the check looks at what the last repeat left.
void Arithmetic(std::vector<Row>& rows) {
  rows.push_back(Holding(Command("set", kOrdinary, "set(x, 5)", 200), "x == 5"));
  // A variable's name is looked up by its length.
  const std::string name = Word(kMegabyte, 'v');
  // The check names the variable too, so its text is also over a megabyte long.
  rows.push_back(Holding(Command("set", kLongName, "set(" + name + ", 5)"), name + " == 5"));
  // The check is > 0 and not an exact number, so it holds whether the variable starts from the 5
  // of the row above, giving 6, or from 0, giving 1.
  rows.push_back(Holding(Command("add", kLongName, "add(" + name + ", 1)"), name + " > 0"));
  // The arithmetic on a variable set before each run.
  const char* const sums[][4] = {
      {"add", "add(x, 1)", "set(x, 0)", "x >= 200"}, {"sub", "sub(x, 1)", "set(x, 0)", "x < 0"},
      {"mul", "mul(x, 1)", "set(x, 3)", "x == 3"},   {"div", "div(x, 1)", "set(x, 3)", "x == 3"},
      {"mod", "mod(x, 2)", "set(x, 3)", "x == 1"},   {"per", "per(x, 100)", "set(x, 3)", "x == 3"},
  };
  // The operands are chosen so that the result is known after 200 repeats. Adding 1 to 0 reaches
  // 200 and subtracting ends at -200. Multiplying or dividing 3 by 1, or taking 100 percent of it,
  // leaves 3. With mod, 3 becomes 1 in the first repeat and 1 mod 2 stays 1.
  for (const auto& [command, statement, before, holds] : sums) {
    Row row = Holding(Command(command, kOrdinary, statement, 200), holds);
    // This runs once ahead of all the repeats. If it ran before each of them, x would never get
    // past 1 and the check of add would fail.
    row.before = before;
    rows.push_back(row);
  }
  rows.push_back(Holding(Command("pushTurn", kOrdinary, "pushTurn(x)", 200), "x > 0"));
  // Each repeat overwrites x, so only the last of the 200 random numbers is checked, and only
  // against its upper end.
  rows.push_back(Holding(Command("pushRand", kOrdinary, "pushRand(x)", 200), "x < 100"));
  rows.push_back(Holding(Command("pushRand2", kOrdinary, "pushRand2(x)", 200), "x >= 0"));
}

// Rows of the list commands, at four sizes. The largest size is there to meet the bounds: rows
// that copy the list are expected to stop, and rows that need a finished copy are left out. Rows
// that only read or reorder the list run at each size.
void LocalLists(std::vector<Row>& rows) {
  // Half a million names: a list and a copy of it within the bound on what
  // locals hold.
  const ListScale sizes[] = {{"10 names", 10, 100},
                             {kLarge, kLargeList, 5},
                             {"524,288 names", kExtremeList / 2, 1},
                             {kExtreme, kExtremeList, 1}};
  for (const ListScale& size : sizes) {
    // The size as text, to be pasted into the checks below.
    const std::string count = std::to_string(size.count);
    // A million names and a copy are past the bounds on what locals and
    // script variables hold: the copies stop there.
    const bool pastBounds = size.count == kExtremeList;
    auto big = Lists({{"big", "n", size.count}});
    Row pushv =
        Holding(Command("pushv", size.scale, "pushv(@big, x)", size.repeat), "x == " + count);
    pushv.lists = big;
    rows.push_back(pushv);
    // Counting one name among the list's.
    Row pushvCount = Holding(Command("pushVar", std::string(size.scale) + ", one name",
                                     "pushVar(@big, y, x)", size.repeat),
                             "x == 0");
    // The names all begin with n, so y is never found: the whole list is gone through and the
    // count is 0.
    pushvCount.lists = big;
    rows.push_back(pushvCount);

    // A script variable (setud, storeud) or a saved list (setPM, storePM)
    // filled from the list, and read back into a local. What setud left
    // goes before setPM: the two together are past the bound.
    const char* const kept[][4] = {{"setud", "storeud", "sv", ""},
                                   {"setPM", "storePM", "pm", "setud(sv, @nothing)"}};
    // The statement that fills the variable serves twice: it is what the write row measures, and
    // it prepares the read row, which has to find the variable filled.
    for (const auto& [set, store, variable, first] : kept) {
      const std::string fill = std::string(set) + "(" + variable + ", @big)";
      Row write = Command(set, size.scale, fill, size.repeat);
      write.lists = big;
      write.before = first;
      // Only the 1,048,576 names are expected to be cut off; at the smaller sizes the run has to
      // finish.
      write.stops = pastBounds;
      rows.push_back(write);
      Row read = Holding(
          Command(store, size.scale, std::string(store) + "(" + variable + ", @c)", size.repeat),
          "countVar(c) == " + count);
      read.lists = big;
      // The statements are separated by a line break, added only if there is a first one. For
      // storePM this gives the setud that empties sv and then the setPM that fills pm.
      read.before = std::string(first) + (*first ? "\n" : "") + fill;
      // Past the bounds the filling itself would be stopped, and there would be nothing complete
      // to read back.
      if (!pastBounds) rows.push_back(read);
    }

    // The command setv replaces what the local holds, so 100 repeats with 10 names still leave 10.
    Row setv = Holding(Command("setv", size.scale, "setv(@c, @big)", size.repeat),
                       "countVar(c) == " + count);
    setv.lists = big;
    setv.stops = pastBounds;
    // A copy that was stopped has no known length, so there is nothing to check.
    if (pastBounds) setv.holds.clear();
    rows.push_back(setv);
    // The command addv appends, so the length grows with the repeats: 10 names 100 times make
    // 1,000, and 10,000 names 5 times make 50,000.
    Row addv = Holding(Command("addv", size.scale, "addv(@c, @big)", size.repeat),
                       "countVar(c) == " + std::to_string(size.count * size.repeat));
    addv.lists = big;
    // Names left in c from before would be counted too and break the exact length checked above.
    addv.before = "clear(@c)";
    addv.stops = pastBounds;
    if (pastBounds) addv.holds.clear();
    rows.push_back(addv);
    // Every text of the list taken from one as long.
    Row subv = Holding(Command("subv", size.scale, "subv(@c, @big)", 1), "countVar(c) == 0");
    subv.lists = big;
    // Each text against each: half a million takes the run's work.
    subv.stops = size.count > kLargeList;
    if (subv.stops) subv.holds.clear();
    // The local starts as a full copy of the list. The row has a single repeat because a second
    // one would find c already empty.
    subv.before = "setv(@c, @big)";
    // The copy made beforehand would be stopped at the largest size, so the row is left out there.
    if (!pastBounds) rows.push_back(subv);
    // One repeat here as well: after the first clear there is nothing left to empty.
    Row clear = Holding(Command("clear", size.scale, "clear(@c)", 1), "countVar(c) == 0");
    clear.lists = big;
    clear.before = "setv(@c, @big)";
    if (!pastBounds) rows.push_back(clear);
    // Shuffling changes the order and not the number of names, so the length is all that can be
    // checked.
    Row shuffle = Holding(Command("shuffle", size.scale, "shuffle(@big)", size.repeat),
                          "countVar(big) == " + count);
    shuffle.lists = big;
    rows.push_back(shuffle);
    // Positions count from 0: in a list of 10 names, position 9 gives n9. The check needs the
    // names in the order they were built, so this row must not see the list as the shuffle row
    // left it.
    Row index = Holding(Command("index", size.scale,
                                "index(@big, " + std::to_string(size.count - 1) + ", @x)", 100),
                        "eqVar(x, n" + std::to_string(size.count - 1) + ")");
    index.lists = big;
    rows.push_back(index);
  }
  // Every text of a list of 10,000 counted against every other.
  Row pushvEach = Holding(Command("pushv", "10,000 names against 10,000", "pushv(@big, @big, x)"),
                          "x == 10000");
  // Each of the 10,000 names is found once in the same list, which makes the count 10,000.
  pushvEach.lists = Lists({{"big", "n", kLargeList}});
  rows.push_back(pushvEach);
  // The list's own texts taken from a copy of it: each against each.
  Row subvEach = Holding(Command("subv", "10,000 from 10,000 others", "subv(@c, @other)"),
                         "countVar(c) == 10000");
  // One list holds n0, n1 and so on, the other o0, o1 and so on. No text matches, so each search
  // goes to its end and all 10,000 names stay.
  subvEach.lists = Lists({{"c", "n", kLargeList}, {"other", "o", kLargeList}});
  rows.push_back(subvEach);
  // A list copied past the bound on what locals hold.
  Row copies = Command("addv", "copies past the lists' bound", "addv(@big, @big)", 8);
  // The list is added to itself, so it doubles with each repeat. Eight doublings of 1,048,576
  // names would make 268,435,456, far past the bound.
  copies.lists = Lists({{"big", "n", kExtremeList}});
  copies.stops = true;
  rows.push_back(copies);
}

// Rows of the commands on item types and on the stock. The stock outlasts a statement, so the rows
// that depend on it first bring it to a known state.
void Items(std::vector<Row>& rows) {
  const ListScale sizes[] = {
      {"3 items", 3, 100}, {kLarge, kLargeList, 1}, {kExtreme, kExtremeList, 1}};
  // The stock emptied through its script variable.
  const char* const noStock = "setud(@stockitem, @nothing)";
  for (const ListScale& size : sizes) {
    // This list repeats the one item herb, while the next holds numbered names that are no item at
    // all.
    auto herbs = Lists({{"items", "herb", size.count, true}});
    auto none = Lists({{"none", "n", size.count}});
    Row entry = Command("entryItem", size.scale, "entryItem(@items)", size.repeat);
    entry.lists = herbs;
    // The type is taken out first, so that entryItem has something to enter in each run and not
    // only in the first.
    entry.before = "exitItem(herb)";
    entry.stops = size.count == kExtremeList;
    rows.push_back(entry);
    Row exit = Command("exitItem", size.scale, "exitItem(@items)", size.repeat);
    exit.lists = herbs;
    rows.push_back(exit);
    // With no stock and no type: each name still looked at.
    Row exitNone = Command("exitItem", std::string(size.scale) + ", none entered",
                           "exitItem(@none)", size.repeat);
    exitNone.lists = none;
    // A million names that are no definition fill the memo of definition
    // lookups past its bound within a run, which empties it and fills it
    // again: each run starts with it empty, or where in that cycle a run
    // began would change what it is charged.
    if (size.count == kExtremeList) {
      // This is C++ code run ahead of each run, where before holds script text. The game manager
      // is asked for when the code runs, not when the table is built.
      exitNone.setUp = [] {
        GameData& data = TheGameManager().gameData;
        // The scenario keeps its name: the call is made for its side effect, which is to empty the
        // memo of lookups.
        data.SetScenarioName(data.ScenarioName());
      };
    }
    rows.push_back(exitNone);
    Row add = Command("addItem", size.scale, "addItem(@items)", size.repeat);
    add.lists = herbs;
    // Without this the stock would grow from run to run, and a later run would start with more
    // items than the first.
    add.before = noStock;
    add.stops = size.count == kExtremeList;
    rows.push_back(add);
    Row erase = Command("eraseItem", std::string(size.scale) + ", none in stock",
                        "eraseItem(@none)", size.repeat);
    erase.lists = none;
    // With the stock emptied, none of the names can be found in it.
    erase.before = noStock;
    rows.push_back(erase);
  }
  Row push = Holding(Command("pushItem", "10,000 in stock", "pushItem(herb, x)", 10), "x == 10000");
  push.lists = Lists({{"items", "herb", kLargeList, true}});
  // Both steps are needed for the exact 10,000: the first removes what earlier rows left, the
  // second puts in the items. The ten repeats only read the stock.
  push.before = "setud(@stockitem, @nothing)\naddItem(@items)";
  rows.push_back(push);
  rows.push_back(Command("equipItem", kOrdinary, "equipItem(lisette, herb)", 20));
}

// Rows of the commands that put one value into a script variable: first for small records, then
// for the grid's power with its 1,000 territories, and last for names that belong to no record.
void Queries(std::vector<Row>& rows) {
  // One value of a record, by name.
  const char* const values[][2] = {
      {"pushMoney", "pushMoney(altea, x)"},
      {"pushCountPower", "pushCountPower(x)"},
      {"pushSpot", "pushSpot(altea, x)"},
      {"pushGain", "pushGain(altea_castle, x)"},
      {"pushCastle", "pushCastle(altea_castle, x)"},
      {"pushCapa", "pushCapa(altea_castle, x)"},
      {"pushDiplo", "pushDiplo(altea, gald, x)"},
      {"pushSex", "pushSex(lisette, x)"},
      {"pushLevel", "pushLevel(lisette, x)"},
      {"pushLoyal", "pushLoyal(lisette, x)"},
      {"pushMerits", "pushMerits(lisette, x)"},
      {"pushRank", "pushRank(lisette, x)"},
      {"pushTrust", "pushTrust(lisette, x)"},
      {"pushStatus", "pushStatus(lisette, hp, x)"},
      {"pushSpotPos", "pushSpotPos(altea_castle, x, y)"},
      {"pushBattleHome", "pushBattleHome(x, y)"},
      {"pushBattleRect", "pushBattleRect(x, y)"},
      {"pushLimit", "pushLimit(x)"},
      {"pushCon", "pushCon(altea_castle, soldier, x)"},
      {"pushBaseLevel", "pushBaseLevel(altea, x)"},
      {"pushTrain", "pushTrain(altea, x)"},
      {"pushTrainUp", "pushTrainUp(altea, x)"},
      {"pushForce", "pushForce(altea, x)"},
  };
  // The values depend on the game's data, so one loose check serves all of these rows: x may be
  // any number but 123456789. Where a command also fills y, only x is looked at.
  for (const auto& [name, statement] : values) {
    rows.push_back(Holding(Command(name, kOrdinary, statement, 100), "x != 123456789"));
  }
  // The same over the power of 1,000 territories and 10,000 units.
  rows.push_back(
      Holding(Command("pushForce", "1,000 spots, 10,000 units", "pushForce(gridp, x)"), "x > 0"));
  // The name here is a power, where the row in the table above gives pushGain a territory.
  rows.push_back(Holding(Command("pushGain", "1,000 spots", "pushGain(gridp, x)"), "x > 0"));
  rows.push_back(
      Holding(Command("pushSpot", "1,000 spots", "pushSpot(gridp, x)", 100), "x == 1000"));
  // The 10 soldiers of g5 fit the grid's totals: 1,000 territories with 10 units each are its
  // 10,000 units.
  rows.push_back(
      Holding(Command("pushCon", "10 members", "pushCon(g5, soldier, x)", 100), "x == 10"));
  Row status = Holding(Command("pushStatus", "10,000 units", "pushStatus(@units, hp, x)"), "x > 0");
  // SIZE_MAX puts no limit on the list, so it holds all 10,000 units of the grid.
  status.lists = GridUnitList(SIZE_MAX);
  rows.push_back(status);
  // Names of a megabyte looked up.
  const std::string word = Word(kMegabyte);
  rows.push_back(Holding(Command("pushMoney", kLongName, "pushMoney(" + word + ", x)"), "x == 0"));
  rows.push_back(Holding(Command("pushLevel", kLongName, "pushLevel(" + word + ", x)"), "x == 0"));
  // For two unknown names no exact value is expected, unlike the 0 of money and level above.
  rows.push_back(
      Holding(Command("pushDiplo", kLongName, "pushDiplo(" + word + ", " + word + ", x)"),
              "x != 123456789"));
}

// Rows of the commands that store names in the local x. They differ only in their data, so they
// are kept as a table, and the loop after it turns each entry into a row.
void Stores(std::vector<Row>& rows) {
  // Queries that store names in a local, at the world's scales.
  struct Store {
    const char* name;
    const char* scale;
    const char* statement;
    std::size_t most;  // 0: no units list
    // True for statements that read @spots. An entry sets this or most, not both: the loop assigns
    // the territories last, and they would replace the units.
    bool spots;
    const char* holds;
    int repeat;
  };
  // The expected counts are one entry for each name asked about, not one for each different
  // result. All 1,000 spots of the grid belong to gridp, and storePowerOfSpot still stores 1,000
  // names. In the grid each unit leads itself, so there are 10,000 leaders and no members.
  const Store stores[] = {
      {"storeTalentPower", kOrdinary, "storeTalentPower(lisette, @x)", 0, false, "countVar(x) == 1",
       100},
      {"storePlayerUnit", kOrdinary, "storePlayerUnit(@x)", 0, false, "countVar(x) == 0", 100},
      {"storePlayerPower", kOrdinary, "storePlayerPower(@x)", 0, false, "countVar(x) == 0", 100},
      {"storeNonPlayerPower", "12 powers, 2,217 spots", "storeNonPlayerPower(@x)", 0, false,
       "countVar(x) == 12", 10},
      {"storePowerOfSpot", "1,000 spots", "storePowerOfSpot(@spots, @x)", 0, true,
       "countVar(x) == 1000", 1},
      {"storePowerOfUnit", "10,000 units", "storePowerOfUnit(@units, @x)", SIZE_MAX, false,
       "countVar(x) == 10000", 1},
      {"storeSpotOfPower", "1,000 spots", "storeSpotOfPower(gridp, @x)", 0, false,
       "countVar(x) == 1000", 1},
      {"storeSpotOfUnit", "10,000 units", "storeSpotOfUnit(@units, @x)", SIZE_MAX, false,
       "countVar(x) == 10000", 1},
      {"storeLeaderOfPower", "10,000 units", "storeLeaderOfPower(gridp, @x)", 0, false,
       "countVar(x) == 10000", 1},
      {"storeLeaderOfSpot", "1,000 spots", "storeLeaderOfSpot(@spots, @x)", 0, true,
       "countVar(x) == 10000", 1},
      {"storeUnitOfPower", "10,000 units", "storeUnitOfPower(gridp, @x)", 0, false,
       "countVar(x) == 10000", 1},
      {"storeUnitOfSpot", "1,000 spots", "storeUnitOfSpot(@spots, @x)", 0, true,
       "countVar(x) == 10000", 1},
      {"storeRoamUnitOfSpot", "1,000 spots", "storeRoamUnitOfSpot(@spots, @x)", 0, true,
       "countVar(x) == 0", 1},
      {"storeMemberOfUnit", "10,000 units", "storeMemberOfUnit(@units, @x)", SIZE_MAX, false,
       "countVar(x) == 0", 1},
      {"storeMasterOfPower", kOrdinary, "storeMasterOfPower(altea, @x)", 0, false,
       "eqVar(x, lisette)", 100},
      {"storeClassOfUnit", "10,000 units", "storeClassOfUnit(@units, @x)", SIZE_MAX, false,
       "countVar(x) == 10000", 1},
      {"storeBaseClassOfUnit", "10,000 units", "storeBaseClassOfUnit(@units, @x)", SIZE_MAX, false,
       "countVar(x) == 10000", 1},
      {"storeRaceOfUnit", "10,000 units", "storeRaceOfUnit(@units, @x)", SIZE_MAX, false,
       "countVar(x) == 10000", 1},
      {"storeSkillOfUnit", "10,000 units", "storeSkillOfUnit(@units, @x)", SIZE_MAX, false,
       "countVar(x) >= 10000", 1},
      {"storePowerOfForce", "10 powers, 10,000 units", "storePowerOfForce(0, @x)", 0, false,
       "countVar(x) >= 10", 1},
      {"storeNowPower", kOrdinary, "storeNowPower(@x)", 0, false, "countVar(x) <= 1", 100},
      {"storeAllPower", "12 powers, 2,217 spots", "storeAllPower(@x)", 0, false,
       "countVar(x) == 12", 10},
      {"storeAllSpot", "2,217 spots", "storeAllSpot(@x)", 0, false, "countVar(x) >= 2200", 1},
      {"storeNeutralSpot", "2,217 spots", "storeNeutralSpot(@x)", 0, false, "countVar(x) < 20", 1},
      {"storeNextSpot", kOrdinary, "storeNextSpot(altea_castle, @x)", 0, false, "countVar(x) == 3",
       20},
      {"storeNextSpot", "a 1,000-spoke star", "storeNextSpot(h2, @x)", 0, false,
       "countVar(x) == 1000", 1},
      {"storeNextSpot", "a grid of 1,000", "storeNextSpot(g500, @x)", 0, false, "countVar(x) == 4",
       10},
      {"storeAllTalent", "10,000 units", "storeAllTalent(@x)", 0, false, "countVar(x) > 10", 1},
      {"storeSpotOfBattle", kOrdinary, "storeSpotOfBattle(@x)", 0, false, "countVar(x) == 1", 100},
      {"storePowerOfAttack", kOrdinary, "storePowerOfAttack(@x)", 0, false, "countVar(x) == 1",
       100},
      {"storePowerOfDefense", kOrdinary, "storePowerOfDefense(@x)", 0, false, "countVar(x) == 1",
       100},
      {"clearBattleRecord", kOrdinary, "clearBattleRecord()", 0, false, "", 100},
      {"storeAliveUnit", "outside a battle", "storeAliveUnit(soldier, @x)", 0, false,
       "countVar(x) == 0", 100},
      {"storeTodoUnit", "outside a battle", "storeTodoUnit(soldier, @x)", 0, false,
       "countVar(x) == 0", 100},
      {"storeSkillset", kOrdinary, "storeSkillset(sword_arts, @x)", 0, false, "countVar(x) > 0",
       100},
      {"storeRectUnit", "outside a battle", "storeRectUnit(red, 0, 0, 1000, 1000, @x)", 0, false,
       "countVar(x) == 0", 100},
  };
  for (const Store& store : stores) {
    Row row = Command(store.name, store.scale, store.statement, store.repeat);
    // The check is set directly. It is empty for clearBattleRecord, which stores nothing that
    // could be counted.
    row.holds = store.holds;
    if (store.most != 0) row.lists = GridUnitList(store.most);
    if (store.spots) row.lists = GridSpotList();
    rows.push_back(row);
  }
  // A million names that are no record.
  Row spots = Holding(Command("storePowerOfSpot", kExtreme, "storePowerOfSpot(@big, @x)"),
                      "countVar(x) == 0");
  // Names without a record are skipped and not stored as blanks, so a million lookups leave x with
  // no entries.
  spots.lists = Lists({{"big", "n", kExtremeList}});
  rows.push_back(spots);
  Row units = Holding(Command("storeClassOfUnit", kExtreme, "storeClassOfUnit(@big, @x)"),
                      "countVar(x) == 0");
  units.lists = Lists({{"big", "n", kExtremeList}});
  rows.push_back(units);
}

}  // namespace

// Gathers the five groups into one table, in this order. A new group must be called here, as the
// functions above are not visible outside.
std::vector<Row> VariableRows() {
  std::vector<Row> rows;
  Arithmetic(rows);
  LocalLists(rows);
  Items(rows);
  Queries(rows);
  Stores(rows);
  return rows;
}

}  // namespace charge
