#pragma once

// A row of the charge benchmark (bench/support/ChargeHarness.h runs it):
// one statement at one scale of its inputs, with what sets each run up and
// undoes it, what it must have done, and where it runs; and what its runs
// measured.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EventRunner;
class GameData;

namespace charge {

// The most time a unit of work may stand for.
inline constexpr double kMostNsPerUnit = 100.0;

struct Row {
  std::string name;   // the command or condition function measured
  std::string scale;  // its inputs, in a few words
  // The statement, one line (a condition function stands in an if).
  std::string statement;
  // Times the event repeats it: enough for a run of a millisecond or so.
  // "{i}" in the statement stands for its place in the event, from 8 on.
  int repeat = 1;
  bool condition = false;
  // Statements run untimed before each timed run (what the statement
  // undoes or uses up); empty for none.
  std::string before;
  // Statements run untimed after each timed run: what undoes what the
  // statement left (a unit made, a list grown); empty for none.
  std::string after;
  // After each run, untimed, before the statements after it: the locals
  // they read (the units the run made); null for nothing.
  std::function<void(EventRunner&)> tearDown;
  // Untimed, before the first run and after a run that changed one's
  // length: the event-local lists it reads (the locals are emptied first).
  std::function<void(EventRunner&)> lists;
  // Before each run, untimed, besides: what the engine keeps that the row
  // must find as it was (a cache of decoded pictures emptied); null for
  // nothing.
  std::function<void()> setUp;
  // After the row: empty when it did its work, else what is wrong.
  std::function<std::string(GameData&, EventRunner&)> check;
  // A condition that must hold after the row (a script expression), tested
  // by the runtime itself; empty for none.
  std::string holds;
  // The same made after the row, from the world as it stands then (a count
  // of a running battle's units); null for none.
  std::function<std::string()> holdsAfter;
  // Ends with a script error: the work budget, or a bound on what scripts
  // keep.
  bool stops = false;
  // Repetitions, when the work does not choose them (a run of seconds).
  int repetitions = 0;
  // Each run needs the game set up again, which only the benchmark can do
  // (a battle to win): measured one run at a time (Harness::MeasureAgain).
  bool again = false;
  // Leaves what nothing undoes, so that each run finds a little more (the
  // units a battle's troops leave on its lists when they go): its runs are
  // charged alike only as a whole, at their fixed count, and the row is
  // charged the units of all of them.
  bool grows = false;
  // Listed but not run, with the reason.
  std::string notMeasured;
  // Where it runs: an event on the strategy map, a battle event of the
  // running battle, or the running battle's event stack (its opening).
  enum class Place { Map, BattleEvent, BattleStack };
  Place place = Place::Map;
};

struct Result {
  std::string name;
  std::string scale;
  double nsPerStatement = 0;
  double unitsPerStatement = 0;
  double nsPerUnit = 0;
  std::string note;  // "stopped", "not measured: …" or a failure
  bool measured = false;
  int repetitions = 0;
  double seconds = 0;  // the least repetition's
};

// The work a row's repetitions are charged together, at least: some tens of
// milliseconds, so that the least of their times is steady.
inline constexpr std::int64_t kRowWork = 2'000'000;
inline constexpr int kLeastRepetitions = 3;
inline constexpr int kMostRepetitions = 40;

// Repetitions for a row whose one repetition is charged the units.
inline int RepetitionsFor(std::int64_t units) {
  const std::int64_t wanted =
      (kRowWork + std::max<std::int64_t>(units, 1) - 1) / std::max<std::int64_t>(units, 1);
  return static_cast<int>(std::clamp<std::int64_t>(wanted, kLeastRepetitions, kMostRepetitions));
}

inline std::vector<Result>& Results() {
  static std::vector<Result> results;
  return results;
}

// A condition row: «if (expression) { }», where the expression calls the
// function; after the row the expression must equal the value.
inline Row Condition(std::string name, std::string scale, const std::string& expression,
                     std::int64_t value, int repeat = 1) {
  Row row;
  row.name = std::move(name);
  row.scale = std::move(scale);
  row.statement = "if (" + expression + ") {\n}";
  row.repeat = repeat;
  row.condition = true;
  row.holds = expression + " == " + std::to_string(value);
  return row;
}

inline Row Command(std::string name, std::string scale, std::string statement, int repeat = 1) {
  Row row;
  row.name = std::move(name);
  row.scale = std::move(scale);
  row.statement = std::move(statement);
  row.repeat = repeat;
  return row;
}

// The row, and what holds after it: the runtime tests the expression.
inline Row Holding(Row row, std::string expression) {
  row.holds = std::move(expression);
  return row;
}

inline Row NotMeasured(std::string name, bool condition, std::string why) {
  Row row;
  row.name = std::move(name);
  row.scale = "-";
  row.condition = condition;
  row.notMeasured = std::move(why);
  return row;
}

// Names prefix0 … prefix(count-1).
inline std::vector<std::string> Names(const std::string& prefix, std::size_t count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

}  // namespace charge
