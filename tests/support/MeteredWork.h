#pragma once

// The work units (WorkMeter) that a piece of code charges, with the meter
// open as while a script statement runs.

#include <cstdint>
#include <cstdlib>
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

}  // namespace testsupport
