#include "platform/sys/CloseGuard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/sys/CloseRequest.h"

namespace platform {

namespace {

std::atomic<int> closeExitCode{0};
std::atomic<bool> orderlyClose{false};
// Files being written, and whether a new write must wait (the guard is
// about to end the process). Both sequentially consistent: a writer counts
// itself before it looks, the guard stops writes before it counts.
std::atomic<int> filesBeingWritten{0};
std::atomic<bool> writesStopped{false};

// How often a guard that waits reads the close clock again (a test's clock
// moves without waking it).
constexpr std::int64_t kGuardTickMs = 20;

// The guard waits, reads clocks and writes one line: a small stack does.
constexpr std::size_t kGuardStackBytes = 256u << 10;

[[noreturn]] void EndProcess(int code, std::int64_t lateMs) {
  char line[160];
  const int length = std::snprintf(line, sizeof line,
                                   "close: ended %lld ms after a request to close that the "
                                   "program had not honoured\n",
                                   static_cast<long long>(lateMs));
  if (length > 0) {
    const auto size = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
  }
  // Another thread may hold the stream's lock for good (the frame that does
  // not return); its output is then left.
  if (ftrylockfile(stdout) == 0) {
    fflush_unlocked(stdout);
    funlockfile(stdout);
  }
  _exit(code);
}

}  // namespace

void SetCloseExitCode(int code) {
  closeExitCode.store(code);
}

int CloseExitCode() {
  return closeExitCode.load();
}

void NoteOrderlyClose() {
  orderlyClose.store(true);
}

bool OrderlyCloseBegun() {
  return orderlyClose.load();
}

void ResetCloseGuardState() {
  closeExitCode.store(0);
  orderlyClose.store(false);
}

CloseGuardStep DecideCloseGuard(std::int64_t requestTime, std::int64_t now, bool orderly,
                                bool writing) {
  const std::int64_t due = requestTime + (orderly ? kCloseGuardExitMs : kCloseGuardMs);
  if (now < due) return {false, due - now};
  if (writing && now < due + kCloseGuardWriteWaitMs) return {false, 1};
  return {true, 0};
}

FileWriteScope::FileWriteScope() {
  for (;;) {
    filesBeingWritten.fetch_add(1);
    if (!writesStopped.load()) return;
    filesBeingWritten.fetch_sub(1);
    while (writesStopped.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

FileWriteScope::~FileWriteScope() {
  filesBeingWritten.fetch_sub(1);
}

CloseGuard::CloseGuard(Ending ending) : ending_(std::move(ending)) {}

CloseGuard::~CloseGuard() {
  if (thread_.Joinable()) {
    stopping_.store(true);
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(pipe_[1], &byte, 1);
    thread_.Join();
  }
  ClosePipe();
  writesStopped.store(false);
}

void CloseGuard::ClosePipe() {
  if (pipe_[1] < 0) return;
  detail::SetCloseWakeFd(-1);
  close(pipe_[0]);
  close(pipe_[1]);
  pipe_[0] = pipe_[1] = -1;
}

bool CloseGuard::Start() {
  if (pipe_[1] >= 0) return thread_.Joinable();
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipe_[0] = pipe_[1] = -1;
    return false;
  }
  detail::SetCloseWakeFd(pipe_[1]);
  if (!thread_.Start(kGuardStackBytes, [this] { Run(); })) {
    ClosePipe();
    return false;
  }
  return true;
}

bool CloseGuard::Wait(std::int64_t timeoutMs) {
  pollfd wake{pipe_[0], POLLIN, 0};
  const int timeout =
      timeoutMs < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeoutMs, 60000));
  if (poll(&wake, 1, timeout) > 0) {
    char bytes[64];
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
  }
  return !stopping_.load();
}

void CloseGuard::Run() {
  // A request noted before the pipe was made wrote no wake-up: the note is
  // looked at before every wait.
  std::int64_t request = CloseRequestTime();
  while (request == kNoCloseRequest) {
    if (!Wait(-1)) return;
    request = CloseRequestTime();
  }
  // From here the request's time, and an orderly close once seen, are the
  // guard's own: a reset (the program's last clean-up) calls nothing off.
  bool orderly = false;
  for (;;) {
    const std::int64_t now = CloseClockNow();
    orderly = orderly || orderlyClose.load();
    CloseGuardStep step = DecideCloseGuard(request, now, orderly, false);
    if (step.end) {
      // No write begins from here; one under way may still end.
      writesStopped.store(true);
      step = DecideCloseGuard(request, now, orderly, filesBeingWritten.load() > 0);
    }
    if (step.end) {
      ending_(CloseExitCode(), now - request);
      return;
    }
    if (!Wait(std::min(step.waitMs, kGuardTickMs))) return;
  }
}

void StartCloseGuard() {
  InstallCloseSignals();
  // Never deleted: it watches until the process ends.
  static CloseGuard* guard = nullptr;
  if (guard != nullptr) return;
  guard = new CloseGuard(EndProcess);
  guard->Start();
}

}  // namespace platform
