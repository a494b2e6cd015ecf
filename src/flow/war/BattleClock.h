#pragma once

// The battle clock: the time limit of a battle and the time left, in units
// of 10 battle frames. A battle without a limit counts its time up instead
// and never runs out. The battle screen draws it; the referee, the
// commanders and the scripts read and change it.

#include <cstdint>

#include "core/Unset.h"

class BattleClock {
 public:
  static constexpr std::int32_t kNoLimit = 2147483647;
  // The longest limit a clock holds: the computer commanders count a battle
  // that never had time as 10,000 units on (long over), and no battle is
  // meant to last longer; a limit past it (a script's 2147483647, about
  // 27 years at 25 frames a second) would hold the game for good.
  static constexpr std::int32_t kLongestLimit = 10000;

  // A new battle; Unset: no limit. A limit past the longest is the longest.
  void Start(std::int32_t limit);
  // One unit: down while time is left, up without a limit.
  void Tick();
  // The time left; kNoLimit without a limit.
  std::int32_t Remaining() const { return HasLimit() ? remaining_ : kNoLimit; }
  // The time left becomes the value (at least 0, at most the longest
  // limit); a clock without a limit gets one.
  void SetRemaining(std::int32_t time);
  bool HasLimit() const { return limit_ != Unset; }
  std::int32_t Limit() const { return limit_; }
  // The units counted since the start.
  std::int32_t Elapsed() const { return elapsed_; }
  // The time the computer commanders read: the counter without a limit,
  // limit - time left with one, and 10000 when both the limit and the time
  // left are 0 (a battle that never had time counts as long over).
  std::int32_t GetElapsedTime() const;
  // After a watched battle's tick: true once per battle, at the tick where
  // the time left equals `autoAt` (the notice of forced automatic control).
  // A threshold of 0 or less stands for 0 and still fires only once, though
  // the time left stays 0 from then on.
  bool TakeAutoNotice(std::int32_t autoAt);

 private:
  std::int32_t limit_ = Unset;
  std::int32_t remaining_ = 0;
  std::int32_t elapsed_ = 0;
  bool noticeGiven_ = false;
};
