#pragma once

// The rows of the charge benchmark, by the command tables they measure
// (bench/support/ChargeHarness.h runs them).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/ChargeHarness.h"
#include "support/ChargeWorld.h"

namespace charge {

// Flow and presentation commands.
std::vector<Row> FlowRows();
// World commands: powers, territories, units.
std::vector<Row> WorldRows();
// Variable, list, item and query commands.
std::vector<Row> VariableRows();
// Condition functions.
std::vector<Row> ConditionRows();
// Battle troops, the battle opening and the battle's condition functions,
// run in a running battle (bench/support/ChargeBattle.h).
std::vector<Row> BattleRows();
// What ends or changes the game for good (a power's end, the game's end),
// run last.
std::vector<Row> EndingRows();

// The rows run on the strategy map before the war.
inline std::vector<Row> MapRows() {
  std::vector<Row> rows;
  for (auto part : {&VariableRows, &ConditionRows, &FlowRows, &WorldRows}) {
    std::vector<Row> more = part();
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

inline std::vector<Row> AllRows() {
  std::vector<Row> rows = MapRows();
  for (auto part : {&BattleRows, &EndingRows}) {
    std::vector<Row> more = part();
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

// Scales, as the table names them.
inline constexpr const char* kOrdinary = "ordinary";

}  // namespace charge

namespace charge {

// Input sizes: lists of thousands, and of a million names.
inline constexpr std::size_t kLargeList = 10'000;
inline constexpr std::size_t kExtremeList = 1'048'576;
// A text of a megabyte.
inline constexpr std::size_t kMegabyte = 1 << 20;

// A list's length, as the table names it, and the statements an event
// repeats at that length.
struct ListScale {
  const char* scale;
  std::size_t count;
  int repeat;
};

// An event-local list made before a row: `count` names made of the text
// and a number (text0, text1, …), or `count` copies of the text. Made when
// the row runs, so that the rows waiting their turn hold nothing.
struct Fill {
  std::string list;
  std::string text;
  std::size_t count = 1;
  bool copies = false;
};
inline std::function<void(EventRunner&)> Lists(std::vector<Fill> fills) {
  return [fills = std::move(fills)](EventRunner& runner) {
    for (const Fill& fill : fills) {
      runner.locals.Replace(fill.list, fill.copies ? std::vector<std::string>(fill.count, fill.text)
                                                   : Names(fill.text, fill.count));
    }
  };
}
// A text of the length.
inline std::string Word(std::size_t length, char letter = 'w') {
  return std::string(length, letter);
}

// The ids of the units stationed in the power's territories, at most
// `most`.
std::vector<std::string> UnitsOf(EventRunner& runner, const std::string& power,
                                 std::size_t most = SIZE_MAX);
// The ids of the territories of the generated grid of 1,000.
std::vector<std::string> GridSpots();

// The local "units": the grid power's units, at most `most`.
inline std::function<void(EventRunner&)> GridUnitList(std::size_t most = SIZE_MAX) {
  return [most](EventRunner& runner) {
    runner.locals.Replace("units", UnitsOf(runner, "gridp", most));
  };
}
// The local "spots": the grid's 1,000 territories.
inline std::function<void(EventRunner&)> GridSpotList() {
  return [](EventRunner& runner) { runner.locals.Replace("spots", GridSpots()); };
}

}  // namespace charge
