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
// A row is measured in repetitions, each from the same state: its lists
// made again and its statements before run, untimed; after it, untimed,
// its statements after and the harness's tidying undo what it left. How
// many repetitions follows from the work one is charged, never from time,
// and the least time of them stands. A row whose repetitions are charged
// differently leaves behind what changes the next one's work, and fails:
// its charge would depend on how often it ran.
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
#include <functional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "event/GameException.h"
#include "event/StatementBudget.h"
#include "flow/GameEvent.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "support/RunLeftovers.h"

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
  // Before each run, untimed: the event-local lists it reads (the locals
  // are emptied first).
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
  // Runs once: what it ends cannot be set up again here (a battle won).
  bool once = false;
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

class Harness {
 public:
  // The random generator's seed at the start of each run.
  static constexpr std::uint32_t kSeed = 1;

  // tidy runs after each repetition, untimed: it undoes what any statement
  // leaves beyond its own row (the questions and notices queued); null for
  // nothing.
  Harness(GameEvent& flow, GameData& data, std::function<void()> tidy = nullptr)
      : flow_(flow), data_(data), tidy_(std::move(tidy)) {}

  // Measures the row; keeps the result and returns it. A row that did not
  // do what it meant is not measured and says why.
  Result Measure(const Row& row) {
    Result result{row.name, row.scale, 0, 0, 0, "", false};
    std::string error;
    try {
      error = Run(row, result);
    } catch (const std::exception& e) {
      // Outside the runtime's own catch: the row's set-up.
      error = std::string("set-up: ") + platform::Cp932ToUtf8(e.what());
    }
    if (!error.empty()) {
      result.measured = false;
      result.note = "FAILED: " + error;
    }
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

  // One repetition's measure.
  struct Repetition {
    double seconds = 0;
    std::int64_t statements = 0;
    std::int64_t units = 0;
    bool stopped = false;
  };

  // The events a row runs: its statement repeated, and the statements
  // before and after each repetition (empty names for none).
  struct Events {
    std::string measured;
    std::string before;
    std::string after;
  };

  std::string Run(const Row& row, Result& result) {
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
    std::string body;
    for (int i = 0; i < row.repeat; ++i) body += (i ? "\n" : "") + Numbered(row.statement, i);
    Events events;
    events.measured = Define(body);
    if (events.measured.empty()) return "the statement does not parse: " + parseError_;
    if (!row.before.empty() && (events.before = Define(row.before)).empty())
      return "the statements before it do not parse";
    if (!row.after.empty() && (events.after = Define(row.after)).empty())
      return "the statements after it do not parse";

    // A first run, not counted, finds what the engine makes once and
    // keeps (a lookup's memo, a variable made, a face's glyphs): the
    // counted runs start from the state it leaves.
    Repetition warm;
    if (!row.once) {
      if (std::string error = Repeat(row, events, warm); !error.empty()) return error;
      if (std::string error = Tidy(row, events); !error.empty()) return error;
    }
    const int planned = row.once              ? 1
                        : row.repetitions > 0 ? row.repetitions
                                              : RepetitionsFor(warm.units);
    std::vector<Repetition> runs;
    while (static_cast<int>(runs.size()) < planned) {
      if (!runs.empty()) {
        if (std::string error = Tidy(row, events); !error.empty()) return error;
      }
      Repetition run;
      if (std::string error = Repeat(row, events, run); !error.empty()) return error;
      runs.push_back(run);
    }
    // What the last run did is checked before it is undone.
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
    if (std::string error = Tidy(row, events); !error.empty()) return error;
    const Repetition& first = runs.front();
    if (first.statements == 0) return "ran no statement";
    std::int64_t statements = 0;
    std::int64_t units = 0;
    std::int64_t fewest = first.units;
    std::int64_t most = first.units;
    for (const Repetition& run : runs) {
      if (run.statements != first.statements || (!row.grows && run.units != first.units)) {
        return "its runs differ (" + std::to_string(first.statements) + " statements charged " +
               std::to_string(first.units) + " units, then " + std::to_string(run.statements) +
               " charged " + std::to_string(run.units) + "): a run leaves what changes the next";
      }
      statements += run.statements;
      units += run.units;
      fewest = std::min(fewest, run.units);
      most = std::max(most, run.units);
    }
    const Repetition& least = *std::min_element(
        runs.begin(), runs.end(),
        [](const Repetition& a, const Repetition& b) { return a.seconds < b.seconds; });
    result.measured = true;
    result.repetitions = static_cast<int>(runs.size());
    result.seconds = least.seconds;
    result.nsPerStatement = least.seconds * 1e9 / static_cast<double>(least.statements);
    result.unitsPerStatement = static_cast<double>(units) / static_cast<double>(statements);
    result.nsPerUnit = least.units > 0 ? least.seconds * 1e9 / static_cast<double>(least.units) : 0;
    if (least.stopped) result.note = "stopped";
    if (fewest != most) {
      if (!result.note.empty()) result.note += "; ";
      result.note += "runs charged " + std::to_string(fewest) + " to " + std::to_string(most);
    }
    return "";
  }

  // One repetition from the row's state: its lists and statements before,
  // the timed run, the statements after and the tidying. An error text, or
  // empty.
  std::string Repeat(const Row& row, const Events& events, Repetition& run) {
    Settle();
    // What the rows and repetitions before left freed stays in the
    // allocator's bins: after lists of a million names, a later run's few
    // allocations would each sort through them, a cost of what ran before
    // and not of the statement. Each run starts from a heap made whole
    // again.
    malloc_trim(0);
    // The same random numbers: a unit made goes to the same place.
    SeedRand(kSeed);
    flow_.locals.Clear();
    if (row.lists) row.lists(flow_);
    if (row.setUp) row.setUp();
    if (flow_.root != nullptr) leftovers_.Note(*flow_.root);
    if (!events.before.empty()) {
      if (std::string error = RunUntimed(events.before); !error.empty())
        return "before the statement: " + error;
    }
    Settle();
    if (!battleEvent_) flow_.StartEvent(events.measured, nullptr, nullptr, false);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    try {
      if (battleEvent_) {
        Start(events.measured);
      } else {
        flow_.RunEventScript(false, true);
      }
    } catch (const GameException& e) {
      error = e.what();
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A battle event's condition is not the row's statement.
    run.statements = StatementBudget::kStatementsPerRun - flow_.statementBudget.StatementsLeft() -
                     (battleEvent_ ? 1 : 0);
    run.units =
        StatementBudget::kWorkPerRun - std::max<std::int64_t>(flow_.statementBudget.WorkLeft(), 0);
    if (!error.empty() && !row.stops) return platform::Cp932ToUtf8(error);
    if (row.stops && error.empty()) return "ran to its end: expected a stop";
    run.stopped = !error.empty();
    return "";
  }

  // After a run, untimed: the row's statements after it and the tidying.
  std::string Tidy(const Row& row, const Events& events) {
    if (row.tearDown) row.tearDown(flow_);
    if (!events.after.empty()) {
      if (std::string error = RunUntimed(events.after); !error.empty())
        return "after the statement: " + error;
    }
    Settle();
    // The questions and notices go first: a territory's fire waits while
    // one is open.
    if (tidy_) tidy_();
    if (flow_.root != nullptr) leftovers_.Finish(*flow_.root);
    if (tidy_) tidy_();
    return "";
  }

  GameEvent& flow_;
  GameData& data_;
  std::function<void()> tidy_;
  RunLeftovers leftovers_;
  std::string parseError_;
  bool battleEvent_ = false;
  // The event stack's frames that a row leaves as they are.
  std::size_t kept_ = 0;
};

}  // namespace charge
