#include "flow/war/BattleClock.h"

void BattleClock::Start(std::int32_t limit) {
  limit_ = limit;
  remaining_ = limit == Unset ? 0 : limit;
  elapsed_ = 0;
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
  if (!HasLimit()) limit_ = time < 0 ? 0 : time;
  remaining_ = time < 0 ? 0 : time;
}
