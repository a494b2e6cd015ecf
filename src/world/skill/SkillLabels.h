#pragma once

// The words a skill's help text shows for its damage kind and its item
// category. Both are looked up with bounds: the damage labels cover the
// kinds 0..6 (6 is fixed damage), the shop's item categories the types
// 0..6; anything outside gives the label of no damage or an empty name.

#include <array>
#include <cstdint>
#include <string>

inline constexpr std::size_t kItemCategoryCount = 7;
using ItemCategoryTable = std::array<std::string, kItemCategoryCount>;

// "無効×", "Attack×", ... for the kinds; "固定×" for fixed damage.
const std::string& DamageKindLabel(std::int32_t damageKind);

// The category name of an item type in the shop's table; empty outside it.
const std::string& ItemCategoryName(const ItemCategoryTable& table, std::int32_t itemType);
