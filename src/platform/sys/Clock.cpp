#include "platform/sys/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform {

namespace {

// Steady time, so that a change of the wall clock never makes frames race or
// stall.
class SystemClock : public Clock {
 public:
  std::uint32_t Milliseconds() override {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // The frame pump compares differences of 32-bit counters; wrap explicitly.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
  }
  void Sleep(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

SystemClock& TheSystemClock() {
  static SystemClock clock;
  return clock;
}

// Read by the loading thread and the music threads as well as the main thread.
std::atomic<Clock*> currentClock{nullptr};

Clock& Current() {
  Clock* clock = currentClock.load(std::memory_order_acquire);
  return clock ? *clock : TheSystemClock();
}

}  // namespace

void SetClock(Clock* clock) {
  currentClock.store(clock, std::memory_order_release);
}

std::uint32_t GetMilliseconds() {
  return Current().Milliseconds();
}

void SleepMilliseconds(std::uint32_t ms) {
  Current().Sleep(ms);
}

LocalTime GetLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  LocalTime result;
  result.year = parts.tm_year + 1900;
  result.month = parts.tm_mon + 1;
  result.day = parts.tm_mday;
  result.hour = parts.tm_hour;
  result.minute = parts.tm_min;
  result.second = parts.tm_sec;
  return result;
}

}  // namespace platform
