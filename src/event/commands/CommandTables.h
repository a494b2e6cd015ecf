#pragma once

// The five script command tables, each a map from a lower-cased command name
// to its code in its executor: flow and presentation, world (powers, spots,
// units), variables and queries, battle troops, battle opening. Built once
// while the game loads; a name inserted twice keeps its first code.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

using CommandTable = std::map<std::string, std::int32_t, std::less<>>;

class CommandTables {
 public:
  CommandTable flow;
  CommandTable world;
  CommandTable variable;
  CommandTable troop;
  CommandTable battleOpening;

  // Fills the five tables, in the order above.
  void Build();
  void BuildFlowCommandTable();
  void BuildWorldCommandTable();
  void BuildVariableCommandTable();
  void BuildTroopCommandTable();
  void BuildBattleOpeningCommandTable();

  // Some table holds the (lower-cased) name.
  bool Knows(std::string_view name) const;
};

// The code of a lower-cased name in a table.
std::optional<std::int32_t> FindCommand(const CommandTable& table, std::string_view name);
