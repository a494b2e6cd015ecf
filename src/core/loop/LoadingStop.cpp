#include "core/loop/LoadingStop.h"

#include <atomic>

#include "platform/sys/CloseRequest.h"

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
  // A termination signal is seen here at once, before the main thread's
  // message handling turns it into the window's close.
  return StopRequested().load() || platform::CloseRequested();
}

void ResetLoadingStop() {
  StopRequested().store(false);
}
