/*
 * Forms hiring and selling prices in floating point, bringing each back to a 32-bit integer
 * through RoundHalfUp, and tidies lists of candidate names in place.
 */
#include "campaign/windows/HiringPrices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

std::int32_t RoundHalfUp(double value) {
  const double rounded = std::trunc(value + 0.5);
  // Written as a negation so that NaN, which fails every comparison, also ends at the maximum and
  // never reaches the cast.
  if (!(rounded < static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(rounded);
}

}  // namespace

std::int32_t LoyaltySurcharge(std::int32_t base, std::int32_t coePercent, std::int32_t loyalty) {
  // A base of 1000 at 50 percent and loyalty 40 costs 300 more; at loyalty 100 nothing is added.
  return RoundHalfUp(coePercent / 100.0 * base * (100 - loyalty) / 100.0);
}

std::int32_t ScalePrice(std::int32_t price, std::int32_t percent) {
  // The 64-bit product can't overflow: 250 at 130 percent gives 32500, then 325.
  const double product = static_cast<double>(static_cast<std::int64_t>(price) * percent);
  return RoundHalfUp(product * 0.01);
}

std::int32_t SellPrice(std::int32_t price, std::int32_t percent) {
  return RoundHalfUp(percent / 100.0 * price);
}

void DropDuplicateNames(std::vector<std::string>& names) {
  std::set<std::string> seen;
  std::vector<std::string> kept;
  for (std::string& name : names) {
    // The set takes a copy before the name is moved out.
    if (!name.empty() && seen.insert(name).second) kept.push_back(std::move(name));
  }
  names = std::move(kept);
}

void MoveFirstStably(std::vector<std::string>& names,
                     const std::function<bool(const std::string&)>& first) {
  std::stable_partition(names.begin(), names.end(), first);
}
