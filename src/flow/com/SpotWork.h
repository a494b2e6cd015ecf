#pragma once

// The work fields of a territory record that the computer's decisions fill
// and read within one step: a target's score, an own territory's place in
// the front list, the strength meant for the target it faces, whether that
// target is ranked below the cut, and the target it attacks. They are not
// saved and mean nothing outside the step.

#include <cstdint>
#include <cstdlib>

#include "world/power/PowerData.h"
#include "world/spot/SpotData.h"

namespace spotwork {

// The power's last failed attack on the target lies at most two turns away.
inline bool FailedLately(const PowerData& power, const SpotData& target, std::int32_t turn) {
  auto it = power.warTargetTurns.find(target.id);
  return it != power.warTargetTurns.end() && std::llabs(std::int64_t{it->second} - turn) <= 2;
}

// The front order of a territory that faces no target.
inline constexpr std::int32_t kNoFront = 1000000;

inline std::int32_t& Score(SpotData& spot) {
  return spot.warTargetValues[0];
}
inline std::int32_t& FrontOrder(SpotData& spot) {
  return spot.warTargetValues[1];
}
inline std::int32_t& Required(SpotData& spot) {
  return spot.warTargetValues[2];
}
inline bool& BeyondCut(SpotData& spot) {
  return spot.warTargetFlag;
}
inline SpotData* AttackTarget(const SpotData& spot) {
  return static_cast<SpotData*>(spot.working);
}
inline void SetAttackTarget(SpotData& spot, SpotData* target) {
  spot.working = target;
}

}  // namespace spotwork
