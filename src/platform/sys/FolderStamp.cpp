#include "platform/sys/FolderStamp.h"

#include <atomic>

namespace platform::filenames {

namespace {

std::atomic<timespec (*)()> testClock{nullptr};

// The longest step of the file system's clock, with a step of the system's
// coarse clock on top: whole seconds (two for the oldest disks) when the
// change time has no fraction, else hundredths at the coarsest.
timespec StepOf(const timespec& changed) {
  if (changed.tv_nsec == 0) return {2, 0};
  return {0, 20'000'000};
}

timespec AddTimes(const timespec& a, const timespec& b) {
  timespec sum{a.tv_sec + b.tv_sec, a.tv_nsec + b.tv_nsec};
  if (sum.tv_nsec >= 1'000'000'000) {
    sum.tv_nsec -= 1'000'000'000;
    ++sum.tv_sec;
  }
  return sum;
}

bool SameInstant(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool operator==(const FolderStamp& a, const FolderStamp& b) {
  return a.device == b.device && a.inode == b.inode && SameInstant(a.modified, b.modified) &&
         SameInstant(a.changed, b.changed) && a.links == b.links && a.size == b.size;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

std::optional<FolderStamp> StampOfFolder(const std::string& diskFolder) {
  struct stat st;
  const char* path = diskFolder.empty() ? "." : diskFolder.c_str();
  if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderStamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim, st.st_nlink, st.st_size};
}

timespec StampClock() {
  if (auto* clock = testClock.load()) return clock();
  timespec now{};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

void SetStampClock(timespec (*clock)()) {
  testClock.store(clock);
}

timespec RecheckAt(const FolderStamp& stamp, const timespec& readAt) {
  const timespec stepOver = AddTimes(stamp.changed, StepOf(stamp.changed));
  return Before(readAt, stepOver) ? stepOver : kNeverRecheck;
}

}  // namespace platform::filenames
