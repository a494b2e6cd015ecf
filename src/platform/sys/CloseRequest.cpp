#include "platform/sys/CloseRequest.h"

#include <SDL_hints.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

// Everything a signal handler touches is a lock-free atomic.
static_assert(std::atomic<std::int64_t>::is_always_lock_free);
static_assert(std::atomic<CloseClock>::is_always_lock_free);

std::atomic<CloseClock> closeClock{nullptr};
std::atomic<std::int64_t> requestTime{kNoCloseRequest};
std::atomic<bool> signalPending{false};
std::atomic<int> wakeFd{-1};
std::atomic<bool> signalsInstalled{false};

std::int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

void OnTerminationSignal(int) {
  const int savedErrno = errno;
  signalPending.store(true);
  NoteCloseRequest();
  errno = savedErrno;
}

}  // namespace

void SetCloseClock(CloseClock clock) {
  closeClock.store(clock);
}

std::int64_t CloseClockNow() {
  const CloseClock clock = closeClock.load();
  return clock != nullptr ? clock() : MonotonicMilliseconds();
}

void NoteCloseRequest() {
  std::int64_t none = kNoCloseRequest;
  requestTime.compare_exchange_strong(none, CloseClockNow());
  const int fd = wakeFd.load();
  if (fd >= 0) {
    const char byte = 1;
    // A full pipe has a wake-up in it already.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
}

bool CloseRequested() {
  return requestTime.load(std::memory_order_relaxed) != kNoCloseRequest;
}

std::int64_t CloseRequestTime() {
  return requestTime.load();
}

void InstallCloseSignals() {
  if (signalsInstalled.exchange(true)) return;
  // The library's own handlers would turn a signal into its quit event only;
  // these note the time as well.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT}) {
    // A signal the program was started ignoring (a background job's
    // SIGINT) stays ignored.
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

bool TakeCloseSignal() {
  return signalPending.exchange(false);
}

void ResetCloseRequest() {
  requestTime.store(kNoCloseRequest);
  signalPending.store(false);
}

namespace detail {

void SetCloseWakeFd(int fd) {
  wakeFd.store(fd);
}

}  // namespace detail

}  // namespace platform
