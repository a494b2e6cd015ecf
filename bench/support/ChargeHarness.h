#pragma once

// The charge benchmark's harness (bench/ScriptChargeBench.cpp runs it under
// the benchmark library): a row is one statement (a command, or a
// condition function in an if) at one scale of its inputs. It runs through
// the game-flow object's own event runtime in a loaded game: the statement,
// repeated in one event, runs in the stepper's runs as a scenario's would,
// and each run gives its time (a steady clock around RunEventScript) and
// the work it was charged (what the statement budget has left). A row whose
// statement the budget or a bound stops is measured up to the stop. Each
// row checks that it did what it meant (a variable set, a unit made, the
// value a condition gives) and fails otherwise.
//
// A battle row runs in a running battle instead: as the statements of a
// battle condition that holds (the battle's check tests the condition and
// runs its statements in one run of its own budget, as it does every ten
// frames), or, for the opening's commands, on the event stack as the
// opening runs them.

#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "event/GameException.h"
#include "event/StatementBudget.h"
#include "event/expr/ConditionFunctions.h"
#include "event/expr/ExpresHelpers.h"
#include "flow/GameEvent.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"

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
  // Once before the row, untimed: the event-local lists it reads.
  std::function<void(EventRunner&)> lists;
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
  // Iterations at most (for statements that change the world as they run).
  int most = 0;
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
};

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

class Harness {
 public:
  Harness(GameEvent& flow, GameData& data) : flow_(flow), data_(data) {}

  // Runs the row while more() says so (the benchmark library's loop),
  // giving each run's time to timed(seconds); keeps the result and returns
  // it. A row that did not do what it meant is not measured and says why.
  Result Measure(const Row& row, const std::function<bool()>& more,
                 const std::function<void(double)>& timed) {
    Result result{row.name, row.scale, 0, 0, 0, "", false};
    std::string error;
    try {
      error = Run(row, result, more, timed);
    } catch (const std::exception& e) {
      // Outside the runtime's own catch: the row's set-up.
      error = std::string("set-up: ") + platform::Cp932ToUtf8(e.what());
    }
    if (!error.empty()) {
      result.measured = false;
      result.note = "FAILED: " + error;
    }
    // The library calls a benchmark more than once (to find its iteration
    // count); the last call's result stands.
    std::vector<Result>& results = Results();
    auto same = std::find_if(results.begin(), results.end(), [&](const Result& r) {
      return r.name == row.name && r.scale == row.scale;
    });
    if (same != results.end()) {
      *same = result;
    } else {
      results.push_back(result);
    }
    return result;
  }

 private:
  // An event of the statements, named afresh; empty when it does not parse.
  // As a battle event they are the statements of a condition that holds.
  std::string Define(const std::string& statements) {
    const std::string body = battleEvent_ ? "if (1 == 1) {\n" + statements + "\n}" : statements;
    // Named once for the program: the game data keeps the first event of
    // a name.
    static int events = 0;
    const std::string name = "charge_bench_" + std::to_string(events++);
    ScriptFileReader reader(data_.Database());
    reader.BeginPass(false);
    if (const ParseMessage error =
            reader.ParseText("event " + name + " {\n" + body + "\n}\n", name + ".dat")) {
      parseError_ = platform::Cp932ToUtf8(*error);
      return "";
    }
    return name;
  }

  // The statement with "{i}" replaced by its place in the event, from 8
  // on (a font height, a new name each time).
  static std::string Numbered(std::string statement, int place) {
    const std::size_t at = statement.find("{i}");
    if (at != std::string::npos) statement.replace(at, 3, std::to_string(8 + place));
    return statement;
  }

  // Makes the runtime ready for an event of its own: nothing waits. In a
  // battle the frames the battle stands on stay (the battle statement, whose
  // frame waits for the battle's end).
  void Settle() {
    if (kept_ == 0 && !flow_.stack.Empty()) flow_.stack.Clear();
    while (flow_.stack.Size() > kept_) flow_.stack.Pop();
    flow_.messageWait = false;
    flow_.eventBattle = false;
    flow_.waitCountdown = Unset;
    flow_.followTarget = nullptr;
    // Each run stands alone: no chain of events started from the end of
    // the one before.
    flow_.depth.Waited();
    flow_.battleEvents.clear();
    flow_.firedConditions.clear();
  }

