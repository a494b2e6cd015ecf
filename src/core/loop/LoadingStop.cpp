#include "core/loop/LoadingStop.h"

#include <atomic>

namespace {

std::atomic<bool>& StopRequested() {
  static std::atomic<bool> requested{false};
  return requested;
}

}  // namespace

void RequestLoadingStop() {
  StopRequested().store(true);
}

bool IsLoadingStopRequested() {
  return StopRequested().load();
}

void ResetLoadingStop() {
  StopRequested().store(false);
}
