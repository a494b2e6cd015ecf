/*
 * The single counter remaining_ serves both modes: Tick lowers it to 0 under a limit and raises it
 * without one.
 */
#include "flow/war/BattleClock.h"

#include <algorithm>

void BattleClock::Start(std::int32_t limit) {
  limit_ = limit == Unset ? Unset : std::min(limit, kLongestLimit);
  remaining_ = limit == Unset ? 0 : limit_;
  elapsed_ = 0;
  noticeGiven_ = false;
}

void BattleClock::Tick() {
  if (elapsed_ < kNoLimit) ++elapsed_;
  if (!HasLimit()) {
    if (remaining_ < kNoLimit) ++remaining_;
  } else if (remaining_ > 0) {
    --remaining_;
  }
}

void BattleClock::SetRemaining(std::int32_t time) {
  const std::int32_t left = std::clamp(time, 0, kLongestLimit);
  // A clock that counted up now counts down: after SetRemaining(300), GetElapsedTime restarts at
  // 300 - 300 = 0, while Elapsed keeps its count.
  if (!HasLimit()) limit_ = left;
  remaining_ = left;
}

std::int32_t BattleClock::GetElapsedTime() const {
  if (!HasLimit()) return remaining_;
  if (limit_ == 0 && remaining_ == 0) return 10000;
  return limit_ - remaining_;
}

bool BattleClock::TakeAutoNotice(std::int32_t autoAt) {
  if (!HasLimit() || noticeGiven_) return false;
  if (remaining_ != (autoAt < 0 ? 0 : autoAt)) return false;
  noticeGiven_ = true;
  return true;
}
