#pragma once

// The five script command tables, each a map from a lower-cased command name
// to its code in its executor: flow and presentation, world (powers, spots,
// units), variables and queries, battle troops, battle opening. Built once
// while the game loads; a name inserted twice keeps its first code.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
  bool Knows(std::string_view name) const { return Codes(name) != nullptr; }
  // The name's code in each table, in table order (Unset where a table does
  // not hold it); null when no table holds it. One look-up serves the whole
  // dispatch chain of a statement.
  using Codes5 = std::array<std::int32_t, 5>;
  const Codes5* Codes(std::string_view name) const;

 private:
  void BuildIndex();
  std::unordered_map<std::string, Codes5> index_;
};

// The code of a lower-cased name in a table.
std::optional<std::int32_t> FindCommand(const CommandTable& table, std::string_view name);
