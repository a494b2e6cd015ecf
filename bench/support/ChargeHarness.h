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
// A row is measured in runs, each from the same state: before it, untimed,
// the random generator seeded again, the locals it writes emptied (the
// lists it reads made again only when a run changed them), its set-up and
// its statements before; after it, untimed, its statements after, the
// questions and notices dropped, and what it started (a fade, a title
// card) played to its end (bench/support/RunLeftovers.h). A first run is
// not counted (what the engine makes once and keeps); how many are counted
// follows from the work one is charged, never from time, and the least
// time of them stands. A row whose counted runs are charged differently
// leaves behind what changes the next run's work, and fails: its charge
// would depend on how often it ran. A row whose each run needs the game
// set up again (a battle to win) is run one run a call, the benchmark
// setting the game up between the calls.
//
// A battle row runs in a running battle instead: as the statements of a
// battle condition that holds (the battle's check tests the condition and
// runs its statements in one run of its own budget, as it does every ten
// frames), or, for the opening's commands, on the event stack as the
// opening runs them.

#include <malloc.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/WorkMeter.h"
#include "event/GameException.h"
#include "event/StatementBudget.h"
#include "flow/GameEvent.h"
#include "platform/sys/TextCodec.h"
#include "script/GameData.h"
#include "script/reader/ScriptFileReader.h"
#include "support/ChargeRow.h"
#include "support/RunLeftovers.h"

