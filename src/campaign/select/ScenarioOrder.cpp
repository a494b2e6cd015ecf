/*
 * Picks the scenarios to offer and puts them in order. CollectScenarios filters the definitions by
 * enable state and group, and OrderedScenarios sorts the result with ScenarioOrder, which adds the
 * offsets from BuildOrderOffsets to each sort key. Nothing is cached, so every comparison reads
 * the keys from the game data again.
 */
#include "campaign/select/ScenarioOrder.h"

#include <algorithm>

#include "core/Unset.h"
#include "script/GameData.h"
#include "script/tree/ScriptDatabase.h"
#include "script/reader/ScriptTokenizer.h"

namespace {
constexpr std::string_view kScenario = "scenario";
}  // namespace

std::string DecodeScenarioName(std::string_view encoded) {
  std::string name;
  name.reserve(encoded.size());
  // Undoes a shift by one within digits and letters, wrapping at their ends: "TDFO_2" becomes
  // "SCEN_1", and "A0" becomes "Z9".
  for (char c : encoded) {
    switch (c) {
      case '0':
        name += '9';
        break;
      case 'A':
        name += 'Z';
        break;
      case 'a':
        name += 'z';
        break;
      case '_':
        name += '_';
        break;
      default:
        name += static_cast<char>(static_cast<unsigned char>(c) - 1);
        break;
    }
  }
  return name;
}

OrderOffsets BuildOrderOffsets(const ScriptBlock& list) {
  OrderOffsets offsets;
  // The bound i + 1 drops a name left without a number at the end, and emplace leaves an earlier
  // entry for the same name untouched.
  for (std::size_t i = 0; i + 1 < list.items.size(); i += 2) {
    const ScriptData name = ListItem(list, i);
    const ScriptData offset = ListItem(list, i + 1);
    offsets.emplace(DecodeScenarioName(name.text), offset.number);
  }
  return offsets;
}

std::int32_t ScenarioSortKey(const GameData& data, const std::string& scenario) {
  if (!data.HasOwnProperty(kScenario, "sortkey", scenario)) return 0;
  const ScriptData value = data.GetOwnProperty(scenario, "sortkey", kScenario);
  return IsNumberToken(value.text) ? value.number : Unset;
}

bool IsScenarioEnabled(const GameData& data, const std::string& scenario) {
  return data.GetProperty(scenario, "enable", kScenario).text != "off";
}

std::int64_t ScenarioOrder::Key(const std::string& scenario) const {
  std::int64_t key = ScenarioSortKey(*data_, scenario);
  if (auto offset = offsets_.find(scenario); offset != offsets_.end()) key += offset->second;
  return key;
}

bool ScenarioOrder::operator()(const std::string& a, const std::string& b) const {
  const std::int64_t ka = Key(a);
  const std::int64_t kb = Key(b);
  // Comparing names on a tie makes the order of distinct scenarios independent of how they were
  // collected.
  if (ka != kb) return ka < kb;
  return a < b;
}

std::vector<std::string> CollectScenarios(const GameData& data, ScenarioGroup group) {
  std::vector<std::string> names;
  const ScriptTagMap* scenarios = data.Database().FindKind(kScenario);
  if (scenarios == nullptr) return names;
  for (const auto& entry : *scenarios) {
    const std::string& name = entry.first;
    if (!IsScenarioEnabled(data, name)) continue;
    if (group != ScenarioGroup::All) {
      // The group depends on the sort key alone. A key of 5 with an offset of -10 sorts at -5 yet
      // stays in the non-negative group.
      const bool negative = ScenarioSortKey(data, name) < 0;
      if (negative != (group == ScenarioGroup::Negative)) continue;
    }
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> OrderedScenarios(const GameData& data, ScenarioGroup group,
                                          const OrderOffsets& offsets) {
  std::vector<std::string> names = CollectScenarios(data, group);
  std::stable_sort(names.begin(), names.end(), ScenarioOrder(data, offsets));
  return names;
}

std::string ScenarioDescription(const GameData& data, const std::string& scenario) {
  if (data.HasProperty("detail", scenario, "detail")) {
    return data.GetProperty("detail", scenario, "detail").text;
  }
  return data.GetProperty(scenario, "text", kScenario).text;
}
