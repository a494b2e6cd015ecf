/*
 * Keeps the chosen button and the frame rate together, though SetRate can leave a rate that no
 * button stands for.
 */
#include "flow/war/BattleSpeed.h"

#include <cmath>

std::int32_t BattleSpeed::FramePeriod(std::int32_t rate) {
  if (rate <= 0) return 0;
  // Adding 0.5 before the cut rounds to nearest: 60 gives 17.17, so 17.
  return static_cast<std::int32_t>(std::trunc(1000.0 / rate + 0.5));
}

void BattleSpeed::Reset() {
  index_ = kNormal;
  rate_ = kRates[kNormal];
}

bool BattleSpeed::Choose(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(kRates.size()) || index == index_)
    return false;
  index_ = index;
  rate_ = kRates[static_cast<std::size_t>(index)];
  return true;
}

void BattleSpeed::SetRate(std::int32_t rate) {
  if (rate == kRates[kNormal]) index_ = kNormal;
  if (rate == kRates[kFast]) index_ = kFast;
  rate_ = rate;
}
