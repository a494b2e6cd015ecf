#pragma once

// The layers of a skill's icon as a unit sees it: the cache key (a relation
// marker and the skill's name), the layer image names from the top down
// and one blend value per layer (0: black is transparent).

#include <cstdint>
#include <string>
#include <vector>

class SkillData;
class UnitData;

struct SkillIconLayers {
  std::string key;
  std::vector<std::string> names;
  std::vector<std::int32_t> alphas;
};

// With full, every layer; otherwise only the relation layer, enough for the
// cache key.
SkillIconLayers GetSkillIconLayers(const SkillData& skill, const UnitData* unit, bool full);
