#pragma once

// Checks that a scenario is complete: every name a definition gives leads to
// another definition or to a file (pictures, atlas chips, sounds, music,
// battle maps), and the files that the engine itself asks for exist. The
// checks read the definitions through the game data's definition lookup
// (inheritance through "super", instance suffixes cut) and the asset files
// through the engine's data-file lookup (scenario folder, then default
// folder), so they must run with the current folder at the scenario's root
// and ScenarioFolder and DefaultFolder set.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "script/GameData.h"
#include "script/tree/ScriptDatabase.h"

namespace scenariotest {

// Reads the chosen scenario's scripts into a new game data object's database
// (LoadAllScripts), with the built-in skills added as the game adds them.
std::unique_ptr<GameData> LoadScenarioScripts();

// The text of a single value along the definition's chain, "" when absent.
std::string Text(const GameData& db, std::string_view kind, std::string_view tag,
                 std::string_view key);
// The number of a single value, 0 when absent.
std::int32_t Number(const GameData& db, std::string_view kind, std::string_view tag,
                    std::string_view key);
// Some definition on the chain holds the key.
bool Has(const GameData& db, std::string_view kind, std::string_view tag, std::string_view key);
// The texts of a set, a list (numbers included) or a single value.
std::vector<std::string> Names(const GameData& db, std::string_view kind, std::string_view tag,
                               std::string_view key);
bool Defines(const GameData& db, std::string_view kind, std::string_view tag);

// Every command statement of a definition's "block", nested ones included
// (if, else, while, battle).
struct Command {
  std::string name;
  std::vector<std::string> args;  // texts, numbers in decimal
};
std::vector<Command> Commands(const GameData& db, std::string_view kind, std::string_view tag);
bool HasBattleStatement(const GameData& db, std::string_view kind, std::string_view tag);

// The chip names of both atlases (their indexes and the loose chip folders).
std::set<std::string> AtlasChipNames();

// All problems found, one readable line each (UTF-8); empty when the scenario
// is complete.
std::vector<std::string> CheckScenario(const GameData& db);

// The sound effects, music and pictures that the engine itself asks for by
// name.
extern const std::vector<std::string> EngineSoundEffects;
extern const std::vector<std::string> EngineMusic;
extern const std::vector<std::string> EngineChips;

}  // namespace scenariotest
