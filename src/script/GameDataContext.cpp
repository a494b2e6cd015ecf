// The context settings and the sound table.

#include "script/GameData.h"
#include "script/WorkCharges.h"

// The first answer for a key is kept in contextInts_, even when it came from defaultValue. While
// that entry stays, a later call with another default gets the earlier number: ask with 5 for a
// missing key, then with 9, and both calls return 5.
std::int32_t GameData::GetContextInt(Text key, std::int32_t defaultValue) {
  ChargeLookup(key, contextInts_.size());
  auto it = contextInts_.find(key);
  if (it != contextInts_.end()) return it->second;
  ScriptBlock list = GetContextList(key);
  std::int32_t value = list.items.empty() ? defaultValue : ListItem(list, 0).number;
  contextInts_.emplace(std::string(key), value);
  return value;
}

const std::string& GameData::GetContextString(Text key, Text defaultValue) {
  ChargeLookup(key, contextStrings_.size());
  auto it = contextStrings_.find(key);
  if (it != contextStrings_.end()) return it->second;
  ScriptBlock list = GetContextList(key);
  std::string value = list.items.empty() ? std::string(defaultValue) : ListItem(list, 0).text;
  // The default is stored as a string of its own before a reference is returned, so the result
  // refers to the map's entry and not to the caller's argument.
  return contextStrings_.emplace(std::string(key), std::move(value)).first->second;
}

ScriptBlock GameData::GetContextList(Text key) const {
  return GetPropertyList(key, "context", "context", ListMode::FirstHolder);
}

ScriptBlock GameData::GetWorkspaceList(Text key) const {
  return GetPropertyList(key, "workspace", "workspace", ListMode::FirstHolder);
}

const ScriptKeyMap& GameData::GetSoundTable() const {
  // Static, so the reference returned for a missing table outlives the call.
  static const ScriptKeyMap empty;
  const ScriptKeyMap* sound = database_.FindDefinition("sound", "sound");
  return sound ? *sound : empty;
}
