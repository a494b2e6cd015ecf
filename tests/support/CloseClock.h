#pragma once

// A close clock (platform/sys/CloseRequest.h) that a test steps, and a
// record of the endings a test's close guard decides, so that a test asserts
// when the guard ends a run by that clock, not by wall time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/sys/CloseGuard.h"
#include "platform/sys/CloseRequest.h"

namespace testsupport {

// Installed while it lives; the close note and the guard's exit code are
// reset on both ends.
class SteppedCloseClock {
 public:
  explicit SteppedCloseClock(std::int64_t start = 100000) {
    now_.store(start);
    reads_.store(0);
    platform::SetCloseClock(&Read);
    platform::ResetCloseRequest();
    platform::ResetCloseGuardState();
  }
  ~SteppedCloseClock() {
    platform::SetCloseClock(nullptr);
    platform::ResetCloseRequest();
    platform::ResetCloseGuardState();
  }
  SteppedCloseClock(const SteppedCloseClock&) = delete;
  SteppedCloseClock& operator=(const SteppedCloseClock&) = delete;

  std::int64_t Now() const { return now_.load(); }
  // Moves the clock on without waiting for anyone to read it.
  void Advance(std::int64_t ms) { now_.fetch_add(ms); }
  // Moves the clock on by ms, then waits until it has been read since (the
  // guard looks at it at least every few milliseconds once a request has
  // come) or until stop() holds. False when neither happened within a
  // generous real time.
  bool Step(std::int64_t ms, const std::function<bool()>& stop = {}) {
    now_.fetch_add(ms);
    const std::int64_t before = reads_.load();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (reads_.load() == before && !(stop && stop())) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  // Counted before it is read: a read counted after a step sees the step.
  static std::int64_t Read() {
    reads_.fetch_add(1);
    return now_.load();
  }
  static inline std::atomic<std::int64_t> now_{0};
  static inline std::atomic<std::int64_t> reads_{0};
};

// What a test's guard ends with, in place of ending the process.
class RecordedEndings {
 public:
  platform::CloseGuard::Ending Recorder() {
    return [this](int code, std::int64_t lateMs) {
      std::lock_guard guard(lock_);
      ++count_;
      code_ = code;
      lateMs_ = lateMs;
    };
  }
  int Count() {
    std::lock_guard guard(lock_);
    return count_;
  }
  // Waits, for a generous real time, until an ending has been recorded.
  bool WaitForOne() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Count() == 0) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  int Code() {
    std::lock_guard guard(lock_);
    return code_;
  }
  std::int64_t LateMs() {
    std::lock_guard guard(lock_);
    return lateMs_;
  }

 private:
  std::mutex lock_;
  int count_ = 0;
  int code_ = -1;
  std::int64_t lateMs_ = -1;
};

}  // namespace testsupport
