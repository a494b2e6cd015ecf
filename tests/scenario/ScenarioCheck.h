#pragma once

// Checks that a scenario is complete: every name a definition gives leads to
// another definition or to a file (pictures, atlas chips, sounds, music,
// battle maps), and the files that the engine itself asks for exist. The
// checks read the parsed script database directly, following "super" the way
// the engine's definition lookup does, and the asset files through the
// engine's data-file lookup (scenario folder, then default folder), so they
// must run with the current folder at the scenario's root and ScenarioFolder
// and DefaultFolder set.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/ScriptDatabase.h"

namespace scenariotest {

// Reads the chosen scenario's scripts into a new database (LoadAllScripts).
std::unique_ptr<ScriptDatabase> LoadScenarioScripts();

// The element of a key along the definition's "super" chain (at most 50
// definitions); null when no definition on the chain has it.
const ScriptElement* Lookup(const ScriptDatabase& db, std::string_view kind, std::string_view tag,
                            std::string_view key);
// The text of a single value, "" when absent.
std::string Text(const ScriptDatabase& db, std::string_view kind, std::string_view tag,
                 std::string_view key);
// The texts of a list or set value (list items that are numbers are kept).
std::vector<std::string> Names(const ScriptDatabase& db, std::string_view kind,
                               std::string_view tag, std::string_view key);
bool Defines(const ScriptDatabase& db, std::string_view kind, std::string_view tag);

// Every command statement of a definition's "block", nested ones included
// (if, else, while, battle).
struct Command {
  std::string name;
  std::vector<std::string> args;  // texts, numbers in decimal
};
std::vector<Command> Commands(const ScriptDatabase& db, std::string_view kind,
                              std::string_view tag);
bool HasBattleStatement(const ScriptDatabase& db, std::string_view kind, std::string_view tag);

// The chip names of both atlases (their indexes and the loose chip folders).
std::set<std::string> AtlasChipNames();

// All problems found, one readable line each (UTF-8); empty when the scenario
// is complete.
std::vector<std::string> CheckScenario(const ScriptDatabase& db);

// The sound effects and pictures that the engine itself asks for.
extern const std::vector<std::string> EngineSoundEffects;
extern const std::vector<std::string> EngineChips;

}  // namespace scenariotest
