// Selections that depend on the current scenario: story blocks and friend
// powers.

#include "script/GameData.h"

namespace {

// The definition's own set under the key; null when it has none.
const ScriptSet* OwnSet(const ScriptKeyMap& definition, std::string_view key) {
  return dynamic_cast<const ScriptSet*>(FindKey(definition, key));
}

}  // namespace

const std::vector<const ScriptBlock*>& GameData::GetStoryBlocks(bool fight) {
  storyBlocks_.clear();
  for (const auto& [tag, definition] : *database_.FindKind("story")) {
    auto* fightValue = dynamic_cast<const ScriptData*>(FindKey(definition, "fight"));
    bool isFight = fightValue && fightValue->text == "on";
    if (isFight != fight) continue;
    const ScriptSet* friends = OwnSet(definition, "friend");
    if (friends && friends->names.count(scenario_) == 0) continue;
    if (auto* block = dynamic_cast<const ScriptBlock*>(FindKey(definition, "block"))) {
      storyBlocks_.push_back(block);
    }
  }
  return storyBlocks_;
}

const std::vector<std::string>& GameData::GetScenarioFriendPowers() {
  friendPowers_.clear();
  for (const auto& [tag, definition] : *database_.FindKind("power")) {
    const ScriptSet* friends = OwnSet(definition, "friend");
    if (friends && friends->names.count(scenario_) != 0) friendPowers_.push_back(tag);
  }
  return friendPowers_;
}
