#pragma once

// The orderings of unit lists and of skill lists by sort key. Each tells
// whether a goes before b and is a strict weak ordering (equal keys compare
// false both ways), so any sort may use it. Names compare byte by byte.

class UnitData;
class SkillData;

// Troop order ascending.
bool CompareUnitsByTroopOrder(const UnitData* a, const UnitData* b);
// Ambition ("yabo" percent) descending.
bool CompareUnitsByYabo(const UnitData* a, const UnitData* b);
// "sortkey" ascending; then the definition name within a class, else the
// class name.
bool CompareUnitsBySortkey(const UnitData* a, const UnitData* b);
// Rank descending (a master counts 4), merits descending, "sortkey"
// ascending, class name ascending.
bool CompareUnitsByRank(const UnitData* a, const UnitData* b);
// As by rank, with masters and talents before the others after the merits,
// and the definition name deciding within a class.
bool CompareUnitsByRankAndTalent(const UnitData* a, const UnitData* b);
// The compiled "sortkey" ascending, then the list position that
// GameData::NormalizeSkillList notes in the record.
bool CompareSkillsBySortKey(const SkillData* a, const SkillData* b);
