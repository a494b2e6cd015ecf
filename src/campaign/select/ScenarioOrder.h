#pragma once

// Which scenarios the selection screen offers and in which order. A
// scenario is hidden only by an "enable" of exactly "off". Its place is its
// own "sortkey" (absent 0, not a number: the unset value) plus an offset the
// context list "narabijun" may give it (pairs of an encoded name and a
// number); equal places go by name.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class GameData;
class ScriptBlock;

using OrderOffsets = std::map<std::string, std::int32_t, std::less<>>;

// "0" -> "9", "A" -> "Z", "a" -> "z", "_" kept, every other byte one less.
std::string DecodeScenarioName(std::string_view encoded);
// Whole pairs only; the first pair of a name wins.
OrderOffsets BuildOrderOffsets(const ScriptBlock& list);

// Which scenarios to collect: every enabled one, or one of the two groups
// (negative sort keys, and sort keys of 0 or more).
enum class ScenarioGroup { All, Negative, NonNegative };

class ScenarioOrder {
 public:
  ScenarioOrder(const GameData& data, OrderOffsets offsets)
      : data_(&data), offsets_(std::move(offsets)) {}
  // Sort key plus offset, computed wide so that neither overflows.
  std::int64_t Key(const std::string& scenario) const;
  bool operator()(const std::string& a, const std::string& b) const;

 private:
  const GameData* data_;
  OrderOffsets offsets_;
};

// The scenario's own "sortkey": 0 when absent, the unset value when it is
// not a number.
std::int32_t ScenarioSortKey(const GameData& data, const std::string& scenario);
bool IsScenarioEnabled(const GameData& data, const std::string& scenario);
// The enabled scenarios of the group, in definition-name order.
std::vector<std::string> CollectScenarios(const GameData& data, ScenarioGroup group);
// The description shown for a scenario: the key of its name in the
// definition "detail" when there is one, else the scenario's "text".
std::string ScenarioDescription(const GameData& data, const std::string& scenario);
// Collected and sorted with the offsets.
std::vector<std::string> OrderedScenarios(const GameData& data, ScenarioGroup group,
                                          const OrderOffsets& offsets);
