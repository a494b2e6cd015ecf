#pragma once

// The fixed orderings a battle unit decides by: which candidate a heal or
// strengthening skill is aimed at first (and which need it not at all), and
// which of its skills a unit tries first for an order.
//
// The battle code describes each candidate as a HealCandidate snapshot of
// the battle unit's current values; the skill record holds the order and
// skip functions chosen from its "attr" (SkillData::SelectHealOrder).
//
// The skill comparator weighs ranks, jitter, kinds and attributes in steps
// that do not make a strict weak ordering (two unequal unranked skills tie,
// so "equal" is not transitive). Lists are therefore ordered by a stable
// merge that only ever asks whether the right element must go before the
// left one, never by std::sort.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class SkillData;
class Unit;

// The statuses a heal skill can cure; a value above 0 means the unit is
// free of that status.
namespace HealStatus {
inline constexpr std::size_t Poison = 0;
inline constexpr std::size_t Paralysis = 1;
inline constexpr std::size_t Silence = 2;
inline constexpr std::size_t Confusion = 3;
inline constexpr std::size_t Illusion = 4;
inline constexpr std::size_t Stone = 5;
inline constexpr std::size_t Fear = 6;
}  // namespace HealStatus

struct HealCandidate {
  const Unit* unit = nullptr;  // the battle unit, for the caller
  double distance = 0;         // from the healer
  std::int32_t hp = 0;
  std::int32_t hpMax = 0;
  std::int32_t mp = 0;
  std::int32_t mpMax = 0;
  // attack, defense, magic, magdef, speed, dext, move, hprec, mprec: the
  // current values and their battle ceilings.
  std::array<std::int32_t, 9> stats{};
  std::array<std::int32_t, 9> ceilings{};
  std::int32_t healAllowance = 0;
  std::array<std::int32_t, 7> statuses{};
};

// The attributes of the heal table, in row order (19 names).
const std::array<const char*, 19>& HealAttributes();
// The row of the attribute, or -1.
std::int32_t HealRow(const std::string& attr);

// What an order asks of a unit's skills.
struct UnitOrder {
  const Unit* unit = nullptr;
  std::int32_t side = 0;  // the side number of the unit's side controller
  std::int32_t kind = 0;  // numbered like skill kinds, and more
  std::string name;       // a stat, status or attribute name, or empty
  std::int32_t roll = 0;  // 0..99, for the order code's own use

  // Fills the entry; the roll is drawn.
  static UnitOrder Make(const Unit* unit, std::int32_t side, std::int32_t kind, std::string name);
};

// The first skill must be tried before the second for the order.
bool CompareSkillsForOrder(const SkillData& a, const SkillData& b, const UnitOrder& order);

// Re-rolls every skill's jitter, then orders the list for the order by a
// stable merge (skills equal under every step keep their order).
void OrderSkillsForOrder(std::vector<SkillData*>& skills, const UnitOrder& order);

// Removes the candidates the skill's skip rejects and orders the rest by
// its order (stable merge); a skill without them leaves the list alone.
void OrderHealCandidates(const SkillData& skill, std::vector<HealCandidate>& candidates);

// A stable merge sort that asks only before(right, left): the right element
// moves ahead exactly when it must go before the left one. Safe with any
// comparator.
template <class T, class Before>
void StableMergeSort(std::vector<T>& items, Before before) {
  std::vector<T> buffer(items.size());
  for (std::size_t width = 1; width < items.size(); width *= 2) {
    for (std::size_t left = 0; left < items.size(); left += 2 * width) {
      const std::size_t middle = std::min(left + width, items.size());
      const std::size_t right = std::min(left + 2 * width, items.size());
      std::size_t i = left;
      std::size_t j = middle;
      std::size_t out = left;
      while (i < middle && j < right) {
        if (before(items[j], items[i])) {
          buffer[out++] = items[j++];
        } else {
          buffer[out++] = items[i++];
        }
      }
      while (i < middle) buffer[out++] = items[i++];
      while (j < right) buffer[out++] = items[j++];
    }
    items.swap(buffer);
  }
}
