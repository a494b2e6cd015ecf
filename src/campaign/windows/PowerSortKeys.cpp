/*
 * Computes one integer per power for a chosen column and orders a list of powers by it.
 * PowerSortKey holds the meaning of the columns, ComputePowerSortKeys applies it to a whole list,
 * and SortPowers sorts by the result without touching its input.
 */
#include "campaign/windows/PowerSortKeys.h"

#include <algorithm>
#include <numeric>

#include "script/GameData.h"
#include "world/power/PowerData.h"

std::int32_t PowerSortKey(PowerData& power, GameData& data, const PowerData* reference,
                          std::int32_t column) {
  switch (column) {
    case 0:
      return TextSortKey(power.id);
    case 1:
      // A power is compared with itself by address, before any friendship is looked up.
      return &power == reference ? 200 : data.GetFriendship(reference, &power);
    case 2:
      return power.SumSpotStrength();
    case 3:
      return power.GetIncome();
    case 4:
      return power.money;
    case 5:
      return static_cast<std::int32_t>(power.GetSpots().size());
    case 6:
      return power.CountSpotMembers();
    default:
      return 0;
  }
}

std::vector<std::int32_t> ComputePowerSortKeys(const std::vector<PowerData*>& powers,
                                               GameData& data, const PowerData* reference,
                                               std::int32_t key) {
  std::vector<std::int32_t> keys;
  keys.reserve(powers.size());
  for (PowerData* power : powers) keys.push_back(PowerSortKey(*power, data, reference, key));
  return keys;
}

std::vector<PowerData*> SortPowers(const std::vector<PowerData*>& powers, GameData& data,
                                   const PowerData* reference, std::int32_t column,
                                   bool descending) {
  // Keys are computed once per power, so the comparison does not repeat the sums.
  const std::vector<std::int32_t> keys = ComputePowerSortKeys(powers, data, reference, column);
  std::vector<std::size_t> order(powers.size());
  std::iota(order.begin(), order.end(), 0);
  // Positions are sorted rather than powers, so keys and powers stay aligned. Keys 5, 9, 5 in
  // descending order give positions 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return descending ? keys[a] > keys[b] : keys[a] < keys[b];
  });
  std::vector<PowerData*> sorted;
  sorted.reserve(powers.size());
  for (const std::size_t i : order) sorted.push_back(powers[i]);
  return sorted;
}
