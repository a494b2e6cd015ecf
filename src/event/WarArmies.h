#pragma once

// The armies of a war: each army is the troop leaders (their members named
// in their records) that set out from one territory, its origin. The armies
// of a war and the reinforcements among them are kept in the order they
// were added, never by address, so that every step of a war walks them in
// the same order and a seeded game repeats.

#include <cstddef>
#include <vector>

class PowerData;
class SpotData;
class UnitData;

// One army: its origin and its troop leaders in the order they joined.
struct SortieArmy {
  SpotData* source = nullptr;
  std::vector<UnitData*> leaders;
};

// The armies by origin: one army a territory.
class ArmyMap {
 public:
  ArmyMap() = default;
  // Armies of the same origin are joined; a leader named twice counts once.
  explicit ArmyMap(const std::vector<SortieArmy>& armies);

  // The army of the origin, added at the end when there is none.
  SortieArmy& Add(SpotData* origin);
  // Joins the leader to the army of the origin (once).
  void AddLeader(SpotData* origin, UnitData* leader);
  // Null when no army comes from the origin.
  SortieArmy* Find(const SpotData* origin);
  const SortieArmy* Find(const SpotData* origin) const;
  void Erase(const SpotData* origin);

  bool Empty() const { return armies_.empty(); }
  std::size_t Size() const { return armies_.size(); }
  void Clear() { armies_.clear(); }
  std::vector<SortieArmy>::iterator begin() { return armies_.begin(); }
  std::vector<SortieArmy>::iterator end() { return armies_.end(); }
  std::vector<SortieArmy>::const_iterator begin() const { return armies_.begin(); }
  std::vector<SortieArmy>::const_iterator end() const { return armies_.end(); }

 private:
  std::vector<SortieArmy> armies_;
};

// An army that is not the attacker's main army: who sent it and for which
// side it fights (the defence: "援軍"; the attack: a joint army, "共同軍").
struct ReinforcementEntry {
  PowerData* sender = nullptr;
  bool joinsDefence = false;
};

// The reinforcement armies by origin, in the order they were added.
class ReinforcementMap {
 public:
  struct Item {
    SpotData* origin = nullptr;
    ReinforcementEntry entry;
  };

  // Adds the origin at the end, or replaces its entry.
  void Set(SpotData* origin, const ReinforcementEntry& entry);
  // Null when the origin is no reinforcement.
  const ReinforcementEntry* Find(const SpotData* origin) const;
  bool Contains(const SpotData* origin) const { return Find(origin) != nullptr; }
  void Erase(const SpotData* origin);

  bool Empty() const { return items_.empty(); }
  std::size_t Size() const { return items_.size(); }
  void Clear() { items_.clear(); }
  std::vector<Item>::const_iterator begin() const { return items_.begin(); }
  std::vector<Item>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<Item> items_;
};
