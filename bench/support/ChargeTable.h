#pragma once

// What the charge benchmark's harness (bench/support/ChargeHarness.h)
// measured, told: the names no row measures, the table worst first, and the
// same rows as tab-separated lines for tools that compare two runs
// (scripts/charge_compare.sh).

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "event/commands/CommandTables.h"
#include "event/expr/ConditionFunctions.h"
#include "event/expr/ExpresHelpers.h"
#include "support/ChargeHarness.h"

namespace charge {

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
// The results, worst first, with the rows listed as not measured after.
inline std::vector<Result> Ranked(const std::vector<Row>& rows) {
  std::vector<Result> results = Results();
  for (const Row& row : rows) {
    if (!row.notMeasured.empty()) {
      Result listed;
      listed.name = row.name;
      listed.scale = row.scale;
      listed.note = "not measured: " + row.notMeasured;
      results.push_back(listed);
    }
  }
  std::stable_sort(results.begin(), results.end(), [](const Result& a, const Result& b) {
    if (a.measured != b.measured) return a.measured;
    return a.nsPerUnit > b.nsPerUnit;
  });
  return results;
}

inline void PrintTable(std::FILE* out, const std::vector<std::string>& uncovered,
                       const std::vector<std::string>& aliases, const std::vector<Row>& rows) {
  const std::vector<Result> results = Ranked(rows);
  std::size_t over = 0;
  for (const Result& r : results) over += r.measured && r.nsPerUnit > kMostNsPerUnit ? 1 : 0;
  std::fprintf(out,
               "\nCharge of script statements: ns per work unit, worst first (bound %.0f ns; %zu "
               "rows over it, marked >>)\n",
               kMostNsPerUnit, over);
  std::fprintf(out, "   %-22s %-34s %14s %14s %10s %5s  %s\n", "name", "scale", "ns/statement",
               "units/stmt", "ns/unit", "reps", "note");
  for (const Result& r : results) {
    const char* mark = r.measured && r.nsPerUnit > kMostNsPerUnit ? ">>" : "  ";
    if (r.measured) {
      std::fprintf(out, "%s %-22s %-34s %14.0f %14.1f %10.2f %5d  %s\n", mark, r.name.c_str(),
                   r.scale.c_str(), r.nsPerStatement, r.unitsPerStatement, r.nsPerUnit,
                   r.repetitions, r.note.c_str());
    } else {
      std::fprintf(out, "%s %-22s %-34s %14s %14s %10s %5s  %s\n", mark, r.name.c_str(),
                   r.scale.c_str(), "-", "-", "-", "-", r.note.c_str());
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

// The same rows as tab-separated lines under a header line: name, scale,
// ns a statement, units a statement (exact: the units over the statements
// of one repetition), ns a unit, repetitions, note.
inline void WriteTable(std::FILE* out, const std::vector<Row>& rows) {
  // A note on one line (an error's text may hold line breaks).
  const auto flat = [](std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\t'; }, ' ');
    return text;
  };
  std::fprintf(out, "name\tscale\tns/statement\tunits/stmt\tns/unit\treps\tnote\n");
  for (const Result& r : Ranked(rows)) {
    if (r.measured) {
      std::fprintf(out, "%s\t%s\t%.0f\t%.6f\t%.3f\t%d\t%s\n", r.name.c_str(), r.scale.c_str(),
                   r.nsPerStatement, r.unitsPerStatement, r.nsPerUnit, r.repetitions,
                   flat(r.note).c_str());
    } else {
      std::fprintf(out, "%s\t%s\t-\t-\t-\t-\t%s\n", r.name.c_str(), r.scale.c_str(),
                   flat(r.note).c_str());
    }
  }
}

}  // namespace charge
