#pragma once

// The clock that decides when a kept folder listing is read again, held
// still by a test, and a wait for the file system to stamp a folder's next
// change differently from its last one.

#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <stdexcept>

#include "platform/sys/FolderStamp.h"

namespace testsupport {

inline timespec heldStampTime{};

// While it lives, the folder listings' clock stands at the time given (first
// the system's present time) until the test moves it.
class HeldStampClock {
 public:
  HeldStampClock() {
    clock_gettime(CLOCK_REALTIME_COARSE, &heldStampTime);
    platform::filenames::SetStampClock([] { return heldStampTime; });
  }
  ~HeldStampClock() { platform::filenames::SetStampClock(nullptr); }
  HeldStampClock(const HeldStampClock&) = delete;
  HeldStampClock& operator=(const HeldStampClock&) = delete;

  void Set(const timespec& time) { heldStampTime = time; }
};

inline timespec ChangeTimeOf(const std::filesystem::path& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) throw std::runtime_error("no file at " + path.string());
  return st.st_ctim;
}

// Waits until the system's coarse clock, which a file system may stamp
// changes with, has passed the folder's change time: the next change of the
// folder then gets another change time on any kernel.
inline void WaitPastChange(const std::filesystem::path& folder) {
  const timespec changed = ChangeTimeOf(folder);
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (platform::filenames::Before(changed, now)) return;
    const timespec pause{0, 1'000'000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace testsupport
