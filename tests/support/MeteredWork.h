#pragma once

// The work units (WorkMeter) that a piece of code charges, with the meter
// open as while a script statement runs.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "core/WorkMeter.h"

namespace testsupport {

template <typename Body>
std::int64_t ChargedUnits(Body&& body) {
  constexpr std::int64_t kPlenty = std::int64_t{1} << 60;
  WorkMeter::Open(
      kPlenty, [](void*) { std::abort(); }, nullptr);
  std::forward<Body>(body)();
  const std::int64_t charged = kPlenty - WorkMeter::Left();
  WorkMeter::Close();
  return charged;
}

// Whether the body ends within the work units. A body past them is broken
// off where it is (an exception from the meter's handler), so that a loop
// that would run for ever fails a test at once instead of holding it.
template <typename Body>
bool FinishesWithin(std::int64_t units, Body&& body) {
  struct PastTheWork : std::runtime_error {
    PastTheWork() : std::runtime_error("past the work") {}
  };
  WorkMeter::Open(
      units, [](void*) { throw PastTheWork(); }, nullptr);
  bool finished = true;
  try {
    std::forward<Body>(body)();
  } catch (const PastTheWork&) {
    finished = false;
  }
  WorkMeter::Close();
  return finished;
}

}  // namespace testsupport