namespace charge {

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
    Guarded(result, [&] { return Run(row, result); });
    return Keep(result);
  }

  // A row whose each run needs the game set up again by the caller (a
  // battle to win): one run a call, the first not counted; the result
  // stands for the counted runs so far.
  Result MeasureAgain(const Row& row) {
    Result result{row.name, row.scale, 0, 0, 0, "", false};
    Guarded(result, [&] { return RunAgain(row, result); });
    return Keep(result);
  }

 private:
  // One repetition's measure.
  struct Repetition {
    double seconds = 0;
    std::int64_t statements = 0;
    std::int64_t units = 0;
    bool stopped = false;
  };

  // The events a row runs: its statement repeated, the statements before
  // and after each repetition, and the test of what it did (empty names for
  // none).
  struct Events {
    std::string measured;
    std::string before;
    std::string after;
    std::string held;  // the test of what it did, once defined
  };

  // Runs the measure; an error it gives, or throws in the row's set-up,
  // makes the result a failure that says why.
  template <class Measuring>
  static void Guarded(Result& result, Measuring measuring) {
    std::string error;
    try {
      error = measuring();
    } catch (const std::exception& e) {
      // Outside the runtime's own catch: the row's set-up.
      error = std::string("set-up: ") + platform::Cp932ToUtf8(e.what());
    }
    if (!error.empty()) {
      result.measured = false;
      result.note = "FAILED: " + error;
    }
  }

  // The result kept for the table, in place of an earlier one of the row.
  static Result Keep(const Result& result) {
    std::vector<Result>& results = Results();
    auto same = std::find_if(results.begin(), results.end(), [&](const Result& r) {
      return r.name == result.name && r.scale == result.scale;
    });
    if (same != results.end()) {
      *same = result;
    } else {
      results.push_back(result);
    }
    return result;
  }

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
    // Each run has the whole reserve of work, as after quiet frames.
    WorkMeter::PassFrames(StatementBudget::kFramesToFill);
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

  std::string Run(const Row& row, Result& result) {
    Events events;
    if (std::string error = Prepare(row, events); !error.empty()) return error;
    // A first run, not counted, finds what the engine makes once and
    // keeps (a lookup's memo, a variable made, a face's glyphs): the
    // counted runs start from the state it leaves.
    Repetition warm;
    if (std::string error = Repeat(row, events, warm); !error.empty()) return error;
    if (std::string error = Tidy(row, events); !error.empty()) return error;
    const int planned = row.repetitions > 0 ? row.repetitions : RepetitionsFor(warm.units);
    std::vector<Repetition> runs;
    while (static_cast<int>(runs.size()) < planned) {
      if (!runs.empty()) {
        if (std::string error = Tidy(row, events); !error.empty()) return error;
      }
      Repetition run;
      if (std::string error = Repeat(row, events, run); !error.empty()) return error;
      runs.push_back(run);
    }
    if (std::string error = CheckDone(row, events); !error.empty()) return error;
    if (std::string error = Tidy(row, events); !error.empty()) return error;
    return Combine(row, runs, result);
  }

  std::string RunAgain(const Row& row, Result& result) {
    const std::string key = row.name + "/" + row.scale;
    // The events are defined at the row's first call only: each event run
    // leaves a variable of its name, and new ones would make each call's
    // run find more.
    Events& events = againEvents_[key];
    if (std::string error = Prepare(row, events); !error.empty()) return error;
    Repetition run;
    if (std::string error = Repeat(row, events, run); !error.empty()) return error;
    if (std::string error = CheckDone(row, events); !error.empty()) return error;
    if (std::string error = Tidy(row, events); !error.empty()) return error;
    std::vector<Repetition>& runs = again_[key];
    // The first run of the row is not counted.
    if (!warmed_.insert(key).second) runs.push_back(run);
    if (runs.empty()) {
      result.note = "not measured: its first run is not counted";
      return "";
    }
    return Combine(row, runs, result);
  }

  // The row's place made ready and its events defined.
  std::string Prepare(const Row& row, Events& events) {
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
    // statement. Each row starts from a heap made whole again (once: the
    // trim walks the whole heap, and would leave each run's caches cold).
    malloc_trim(0);
    if (events.measured.empty()) {
      std::string body;
      for (int i = 0; i < row.repeat; ++i) body += (i ? "\n" : "") + Numbered(row.statement, i);
      events.measured = Define(body);
      if (events.measured.empty()) return "the statement does not parse: " + parseError_;
      if (!row.before.empty() && (events.before = Define(row.before)).empty())
        return "the statements before it do not parse";
      if (!row.after.empty() && (events.after = Define(row.after)).empty())
        return "the statements after it do not parse";
    }
    // Definitions parsed (the row's events, a test of what a row did)
    // change the database's generation, which empties the memo of
    // definition lookups at the next lookup: a lookup now, untimed and
    // uncharged, and not the run's first, pays for it.
    data_.HasProperty("unit", std::string_view("level"), "charge_bench");
    locals_.clear();
    for (const std::string* text : {&row.statement, &row.before, &row.after}) {
      for (const std::string& name : LocalsNamed(*text)) {
        if (std::find(locals_.begin(), locals_.end(), name) == locals_.end())
          locals_.push_back(name);
      }
    }
    MakeInputs(row);
    return "";
  }

  // The names of the locals a script's text reads or writes ("@name").
  static std::vector<std::string> LocalsNamed(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
      std::size_t end = ++at;
      while (end < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_'))
        ++end;
      if (end > at) names.push_back(text.substr(at, end - at));
      at = end;
    }
    return names;
  }

  // The row's lists made: the locals it names that they fill are its
  // inputs, kept with their lengths, and the others are its scratch.
  void MakeInputs(const Row& row) {
    flow_.locals.Clear();
    if (row.lists) row.lists(flow_);
    inputs_.clear();
    scratch_.clear();
    for (const std::string& name : locals_) {
      if (const TextList* list = flow_.locals.Find(name)) {
        inputs_.emplace_back(name, list->size());
      } else {
        scratch_.push_back(name);
      }
    }
  }

  // A run changed the length of a list the row reads (or dropped it).
  bool InputsChanged() const {
    return std::any_of(inputs_.begin(), inputs_.end(), [this](const auto& input) {
      const TextList* list = flow_.locals.Find(input.first);
      return list == nullptr || list->size() != input.second;
    });
  }

  // What the last run did, checked before it is undone; an error text or
  // empty.
  std::string CheckDone(const Row& row, Events& events) {
    Settle();
    if (row.check) {
      const std::string wrong = row.check(data_, flow_);
      if (!wrong.empty()) return wrong;
    }
    const std::string holds = row.holdsAfter ? row.holdsAfter() : row.holds;
    if (!holds.empty()) {
      // The test of a fixed expression is defined once for the row: each
      // event run leaves a variable of its name.
      std::string test = row.holdsAfter ? "" : events.held;
      if (test.empty()) {
        test =
            Define("set(charge_bench_held, 0)\nif (" + holds + ") {\nset(charge_bench_held, 1)\n}");
        if (!row.holdsAfter) events.held = test;
      }
      const std::string error = RunUntimed(test);
      if (!error.empty()) return "testing what it did: " + error;
      if (data_.GetVar("charge_bench_held").number != 1) return "does not hold: " + holds;
    }
    return "";
  }

  // The counted runs as the row's result: the least run's time, the
  // charge of all of them, which must be the same for each unless the row
  // grows.
  static std::string Combine(const Row& row, const std::vector<Repetition>& runs, Result& result) {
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
  // and the timed run. An error text, or empty.
  std::string Repeat(const Row& row, const Events& events, Repetition& run) {
    Settle();
    // The same random numbers: a unit made goes to the same place.
    SeedRand(kSeed);
    // The lists the row reads, made once for the row and again only when a
    // run changed one's length: made before each run, they would leave the
    // caches to the run cold. The other locals its statements name start
    // empty.
    if (InputsChanged()) MakeInputs(row);
    for (const std::string& name : scratch_) flow_.locals.Replace(name, {});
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
    run.units = flow_.statementBudget.WorkDone();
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
  // The locals the row's statements name: those its lists fill, with
  // their lengths, and the others.
  std::vector<std::string> locals_;
  std::vector<std::pair<std::string, std::size_t>> inputs_;
  std::vector<std::string> scratch_;
  // The rows measured again: their counted runs, and those that ran their
  // first.
  std::map<std::string, std::vector<Repetition>> again_;
  std::set<std::string> warmed_;
  std::map<std::string, Events> againEvents_;
  std::string parseError_;
  bool battleEvent_ = false;
  // The event stack's frames that a row leaves as they are.
  std::size_t kept_ = 0;
};

}  // namespace charge