  // Runs the event: on the event stack, or as the battle's conditions (its
  // one condition holds and its statements run).
  void Start(const std::string& event) {
    if (!battleEvent_) {
      flow_.StartEvent(event, nullptr, nullptr, false);
      flow_.RunEventScript(false, true);
      return;
    }
    flow_.battleConditions = flow_.EventBlock(event);
    flow_.CheckBattleEvents();
  }

  // Runs the event once, untimed; the error's text (UTF-8) or empty.
  std::string RunUntimed(const std::string& event) {
    Settle();
    try {
      Start(event);
    } catch (const GameException& e) {
      return platform::Cp932ToUtf8(e.what());
    }
    return "";
  }

  std::string Run(const Row& row, Result& result, const std::function<bool()>& more,
                  const std::function<void(double)>& timed) {
    if (row.place == Row::Place::Map) {
      kept_ = 0;
      flow_.ResetEventStack();
    } else {
      kept_ = flow_.stack.Size();
      flow_.depth.Waited();
      flow_.locals.Clear();
    }
    battleEvent_ = row.place == Row::Place::BattleEvent;
    Settle();
    // What the rows before left freed stays in the allocator's bins: after
    // lists of a million names, a later row's few allocations would each
    // sort through them, a cost of the rows before and not of its own
    // statement. Each row starts from a heap made whole again.
    malloc_trim(0);
    if (row.lists) row.lists(flow_);
    std::string body;
    for (int i = 0; i < row.repeat; ++i) body += (i ? "\n" : "") + Numbered(row.statement, i);
    const std::string event = Define(body);
    if (event.empty()) return "the statement does not parse: " + parseError_;
    const std::string before = row.before.empty() ? "" : Define(row.before);
    if (!row.before.empty() && before.empty()) return "the statements before it do not parse";

    std::int64_t statements = 0;
    std::int64_t units = 0;
    double seconds = 0;
    bool stopped = false;
    while (more()) {
      if (!before.empty()) {
        const std::string error = RunUntimed(before);
        if (!error.empty()) return "before the statement: " + error;
      }
      Settle();
      if (!battleEvent_) flow_.StartEvent(event, nullptr, nullptr, false);
      // Each run has the whole reserve, as after quiet frames.
      WorkMeter::PassFrames(StatementBudget::kFramesToFill);
      std::string error;
      const auto start = std::chrono::steady_clock::now();
      try {
        if (battleEvent_) {
          Start(event);
        } else {
          flow_.RunEventScript(false, true);
        }
      } catch (const GameException& e) {
        error = e.what();
      }
      const double taken =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      timed(taken);
      seconds += taken;
      // A battle event's condition is not the row's statement.
      statements += StatementBudget::kStatementsPerRun - flow_.statementBudget.StatementsLeft() -
                    (battleEvent_ ? 1 : 0);
      units += flow_.statementBudget.WorkDone();
      if (!error.empty() && !row.stops) return platform::Cp932ToUtf8(error);
      if (row.stops && error.empty()) return "ran to its end: expected a stop";
      stopped = stopped || !error.empty();
    }
    Settle();
    if (row.check) {
      const std::string wrong = row.check(data_, flow_);
      if (!wrong.empty()) return wrong;
    }
    const std::string holds = row.holdsAfter ? row.holdsAfter() : row.holds;
    if (!holds.empty()) {
      const std::string test =
          Define("set(charge_bench_held, 0)\nif (" + holds + ") {\nset(charge_bench_held, 1)\n}");
      const std::string error = RunUntimed(test);
      if (!error.empty()) return "testing what it did: " + error;
      if (data_.GetVar("charge_bench_held").number != 1) return "does not hold: " + holds;
    }
    if (statements == 0) return "ran no statement";
    result.measured = true;
    result.nsPerStatement = seconds * 1e9 / static_cast<double>(statements);
    result.unitsPerStatement = static_cast<double>(units) / static_cast<double>(statements);
    result.nsPerUnit = units > 0 ? seconds * 1e9 / static_cast<double>(units) : 0;
    if (stopped) result.note = "stopped";
    return "";
  }

