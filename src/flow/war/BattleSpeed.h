#pragma once

// The battle speed the pause panel chooses: three buttons, fast (100 frames
// a second), medium (50) and normal (25). The panel draws them; this holds
// which one is chosen and what the task list is then told. A new battle
// starts at normal speed.

#include <array>
#include <cstdint>

class BattleSpeed {
 public:
  static constexpr std::int32_t kFast = 0;
  static constexpr std::int32_t kMedium = 1;
  static constexpr std::int32_t kNormal = 2;
  static constexpr std::array<std::int32_t, 3> kRates{100, 50, 25};

  // The milliseconds a frame lasts at the rate: 1000 / rate rounded.
  static std::int32_t FramePeriod(std::int32_t rate);

  // Normal speed again.
  void Reset();
  // A press on a button: false (nothing changes) for an index outside the
  // three or the button already chosen.
  bool Choose(std::int32_t index);
  // A rate from the battle keys: 25 chooses normal and 100 fast; any rate
  // is kept as the frame rate, other rates keep the chosen button.
  void SetRate(std::int32_t rate);

  std::int32_t Index() const { return index_; }
  std::int32_t Rate() const { return rate_; }

 private:
  std::int32_t index_ = kNormal;
  std::int32_t rate_ = 25;
};
