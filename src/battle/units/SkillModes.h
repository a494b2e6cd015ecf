#pragma once

// The skill modes a unit can be put in that are no real skills: the
// stop-skills record (it uses no skill at all) and the nine kind selectors
// (the default selector, with no kind name, lets a unit use any skill; the
// others keep it to one kind). Units hold them as their chosen skill like
// real skill records; the troop panel offers them. Each record's kind name
// is its attr (and its name).

#include <array>
#include <string>

class SkillData;

namespace SkillMode {
inline constexpr std::int32_t StopKind = 7;
inline constexpr std::int32_t SelectorKind = 8;
}  // namespace SkillMode

struct SkillModeRecords {
  SkillModeRecords();
  SkillModeRecords(const SkillModeRecords&) = delete;
  SkillModeRecords& operator=(const SkillModeRecords&) = delete;
  ~SkillModeRecords();

  // The selector of that kind name ("" the default); null for another name.
  SkillData* Selector(const std::string& kind) const;

  SkillData* stop;
  // "", "special", "sword", "bow", "magic", "heal", "care", "powerup",
  // "summon", in that order.
  std::array<SkillData*, 9> selectors;
};

// The program's records, made on first use and kept for the whole run.
const SkillModeRecords& SkillModes();

bool IsStopSkills(const SkillData* record);
// The default selector, or no record at all.
bool IsDefaultSelector(const SkillData* record);
// Any kind selector, the default one included.
bool IsKindSelector(const SkillData* record);
// The "special" selector.
bool IsSpecialSkill(const SkillData* record);
