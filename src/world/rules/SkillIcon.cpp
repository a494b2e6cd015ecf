// A skill's display name and its layered icon.

#include "world/rules/SkillIcon.h"

#include <algorithm>

#include "core/image/IconStrips.h"
#include "script/GameData.h"
#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

bool Holds(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string SkillData::GetName() const {
  return gameData ? gameData->GetProperty(name, "name", "skill").text : std::string();
}

// Needs a skill with game data, which is read without a test; GetIcon checks it first.
SkillIconLayers GetSkillIconLayers(const SkillData& skill, const UnitData* unit, bool full) {
  GameData& data = *skill.gameData;
  SkillIconLayers layers;
  auto add = [&layers](const std::string& image, std::int32_t alpha) {
    layers.names.push_back(image);
    layers.alphas.push_back(alpha);
  };
  std::string marker;
  // A status skill is marked by its own type, whoever the unit is: 0 and 2 as leader, 3 as assist,
  // other types not at all.
  if (skill.func == SkillKind::Status) {
    const std::int32_t type = data.GetProperty(skill.name, "type", "skill").number;
    if (type == 0 || type == 2) {
      add(data.GetContextString("skillicon_leader", "_leader.png"), 0);
      marker = "@ld@";
    } else if (type == 3) {
      add(data.GetContextString("skillicon_assist", "_assist.png"), 0);
      marker = "@asst@";
    }
  } else if (unit) {
    if (data.HasItemWindow() && Holds(unit->itemSkills, skill.name)) {
      add(data.GetContextString("skillicon_item", "_item.png"), 0);
      marker = "@item@";
    }
    if (unit->GetLeaderSkills().count(skill.name)) {
      add(data.GetContextString("skillicon_leader", "_leader.png"), 0);
      marker = "@ld@";
    } else if (!Holds(unit->skills, skill.name)) {
      add(data.GetContextString("skillicon_add", "_add.png"), 0);
      marker = "@add@";
    }
  }
  // The marker keeps the same skill apart in the cache: "fire" and "@ld@fire" are two icons. The
  // key is complete here, so it comes out the same with or without full.
  layers.key = marker + skill.name;
  if (!full) return layers;

  if (skill.allfunc && skill.special == 0)
    add(data.GetContextString("skillicon_all", "_all.png"), 0);
  const ScriptBlock icons =
      data.GetPropertyList("icon", "skill", skill.name, ListMode::FirstHolder);
  // Each entry gives an image name and, as its number, the blend value.
  for (std::size_t i = 0; i < icons.items.size(); ++i) {
    ScriptData entry = ListItem(icons, i);
    add(entry.text, entry.number);
  }
  if (skill.special > 0) add(data.GetContextString("skillicon_special", "@special.png"), 0);
  // The background comes last because the names run from the top down.
  add(data.GetSkillsetProperty(skill.name, "back"), 0);
  return layers;
}

platform::BitmapPtr SkillData::GetIcon(const UnitData* unit) const {
  if (!gameData) return nullptr;
  const SkillIconLayers relation = GetSkillIconLayers(*this, unit, false);
  // First asks with the key alone. The full list, with its property lookups, is gathered only when
  // that finds nothing.
  if (platform::BitmapPtr cached = GetIconStrip(relation.key, nullptr, nullptr)) return cached;
  const SkillIconLayers layers = GetSkillIconLayers(*this, unit, true);
  return GetIconStrip(layers.key, &layers.names, &layers.alphas);
}
