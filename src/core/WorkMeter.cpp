#include "core/WorkMeter.h"

#include <limits>

#include "platform/gdi/TextWork.h"
#include "platform/window/MainThread.h"

namespace {

// Text measured and drawn for a statement is its work; the loading thread
// draws its own text meanwhile, which no script asked for.
bool CountingTextWork() {
  return WorkMeter::IsOpen() && platform::IsMainThread();
}

[[maybe_unused]] const bool kTextWorkCounted =
    (platform::SetTextWorkCounter({&CountingTextWork, &WorkMeter::Charge}), true);

}  // namespace

void WorkMeter::Open(std::int64_t work, Overrun overrun, void* context) {
  state_ = {true, work, overrun, context};
}

void WorkMeter::Close() {
  state_ = {false, 0, nullptr, nullptr};
}

void WorkMeter::ChargeEach(std::uint64_t count, std::int64_t units) {
  if (!state_.open || count == 0 || units <= 0) return;
  constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  const auto each = static_cast<std::uint64_t>(units);
  Charge(count > kMost / each ? std::numeric_limits<std::int64_t>::max()
                              : static_cast<std::int64_t>(count * each));
}
