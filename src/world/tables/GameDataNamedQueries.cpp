// Questions about named definitions that the records ask: level variants of
// a key, a unit's voice list, skill and skill-set names and lists,
// attributes and a movetype's resistances.

#include <algorithm>
#include <cstdlib>

#include "core/Random.h"
#include "core/Sjis.h"
#include "core/loop/Options.h"
#include "platform/window/MessageBox.h"
#include "script/GameData.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

// The decimal number at the start of a text: spaces skipped, an optional
// sign, digits up to the first other character; 0 without digits.
std::int32_t LeadingNumber(std::string_view text) {
  // "12ab" gives 12, "-5" gives -5, and "+-3" gives 0 because only one sign is taken.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Capped after each digit, so the 64-bit value cannot overflow however long the digits run.
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

// Picks the variant with the highest level that is not above the given one. With variants for 5
// and 10, level 7 reads "key@@5", level 10 reads "key@@10", and level 4 falls back to the plain
// key, as does a name without a definition.
ScriptData GameData::GetLevelVariantProperty(Text name, Text kind, Text key,
                                             std::int32_t level) const {
  const ScriptKeyMap* definition = database_.FindDefinition(kind, name);
  if (!definition) return GetScenarioProperty(name, key, kind);
  const std::string prefix = std::string(key) + "@@";
  std::vector<std::int32_t> levels;
  for (const auto& [ownKey, element] : *definition) {
    if (ownKey.size() <= prefix.size() || ownKey.find(prefix) == std::string::npos) continue;
    std::int32_t number = LeadingNumber(std::string_view(ownKey).substr(prefix.size()));
    // A suffix that yields 0, such as one without digits, is not taken as a level.
    if (number != 0) levels.push_back(number);
  }
  std::sort(levels.begin(), levels.end());
  auto above = std::upper_bound(levels.begin(), levels.end(), level);
  if (above == levels.begin()) return GetScenarioProperty(name, key, kind);
  return GetScenarioProperty(name, prefix + std::to_string(*(above - 1)), kind);
}

// Gathers the unit's tags (its voice types, the word and its sex), then tries the voices in random
// order and takes the first that fits. The unit's own voice types replace those of its class and
// are not merged with them; with neither there is no voice.
ScriptBlock GameData::SelectVoiceList(const UnitData& unit, Text word) const {
  const ScriptTagMap* voices = database_.FindKind("voice");
  if (!voices || voices->empty()) return {};
  std::set<std::string> types = GetScenarioPropertySet(unit.definition, "unit", "voice_type").names;
  if (types.empty()) types = GetScenarioPropertySet(unit.unitClass, "class", "voice_type").names;
  if (types.empty()) return {};
  std::set<std::string> tags = types;
  tags.insert(std::string(word));
  tags.insert(unit.sex == 2 ? "female" : "male");

  std::vector<const std::string*> order;
  for (const auto& [tag, definition] : *voices) order.push_back(&tag);
  // Shuffles from the back, swapping each place with a random one at or before it. This relies on
  // RandInt staying below its second argument: at the first step, j equal to i would lie past the
  // end.
  for (std::size_t i = order.size(); i > 1; --i) {
    std::size_t j = static_cast<std::size_t>(RandInt(0, static_cast<std::int32_t>(i)));
    std::swap(order[i - 1], order[j]);
  }
  for (const std::string* tag : order) {
    const ScriptKeyMap& definition = voices->find(*tag)->second;
    auto* own = dynamic_cast<const ScriptSet*>(FindKey(definition, "voice_type"));
    if (!own) continue;
    // One shared tag in delskill rules the voice out, whereas every tag in its voice_type must be
    // among the unit's. A voice asking for a type and "female" thus fits only units of that type
    // whose sex is 2.
    if (auto* excluded = dynamic_cast<const ScriptSet*>(FindKey(definition, "delskill"))) {
      bool hit = std::any_of(tags.begin(), tags.end(),
                             [excluded](const std::string& t) { return excluded->names.count(t); });
      if (hit) continue;
    }
    bool all = std::all_of(own->names.begin(), own->names.end(),
                           [&tags](const std::string& t) { return tags.count(t) > 0; });
    if (!all) continue;
    // A master prefers the "power" lines and falls back to "spot" when there are none. The search
    // ends at this voice even if its list is empty.
    if (unit.master) {
      ScriptBlock list = CollectPropertyList(*tag, "voice", "power");
      if (!list.items.empty()) return list;
    }
    return CollectPropertyList(*tag, "voice", "spot");
  }
  return {};
}

// The message appears only in debug mode and does not alter the result, so callers must still act
// on false.
bool GameData::CheckSkillName(Text name) const {
  if (HasProperty("skillset", std::nullopt, name) || HasProperty("skill", std::nullopt, name)) {
    return true;
  }
  if (DebugMode && !DebugWords.count("skillcheckoff")) {
    platform::ShowMessage(Sjis("未設定スキル") + std::string(name) +
                          Sjis("が記されてます。ユニットのskill欄の記述を見直してください"));
  }
  return false;
}

// Sets are asked first, so a name defined as both gives the set's name. A set without members gets
// the same text as an unknown name.
std::string GameData::GetSkillName(Text name) const {
  if (HasProperty("skillset", std::nullopt, name)) {
    if (GetPropertyList("member", "skillset", name, ListMode::FirstHolder).items.empty()) {
      return Sjis("不正スキル");
    }
    return GetProperty(name, "name", "skillset").text;
  }
  if (HasProperty("skill", std::nullopt, name)) return GetProperty(name, "name", "skill").text;
  return Sjis("不正スキル");
}

// Members are returned as written, without a check that each is a defined skill; an unknown name
// gives an empty list.
std::vector<std::string> GameData::GetSkillListNames(Text name) const {
  if (HasProperty("skillset", std::nullopt, name))
    return ListTexts(GetPropertyList("member", "skillset", name, ListMode::FirstHolder));
  if (HasProperty("skill", std::nullopt, name)) return {std::string(name)};
  return {};
}

// Searches backwards from a skill to its set. When several sets list the skill, the first in the
// map's order decides, even if it lacks the key.
std::string GameData::GetSkillsetProperty(Text skillName, Text key) const {
  const ScriptTagMap* sets = database_.FindKind("skillset");
  if (!sets) return std::string();
  for (const auto& [tag, definition] : *sets) {
    std::vector<std::string> members =
        ListTexts(GetPropertyList("member", "skillset", tag, ListMode::FirstHolder));
    if (std::find(members.begin(), members.end(), skillName) != members.end()) {
      return GetProperty(tag, key, "skillset").text;
    }
  }
  return std::string();
}

// All attributes are keys of one definition that is itself called "attribute"; the text of an
// entry is its name and the number its value.
std::string GameData::GetAttributeName(Text key) const {
  return GetProperty("attribute", key, "attribute").text;
}

std::int32_t GameData::GetAttributeValue(Text key) const {
  return GetProperty("attribute", key, "attribute").number;
}

std::map<std::string, std::int32_t> GameData::GetMovetypeConsti(Text movetype) const {
  std::map<std::string, std::int32_t> result;
  ScriptBlock list = GetPropertyList("consti", "movetype", movetype, ListMode::FirstHolder);
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    ScriptData item = ListItem(list, i);
    // The first entry of an attribute wins, as emplace leaves an existing key alone. Numbers are
    // held to 0..10, so 14 is stored as 10.
    result.emplace(item.text, std::clamp(item.number, 0, 10));
  }
  return result;
}
