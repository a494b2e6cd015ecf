#pragma once

// Sort keys of powers for the sortable lists (diplomacy, powers list):
// integers, so that a descending sort by key lists names in reading order.

#include <cstdint>
#include <string_view>
#include <vector>

class GameData;
class PowerData;

// From the text's first four bytes b0..b3 (0 past its end):
// (127 - (b0 & 127)) << 24 | (255 - b1) << 16 | (255 - b2) << 8 | (255 - b3).
std::int32_t TextSortKey(std::string_view text);

// The key of each power, in the list's order, by column: 0 the id's text
// key, 1 the friendship with the reference power (200 for itself), 2 the
// summed strength, 3 the income, 4 the money, 5 the territories, 6 the
// units in them.
std::vector<std::int32_t> ComputePowerSortKeys(const std::vector<PowerData*>& powers,
                                               GameData& data, const PowerData* reference,
                                               std::int32_t key);
