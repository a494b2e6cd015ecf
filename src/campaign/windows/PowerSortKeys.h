#pragma once

// Sort keys of powers for the sortable lists (diplomacy, powers list):
// integers, so that a descending sort by key lists names in reading order.

#include <cstdint>
#include <vector>

#include "campaign/windows/SortKeys.h"

class GameData;
class PowerData;

// The power's key by column: 0 the id's text key, 1 the friendship with
// the reference power (200 for itself), 2 the summed strength, 3 the
// income, 4 the money, 5 the territories, 6 the units in them (0 for
// another column).
std::int32_t PowerSortKey(PowerData& power, GameData& data, const PowerData* reference,
                          std::int32_t column);

// The key of each power, in the list's order, by column: 0 the id's text
// key, 1 the friendship with the reference power (200 for itself), 2 the
// summed strength, 3 the income, 4 the money, 5 the territories, 6 the
// units in them.
std::vector<std::int32_t> ComputePowerSortKeys(const std::vector<PowerData*>& powers,
                                               GameData& data, const PowerData* reference,
                                               std::int32_t key);

// The powers sorted by the column's key (as above), descending or
// ascending; powers of equal keys keep their order.
std::vector<PowerData*> SortPowers(const std::vector<PowerData*>& powers, GameData& data,
                                   const PowerData* reference, std::int32_t column,
                                   bool descending);
