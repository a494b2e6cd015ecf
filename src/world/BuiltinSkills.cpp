/*
 * Builds two skill definitions in code, out of the same data nodes that script values use, and
 * puts them in the database's skill map. Both go through one helper that leaves a name already
 * present untouched, so this must run after the scripts' own skills are stored.
 */
#include "world/BuiltinSkills.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "script/tree/ScriptDatabase.h"
#include "script/tree/ScriptElement.h"

namespace {

struct Entry {
  const char* key;
  const char* text;  // nullptr for a number
  std::int32_t number;
};

void AddSkill(ScriptTagMap& skills, const char* name, std::initializer_list<Entry> entries,
              std::initializer_list<std::int32_t> colour) {
  if (skills.find(name) != skills.end()) return;
  // Indexing creates the entry, so the check for an existing name has to come first.
  ScriptKeyMap& definition = skills[name];
  for (const Entry& entry : entries) {
    // A null text selects the number: "a" becomes an empty text with 224, while "image" becomes
    // "o_flash" with 0.
    auto value = entry.text ? std::make_unique<ScriptData>(entry.text, 0)
                            : std::make_unique<ScriptData>(std::string(), entry.number);
    StoreFirst(definition, entry.key, std::move(value));
  }
  auto list = std::make_unique<ScriptBlock>();
  for (std::int32_t component : colour) {
    list->items.push_back(std::make_shared<ScriptData>(std::string(), component));
  }
  StoreFirst(definition, "color", std::move(list));
}

}  // namespace

void AddBuiltinSkillDefinitions(ScriptDatabase& database) {
  ScriptTagMap& skills = *database.EditKind("skill");
  AddSkill(skills, "MissileFlash",
           {{"w", nullptr, 64},
            {"h", nullptr, 64},
            {"a", nullptr, 224},
            {"image", "o_flash", 0},
            {"anime", nullptr, 8},
            {"time", nullptr, 32},
            {"bright", "on", 0}},
           {96, 96, 96});
  AddSkill(
      skills, "BreakFire",
      {{"a", nullptr, 200}, {"image", "o_charge", 0}, {"anime", nullptr, 8}, {"time", nullptr, 32}},
      {255, 255, 192});
}
