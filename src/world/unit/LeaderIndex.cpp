// The troop leaders of a group of units, found in one walk.

#include "world/unit/LeaderIndex.h"

#include "script/GameData.h"
#include "world/unit/UnitData.h"

LeaderIndex::LeaderIndex(const GameData& data, const std::vector<UnitData*>& asked) {
  for (const UnitData* unit : asked) {
    if (!unit->IsLeaderOrRoamer()) leaders_.emplace(unit->id, nullptr);
  }
  if (leaders_.empty()) return;
  // Units in id order: the first leader that lists a member keeps it.
  for (const auto& [id, unit] : data.units) {
    if (!unit->IsLeaderOrRoamer()) continue;
    for (const std::string& member : unit->members) {
      const auto it = leaders_.find(member);
      if (it != leaders_.end() && it->second == nullptr) it->second = unit.get();
    }
  }
}

UnitData* LeaderIndex::Of(const UnitData& unit) const {
  if (unit.IsLeaderOrRoamer()) return const_cast<UnitData*>(&unit);
  const auto it = leaders_.find(unit.id);
  return it != leaders_.end() ? it->second : unit.FindLeader();
}

void LeaderIndex::Lead(UnitData& leader) {
  for (const std::string& member : leader.members) {
    const auto it = leaders_.find(member);
    if (it == leaders_.end()) continue;
    if (it->second == nullptr || leader.id < it->second->id) it->second = &leader;
  }
}
