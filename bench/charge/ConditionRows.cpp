// Rows of the condition functions, each called in the condition of an if,
// and the value it gives checked after the row.

#include "charge/ChargeRows.h"

namespace charge {

namespace {

// A condition whose value depends on the moment (a flag of the turn, a
// random number): only that it is evaluated without an error is checked.
Row AnyValue(std::string name, std::string scale, const std::string& expression, int repeat) {
  // The 0 is a filler for the expected value: the check that comes with it is replaced on the next
  // line.
  Row row = Condition(std::move(name), std::move(scale), expression, 0, repeat);
  // The check contains the call itself, so it is evaluated anew after the row, and a random number
  // may differ from the one the row gave. A flag of 0 or 1 passes, a negative value fails. For a
  // sum, the comparison applies to the whole of it, not to its last term.
  row.holds = expression + " >= 0";
  return row;
}

// The expression `term + term + …`, `count` terms.
std::string Sum(const std::string& term, int count) {
  // The text starts with one term and the loop adds the others: a count of 3 gives two rounds and
  // three terms. A count of 0 or less still gives one term.
  std::string text = term;
  for (int i = 1; i < count; ++i) text += " + " + term;
  return text;
}

// Rows of functions that need no list: flags called without arguments, calls with a fixed name,
// literal names of megabytes, and one long sum. Where the bench's world fixes the answer, it is
// given as the fourth argument of Condition; the others go through AnyValue.
void Plain(std::vector<Row>& rows) {
  const char* const flags[] = {"isGameClear()",      "isPeace()",      "isNewTurn()",
                               "isWorldMusicStop()", "isPlayerTurn()", "isPlayerEnd()",
                               "isComTurn()",        "istoWorld()",    "rand()",
                               "getMode()",          "getTurn()"};
  for (const char* call : flags) {
    const std::string expression = call;
    // The row is named by the text before the first parenthesis, so isPeace() gives isPeace. An
    // entry without a parenthesis would be its own name, as substr then takes the whole text.
    rows.push_back(
        AnyValue(expression.substr(0, expression.find('(')), kOrdinary, expression, 200));
  }
  rows.push_back(Condition("isNPM", kOrdinary, "isNPM()", 1, 200));
  rows.push_back(Condition("isWorld", kOrdinary, "isWorld()", 1, 200));
  rows.push_back(Condition("isMap", kOrdinary, "isMap()", 0, 200));
  rows.push_back(Condition("isSelect", kOrdinary, "isSelect()", 0, 200));
  rows.push_back(Condition("isScenario", kOrdinary, "isScenario(frontier)", 1, 200));
  // The flow rows expect yet to give 0 for an event that has been started, so the 1 here holds as
  // long as nothing has started this event before.
  rows.push_back(Condition("yet", kOrdinary, "yet(opening)", 1, 200));
  // The 12 is the number of powers in the bench's world. The rows of storeAllPower and
  // storeNonPlayerPower expect the same 12, so a power added to the world changes all three.
  rows.push_back(Condition("countPower", kOrdinary, "countPower()", 12, 200));
  rows.push_back(Condition("isDungeon", kOrdinary, "isDungeon()", 0, 200));
  rows.push_back(AnyValue("getClearFloor", kOrdinary, "getClearFloor(ancient_ruins)", 200));
  rows.push_back(Condition("isNowSpot", kOrdinary, "isNowSpot(altea_castle)", 0, 200));
  rows.push_back(AnyValue("isInvade", kOrdinary, "isInvade(altea)", 200));
  rows.push_back(AnyValue("ptest", kOrdinary, "ptest(altea_castle, soldier)", 200));
  // Literal names of megabytes, copied and looked up.
  const std::string word = Word(kMegabyte);
  // No event has this name, so none has run and the answer is 1, while the lookups of unknown
  // names below give 0.
  rows.push_back(Condition("yet", "a name of 1 MB", "yet(" + word + ")", 1));
  rows.push_back(
      Condition("isPlayer", "a name of 8 MB", "isPlayer(" + Word(8 * kMegabyte) + ")", 0));
  // For a name that is no dungeon the answer is known to be 0, so it is checked exactly, unlike
  // the row of ancient_ruins above.
  rows.push_back(Condition("getClearFloor", "a name of 1 MB", "getClearFloor(" + word + ")", 0));
  rows.push_back(Condition("isScenario", "a name of 1 MB", "isScenario(" + word + ")", 0));
  // A condition of a thousand terms.
  rows.push_back(AnyValue("getTurn", "1,000 terms", Sum("getTurn()", 1000), 1));
}

// Rows of the functions that ask about powers, units and territories, first for single names and
// then for lists of them. A row with a list is built, given its list and then pushed: push_back
// stores a copy, so a list set afterwards would not reach the table.
void Records(std::vector<Row>& rows) {
  rows.push_back(Condition("isPlayer", kOrdinary, "isPlayer(altea)", 0, 200));
  rows.push_back(Condition("isMaster", kOrdinary, "isMaster(lisette)", 1, 200));
  rows.push_back(AnyValue("isRoamer", kOrdinary, "isRoamer(rou)", 200));
  rows.push_back(Condition("isEnemy", kOrdinary, "isEnemy(lisette, varkas)", 1, 200));
  rows.push_back(Condition("isLeader", kOrdinary, "isLeader(lisette)", 1, 200));
  rows.push_back(AnyValue("isVassal", kOrdinary, "isVassal(alnos)", 200));
  rows.push_back(AnyValue("isRoamLeader", kOrdinary, "isRoamLeader(rou)", 200));
  rows.push_back(Condition("isTalent", kOrdinary, "isTalent(lisette)", 1, 200));
  rows.push_back(AnyValue("isEnable", kOrdinary, "isEnable(lisette)", 200));
  rows.push_back(AnyValue("isArbeit", kOrdinary, "isArbeit(lisette)", 200));
  rows.push_back(AnyValue("isDone", kOrdinary, "isDone(lisette)", 200));
  rows.push_back(Condition("isFriend", kOrdinary, "isFriend(lisette, alnos)", 1, 200));
  rows.push_back(AnyValue("countMoney", kOrdinary, "countMoney(altea)", 200));
  rows.push_back(Condition("countSpot", kOrdinary, "countSpot(altea)", 3, 200));
  rows.push_back(Condition("countSpot", "1,000 spots", "countSpot(gridp)", 1000, 100));
  rows.push_back(AnyValue("countForce", kOrdinary, "countForce(altea)", 100));
  // Holding puts a stricter check in place of the one from AnyValue, whose >= 0 would also pass if
  // the power were counted as empty.
  rows.push_back(
      Holding(AnyValue("countForce", "1,000 spots, 10,000 units", "countForce(gridp)", 1),
              "countForce(gridp) > 0"));
  rows.push_back(AnyValue("countGain", kOrdinary, "countGain(altea)", 100));
  rows.push_back(Holding(AnyValue("countGain", "1,000 spots", "countGain(gridp)", 10),
                         "countGain(gridp) > 0"));
  rows.push_back(AnyValue("inRoamSpot", kOrdinary, "inRoamSpot(altea_castle, rou)", 200));
  rows.push_back(Condition("inSpot", kOrdinary, "inSpot(g5, soldier)", 1, 200));
  rows.push_back(Condition("inBattle", kOrdinary, "inBattle(altea)", 0, 200));
  rows.push_back(AnyValue("isWar", kOrdinary, "isWar(altea, gald)", 200));
  rows.push_back(AnyValue("isLeague", kOrdinary, "isLeague(altea, selen)", 200));

  Row units = Condition("isAlive", "10,000 units", "isAlive(@units)", 1);
  units.lists = GridUnitList();
  rows.push_back(units);
  Row npc = Condition("isNpc", "1,048,576 names", "isNpc(@big)", 1);
  // The names run n0, n1 and so on, and none of them is a unit. The expected 1 is thus the answer
  // for unknown names.
  npc.lists = Lists({{"big", "n", kExtremeList}});
  rows.push_back(npc);
  Row spots = Condition("inPower", "1,000 spots", "inPower(gridp, @spots)", 1);
  spots.lists = GridSpotList();
  rows.push_back(spots);
  // Names that are no territory: each sought among the power's units.
  Row members = Condition("inPower", "1,000 names, 10,000 units", "inPower(gridp, @soldiers)", 1);
  // The fourth value, true, repeats one text: the list holds soldier 1,000 times, not soldier0,
  // soldier1 and so on, which would match no unit.
  members.lists = Lists({{"soldiers", "soldier", 1000, true}});
  rows.push_back(members);
  Row inSpot = Condition("inSpot", "1,000 names, 10 members", "inSpot(g5, @soldiers)", 1);
  inSpot.lists = Lists({{"soldiers", "soldier", 1000, true}});
  rows.push_back(inSpot);
  // Pairs of long names: each read of a pair variable.
  const std::string a = Word(kMegabyte, 'a');
  const std::string b = Word(kMegabyte, 'b');
  // The two names differ in their letter, so the pair is not one name given twice. Neither is a
  // power, hence the 0.
  rows.push_back(Condition("isWar", "names of 1 MB", "isWar(" + a + ", " + b + ")", 0));
  rows.push_back(Condition("isLeague", "names of 1 MB", "isLeague(" + a + ", " + b + ")", 0));
}

// Rows of the functions that follow roads. The stars and the grid come in growing sizes, and the
// expected values depend on how the bench's map is linked: a road added between these shapes would
// turn some of the zeros into ones.
void Roads(std::vector<Row>& rows) {
  rows.push_back(AnyValue("isJoin", kOrdinary, "isJoin(altea, gald)", 20));
  // The power lonep is joined to none of these shapes. A search can say no only when nothing
  // reachable is left to visit, so these rows cover the whole shape.
  rows.push_back(Condition("isJoin", "a 100-spoke star", "isJoin(starp1, lonep)", 0));
  rows.push_back(Condition("isJoin", "a 1,000-spoke star", "isJoin(starp2, lonep)", 0));
  rows.push_back(Condition("isJoin", "a grid of 1,000", "isJoin(gridp, lonep)", 0));
  // Here two territories are given instead of two powers: the first and the last of the grid,
  // numbered from 0.
  rows.push_back(Condition("isJoin", "two spots across a grid of 1,000", "isJoin(g0, g999)", 1));
  rows.push_back(Condition("isNext", kOrdinary, "isNext(altea_castle, rune_village)", 1, 20));
  rows.push_back(Condition("isNext", "a 1,000-spoke star", "isNext(h2, t2_999)", 1));
  // Two spokes of a star meet only at its hub, so the way from t2_0 over h2 to t2_999 takes 2
  // steps, the number given as the third argument.
  rows.push_back(
      Condition("isNext", "2 steps on a 1,000-spoke star", "isNext(t2_0, t2_999, 2)", 1));
  // The expected 1 needs a grid in which g999 is within reach of g0 in 100 steps. A long and
  // narrow layout of the same 1,000 spots would give 0.
  rows.push_back(Condition("isNext", "100 steps on a grid of 1,000", "isNext(g0, g999, 100)", 1));
}

// Rows of the functions that read event locals. The same five questions are asked of lists of
// three sizes, with fewer repeats as the lists grow; after them come the costly cases, which have
// a size of their own.
void Locals(std::vector<Row>& rows) {
  const ListScale sizes[] = {{"10 names", 10, 100},
                             {"10,000 names", kLargeList, 10},
                             {"1,048,576 names", kExtremeList, 1}};
  for (const ListScale& size : sizes) {
    // The list called none has a count of 0, so the local exists and is empty.
    auto big = Lists({{"big", "n", size.count}, {"none", "z", 0}});
    // Names are numbered from 0, so the last of 10 names is n9.
    const std::string last = "n" + std::to_string(size.count - 1);
    Row count = Condition("countVar", size.scale, "countVar(big)",
                          static_cast<std::int64_t>(size.count), size.repeat);
    count.lists = big;
    rows.push_back(count);
    // The names all begin with n, so y matches none of them and the search cannot end early.
    Row in = Condition("inVar", size.scale, "inVar(@big, y)", 0, size.repeat);
    in.lists = big;
    rows.push_back(in);
    Row inLast = Condition("has", std::string(size.scale) + ", the last", "has(@big, " + last + ")",
                           1, size.repeat);
    inLast.lists = big;
    rows.push_back(inLast);
    // An empty list searched for every name of a long one.
    Row con = Condition("conVar", std::string(size.scale) + " in none", "conVar(@none, @big)", 0,
                        size.repeat);
    con.lists = big;
    rows.push_back(con);
    // The name n0 is the first of the list at each size. The answer is 1 although the list holds
    // other names too.
    Row eq = Condition("eqVar", size.scale, "eqVar(big, n0)", 1, size.repeat);
    eq.lists = big;
    rows.push_back(eq);
  }
  // Every name of a list counted in the list: each against each.
  Row each = Condition("conVar", "10,000 in 10,000", "conVar(@big, @big)", 10000);
  // Each name occurs once in the list, so the 10,000 searches give 10,000 finds, at up to 10,000
  // comparisons each.
  each.lists = Lists({{"big", "n", kLargeList}});
  rows.push_back(each);
  // Texts of a megabyte compared.
  const std::string text = Word(kMegabyte, 'c');
  Row copies = Condition("inVar", "32 texts of 1 MB", "inVar(@copies, " + text + ")", 1);
  // The copies equal the text sought. Texts that differ early can be told apart at once, but equal
  // ones must be read to their end.
  copies.lists = Lists({{"copies", text, 32, true}});
  rows.push_back(copies);
  Row eqLong = Condition("eqVar", "texts of 1 MB", "eqVar(copies, " + text + ")", 1);
  eqLong.lists = Lists({{"copies", text, 1, true}});
  rows.push_back(eqLong);
  // The battle's conditions: a sum of searches of a long list, as long as
  // a condition may be (the reader takes 1,000 terms).
  Row sum = Condition("inVar", "1,000 terms over 10,000 names", Sum("inVar(@big, y)", 1000), 0);
  // Each term finds nothing and gives 0, so the sum is 0 after 1,000 times 10,000, or 10 million,
  // comparisons.
  sum.lists = Lists({{"big", "n", kLargeList}});
  rows.push_back(sum);
  Row sumExtreme =
      Condition("inVar", "1,000 terms over 1,048,576 names", Sum("inVar(@big, y)", 1000), 0);
  sumExtreme.lists = Lists({{"big", "n", kExtremeList}});
  // A billion names compared: the run's work is done long before.
  sumExtreme.stops = true;
  // A run that is stopped leaves no value to check, so the expected 0 given above is dropped.
  sumExtreme.holds.clear();
  rows.push_back(sumExtreme);
}

}  // namespace

// Gathers the groups in this order into one table. The groups only append, so the order of the
// calls is the order of the rows.
std::vector<Row> ConditionRows() {
  std::vector<Row> rows;
  Plain(rows);
  Records(rows);
  Roads(rows);
  Locals(rows);
  return rows;
}

}  // namespace charge
