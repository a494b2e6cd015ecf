#pragma once

// The millisecond clock and sleep of the whole engine. Everything that paces
// or times reads the clock here, so that a test or the headless driver can
// put in a clock it steps itself.

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps around like a 32-bit counter.
  virtual std::uint32_t Milliseconds() = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
};

// A clock that stands still until it is advanced; Sleep advances it. Frames
// paced against it run without waiting.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::uint32_t start = 0) : now_(start) {}
  std::uint32_t Milliseconds() override { return now_; }
  void Sleep(std::uint32_t ms) override { now_ += ms; sleptTotal_ += ms; }
  void Advance(std::uint32_t ms) { now_ += ms; }
  std::uint64_t SleptTotal() const { return sleptTotal_; }

 private:
  std::uint32_t now_;
  std::uint64_t sleptTotal_ = 0;
};

// Uses the given clock from now on; null returns to the system clock. The
// caller keeps the clock alive while it is in use.
void SetClock(Clock* clock);

std::uint32_t GetMilliseconds();
void SleepMilliseconds(std::uint32_t ms);

// Local date and time, for save headers.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalTime GetLocalTime();

}  // namespace platform
