/*
 * Decides which of two units or skills goes first by comparing keys in turn until one differs. The
 * file keeps no state, so the functions can be called in any order. Both pointers are dereferenced
 * unchecked and must not be null. Unit sort keys are looked up by name on each comparison, while
 * skills carry theirs as a field.
 */
#include "world/rules/UnitOrders.h"

#include "world/skill/SkillData.h"
#include "world/unit/UnitData.h"

namespace {

std::int32_t SortKey(const UnitData* unit) {
  return unit->GetValue("sortkey").number;
}

}  // namespace

bool CompareUnitsByTroopOrder(const UnitData* a, const UnitData* b) {
  return a->troopOrder < b->troopOrder;
}

bool CompareUnitsByYabo(const UnitData* a, const UnitData* b) {
  return a->GetPercentValue("yabo") > b->GetPercentValue("yabo");
}

bool CompareUnitsBySortkey(const UnitData* a, const UnitData* b) {
  const std::int32_t ka = SortKey(a);
  const std::int32_t kb = SortKey(b);
  if (ka != kb) return ka < kb;
  if (a->unitClass == b->unitClass) return a->definition < b->definition;
  return a->unitClass < b->unitClass;
}

// Units of one class with equal rank, merits and sort key tie here, whatever their definitions;
// IsTopVassal then keeps the one listed first.
bool CompareUnitsByRank(const UnitData* a, const UnitData* b) {
  if (a->GetRank() != b->GetRank()) return a->GetRank() > b->GetRank();
  if (a->merits != b->merits) return a->merits > b->merits;
  const std::int32_t ka = SortKey(a);
  const std::int32_t kb = SortKey(b);
  if (ka != kb) return ka < kb;
  return a->unitClass < b->unitClass;
}

bool CompareUnitsByRankAndTalent(const UnitData* a, const UnitData* b) {
  if (a->GetRank() != b->GetRank()) return a->GetRank() > b->GetRank();
  if (a->merits != b->merits) return a->merits > b->merits;
  if (a->IsMasterOrTalent() != b->IsMasterOrTalent()) return a->IsMasterOrTalent();
  const std::int32_t ka = SortKey(a);
  const std::int32_t kb = SortKey(b);
  if (ka != kb) return ka < kb;
  if (a->unitClass != b->unitClass) return a->unitClass < b->unitClass;
  return a->definition < b->definition;
}

bool CompareSkillsBySortKey(const SkillData* a, const SkillData* b) {
  if (a->sortkey != b->sortkey) return a->sortkey < b->sortkey;
  return a->rankJitter < b->rankJitter;
}
