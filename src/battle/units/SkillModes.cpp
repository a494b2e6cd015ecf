/*
 * Builds the stop record and the kind selectors and tells them from other skills. The stop,
 * default and special tests compare addresses, so a copy with the same attr does not match, while
 * IsKindSelector looks at func alone. A null record counts as the default selector but not as stop
 * or special.
 */
#include "battle/units/SkillModes.h"

#include "world/skill/SkillData.h"

namespace {

// The order matters: IsDefaultSelector reads index 0 and IsSpecialSkill index 1.
constexpr const char* kSelectorNames[9] = {"",     "special", "sword",   "bow",   "magic",
                                           "heal", "care",    "powerup", "summon"};

}  // namespace

SkillModeRecords::SkillModeRecords() : stop(new SkillData()) {
  stop->func = SkillMode::StopKind;
  for (std::size_t i = 0; i < selectors.size(); ++i) {
    selectors[i] = new SkillData();
    selectors[i]->func = SkillMode::SelectorKind;
    selectors[i]->attr = selectors[i]->name = kSelectorNames[i];
  }
}

SkillModeRecords::~SkillModeRecords() {
  delete stop;
  for (SkillData* record : selectors) delete record;
}

SkillData* SkillModeRecords::Selector(const std::string& kind) const {
  for (SkillData* record : selectors) {
    if (record->attr == kind) return record;
  }
  return nullptr;
}

// The records are deleted with this static at program exit, so pointers to them hold until then.
const SkillModeRecords& SkillModes() {
  static const SkillModeRecords records;
  return records;
}

bool IsStopSkills(const SkillData* record) {
  return record != nullptr && record == SkillModes().stop;
}

bool IsDefaultSelector(const SkillData* record) {
  return record == nullptr || record == SkillModes().selectors[0];
}

bool IsKindSelector(const SkillData* record) {
  return record == nullptr || record->func == SkillMode::SelectorKind;
}

bool IsSpecialSkill(const SkillData* record) {
  return record != nullptr && record == SkillModes().selectors[1];
}