  GameEvent& flow_;
  GameData& data_;
  std::string parseError_;
  bool battleEvent_ = false;
  // The event stack's frames that a row leaves as they are.
  std::size_t kept_ = 0;
};

// The names of the command tables and of the condition functions that no
// row measures: neither by the name itself nor by a name of the same code
// in the same table.
inline std::vector<std::string> Uncovered(const CommandTables& tables, const std::vector<Row>& rows,
                                          std::vector<std::string>& aliases) {
  std::set<std::string> named;
  for (const Row& row : rows) named.insert(ToLowerStatic(row.name));
  std::vector<std::string> missing;
  auto walk = [&](const std::string& table, const auto& entries) {
    std::set<std::int32_t> codes;
    for (const auto& [name, code] : entries) {
      if (named.contains(name)) codes.insert(code);
    }
    for (const auto& [name, code] : entries) {
      if (named.contains(name)) continue;
      (codes.contains(code) ? aliases : missing).push_back(table + " " + name);
    }
  };
  walk("flow", tables.flow);
  walk("world", tables.world);
  walk("variable", tables.variable);
  walk("troop", tables.troop);
  walk("battle-opening", tables.battleOpening);
  walk("condition", ConditionFunctionTable());
  return missing;
}

// The table, worst first: rows over the bound marked, then the rows that
// were not measured or failed.
inline void PrintTable(std::FILE* out, const std::vector<std::string>& uncovered,
                       const std::vector<std::string>& aliases, const std::vector<Row>& rows) {
  std::vector<Result> results = Results();
  for (const Row& row : rows) {
    if (!row.notMeasured.empty()) {
      results.push_back({row.name, row.scale, 0, 0, 0, "not measured: " + row.notMeasured, false});
    }
  }
  std::stable_sort(results.begin(), results.end(), [](const Result& a, const Result& b) {
    if (a.measured != b.measured) return a.measured;
    return a.nsPerUnit > b.nsPerUnit;
  });
  std::size_t over = 0;
  for (const Result& r : results) over += r.measured && r.nsPerUnit > kMostNsPerUnit ? 1 : 0;
  std::fprintf(out,
               "\nCharge of script statements: ns per work unit, worst first (bound %.0f ns; %zu "
               "rows over it, marked >>)\n",
               kMostNsPerUnit, over);
  std::fprintf(out, "   %-22s %-34s %14s %14s %10s  %s\n", "name", "scale", "ns/statement",
               "units/stmt", "ns/unit", "note");
  for (const Result& r : results) {
    const char* mark = r.measured && r.nsPerUnit > kMostNsPerUnit ? ">>" : "  ";
    if (r.measured) {
      std::fprintf(out, "%s %-22s %-34s %14.0f %14.1f %10.2f  %s\n", mark, r.name.c_str(),
                   r.scale.c_str(), r.nsPerStatement, r.unitsPerStatement, r.nsPerUnit,
                   r.note.c_str());
    } else {
      std::fprintf(out, "%s %-22s %-34s %14s %14s %10s  %s\n", mark, r.name.c_str(),
                   r.scale.c_str(), "-", "-", "-", r.note.c_str());
    }
  }
  if (!aliases.empty()) {
    std::fprintf(out, "\nMeasured through another name of the same code (%zu):", aliases.size());
    for (const std::string& name : aliases) std::fprintf(out, " %s;", name.c_str());
    std::fprintf(out, "\n");
  }
  std::fprintf(out, "\nNames no row measures (%zu):", uncovered.size());
  for (const std::string& name : uncovered) std::fprintf(out, " %s;", name.c_str());
  std::fprintf(out, "\n");
}

}  // namespace charge
