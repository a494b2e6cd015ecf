#include "core/Random.h"

#include <atomic>
#include <cmath>

#include "platform/sys/Clock.h"

namespace {

// Game state is touched by the main thread only, but the loading thread
// scrambles and seeds during start-up; atomics keep that well defined.
std::atomic<std::uint32_t> state{1};
std::atomic<bool> seedFixed{false};

}  // namespace

void SeedRand(std::uint32_t seed) {
  state.store(seed, std::memory_order_relaxed);
}

void SeedRandFromTime() {
  if (seedFixed.load(std::memory_order_relaxed)) return;
  SeedRand(platform::GetMilliseconds());
}

std::int32_t Rand() {
  std::uint32_t current = state.load(std::memory_order_relaxed);
  std::uint32_t next;
  do {
    next = current * 214013u + 2531011u;  // unsigned: wraps at 32 bits
  } while (!state.compare_exchange_weak(current, next, std::memory_order_relaxed));
  return static_cast<std::int32_t>((next >> 16) & 0x7FFF);
}

std::int32_t RandInt(std::int32_t lo, std::int32_t hi) {
  // The span is taken in double so that a range wider than int32 (or an
  // inverted one) cannot overflow; the scaled value lies strictly between 0
  // and the span, so the sum stays between lo and hi.
  const double span = static_cast<double>(hi) - static_cast<double>(lo);
  const double scaled = Rand() * (1.0 / 32768.0) * span;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(lo) +
                                   static_cast<std::int64_t>(std::trunc(scaled)));
}

double RandDouble(double a, double b) {
  return a + Rand() / 32768.0 * (b - a);
}

void SetRandSeedFixed(bool fixed) {
  seedFixed.store(fixed, std::memory_order_relaxed);
}
