/*
 * Finds armies and reinforcements by comparing origin pointers in a walk along a vector, which
 * keeps the order of adding. The constructor and AddLeader go through Add, and Add looks with Find
 * first, so a second army of one origin joins the first.
 */
#include "event/WarArmies.h"

#include <algorithm>

ArmyMap::ArmyMap(const std::vector<SortieArmy>& armies) {
  for (const SortieArmy& army : armies) {
    Add(army.source);
    for (UnitData* leader : army.leaders) AddLeader(army.source, leader);
  }
}

SortieArmy& ArmyMap::Add(SpotData* origin) {
  if (SortieArmy* army = Find(origin)) return *army;
  // May move the armies, so references and pointers from earlier Add or Find calls no longer hold.
  armies_.push_back({origin, {}});
  return armies_.back();
}

void ArmyMap::AddLeader(SpotData* origin, UnitData* leader) {
  SortieArmy& army = Add(origin);
  // Tested after Add: a null leader still leaves an army for the origin.
  if (leader == nullptr) return;
  if (std::find(army.leaders.begin(), army.leaders.end(), leader) == army.leaders.end())
    army.leaders.push_back(leader);
}

SortieArmy* ArmyMap::Find(const SpotData* origin) {
  auto it = std::find_if(armies_.begin(), armies_.end(),
                         [origin](const SortieArmy& army) { return army.source == origin; });
  return it == armies_.end() ? nullptr : &*it;
}

const SortieArmy* ArmyMap::Find(const SpotData* origin) const {
  return const_cast<ArmyMap*>(this)->Find(origin);
}

void ArmyMap::Erase(const SpotData* origin) {
  std::erase_if(armies_, [origin](const SortieArmy& army) { return army.source == origin; });
}

void ReinforcementMap::Set(SpotData* origin, const ReinforcementEntry& entry) {
  for (Item& item : items_) {
    if (item.origin == origin) {
      // The replaced entry keeps its place in the order; erasing and setting again would move it
      // to the end.
      item.entry = entry;
      return;
    }
  }
  items_.push_back({origin, entry});
}

const ReinforcementEntry* ReinforcementMap::Find(const SpotData* origin) const {
  for (const Item& item : items_) {
    if (item.origin == origin) return &item.entry;
  }
  return nullptr;
}

void ReinforcementMap::Erase(const SpotData* origin) {
  std::erase_if(items_, [origin](const Item& item) { return item.origin == origin; });
}
