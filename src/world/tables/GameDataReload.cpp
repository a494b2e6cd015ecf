// The debug reparse of the scripts, with the cached skills compiled again.

#include "core/loop/Options.h"
#include "script/GameData.h"
#include "script/reader/ScriptLoader.h"
#include "world/skill/SkillData.h"

void GameData::ReloadScripts() {
  ReparseScripts(database_);
  if (DebugWords.count("skill") == 0) return;
  for (auto& [name, skill] : skills) {
    if (!skill) continue;
    // In place: the battle code keeps pointers to the records.
    *skill = SkillData();
    SkillData::Build(*this, name, *skill);
  }
}
