#pragma once

// The arithmetic of hiring prices and the orderings of the candidate list,
// kept apart from the window so that each rule can be checked on its own.
// Prices are formed in floating point and rounded by adding 0.5 and
// truncating toward zero; results beyond the 32-bit range are clamped.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What an existing candidate costs on top of its base price for its
// loyalty L (0..100) toward the employer: coe / 100 × base × (100 − L) / 100.
std::int32_t LoyaltySurcharge(std::int32_t base, std::int32_t coePercent, std::int32_t loyalty);

// price × percent formed as an integer, then scaled by 0.01 (named
// candidates hired by or as free agents).
std::int32_t ScalePrice(std::int32_t price, std::int32_t percent);

// The proceeds of selling at percent of the price.
std::int32_t SellPrice(std::int32_t price, std::int32_t percent);

// Removes empty names and every repeat of a name, keeping first places.
void DropDuplicateNames(std::vector<std::string>& names);

// Moves the names that pass the test to the front, each group keeping its
// order.
void MoveFirstStably(std::vector<std::string>& names,
                     const std::function<bool(const std::string&)>& first);
