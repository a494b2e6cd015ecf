#pragma once

// What tells a folder's listing from a later one without reading it: the
// folder's identity and the times, link count and size the system keeps for
// it. Used inside platform/sys only (and by tests, which set the clock).
//
// A listing is kept while the folder's stamp stays the same. The change time
// moves at every change of the folder, whatever its modification time is set
// to; but the file system stamps changes with a clock of coarse steps, so a
// change made within the same step as the one the stamp shows leaves the
// stamp as it was. A listing read while that step may still be running is
// therefore read once more when the step is surely over (RecheckAt).

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>

namespace platform::filenames {

struct FolderStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  nlink_t links = 0;
  off_t size = 0;
};
bool operator==(const FolderStamp& a, const FolderStamp& b);

// The stamp of a folder on disk (links followed); nullopt when there is no
// folder there.
std::optional<FolderStamp> StampOfFolder(const std::string& diskFolder);

// The clock the file system stamps changes with (the system's coarse real
// time clock), or the one a test put in.
timespec StampClock();
// Puts in a clock for tests; null returns to the system's.
void SetStampClock(timespec (*clock)());

// Far enough in the future to mean never.
inline constexpr timespec kNeverRecheck{static_cast<std::time_t>(1) << 62, 0};

// When a listing of a folder with this stamp, read at readAt (taken before
// the stamp), must be read again even though the stamp stays the same:
// kNeverRecheck when the step of the file system's clock that the change
// time lies in had ended by readAt, so that every later change moves it.
timespec RecheckAt(const FolderStamp& stamp, const timespec& readAt);

bool Before(const timespec& a, const timespec& b);

}  // namespace platform::filenames
