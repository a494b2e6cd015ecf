#include "platform/sys/FolderIndex.h"

#include <sys/stat.h>

#include <ctime>
#include <map>
#include <mutex>

namespace platform::filenames {

namespace {

// How recent a folder change must be for the folder not to be kept.
constexpr std::time_t kSettleSeconds = 2;
// Folders kept at most; past that the table starts again.
constexpr std::size_t kMaxKept = 512;

struct Kept {
  dev_t device;
  ino_t inode;
  timespec modified;
  std::shared_ptr<const FolderIndex> index;
};

std::mutex keptLock;
std::map<std::string, Kept>& KeptIndexes() {
  static std::map<std::string, Kept> kept;
  return kept;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Settled(const timespec& modified) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // A time in the future (a clock set back) is never taken as settled.
  return modified.tv_sec < now.tv_sec - kSettleSeconds;
}

std::string Smaller(const std::string& best, const std::string& candidate) {
  return best.empty() || candidate < best ? candidate : best;
}

}  // namespace

FolderIndex::FolderIndex(const std::vector<RawEntry>& entries) {
  byCp932_.reserve(entries.size());
  for (const auto& entry : entries) {
    byCp932_.emplace(FoldCp932(entry.name), entry.name);
    // Only a name with non-ASCII bytes can be a UTF-8 form that differs.
    if (HasHighBytes(entry.name)) byAscii_.emplace(FoldAscii(entry.name), entry.name);
  }
}

std::string FolderIndex::Find(const NameMatcher& matcher) const {
  std::string best;
  auto [from, to] = byCp932_.equal_range(matcher.FoldedCp932());
  for (auto it = from; it != to; ++it) best = Smaller(best, it->second);
  if (!matcher.Utf8Form().empty()) {
    std::tie(from, to) = byAscii_.equal_range(matcher.FoldedUtf8());
    for (auto it = from; it != to; ++it) best = Smaller(best, it->second);
  }
  return best;
}

std::shared_ptr<const FolderIndex> IndexOfFolder(const std::string& diskFolder) {
  const std::string folder = diskFolder.empty() ? std::string(".") : diskFolder;
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
  {
    std::lock_guard<std::mutex> guard(keptLock);
    auto& kept = KeptIndexes();
    auto found = kept.find(folder);
    if (found != kept.end() && found->second.device == st.st_dev &&
        found->second.inode == st.st_ino && SameTime(found->second.modified, st.st_mtim)) {
      return found->second.index;
    }
  }
  std::vector<RawEntry> entries;
  if (!ReadRawDirectory(folder, entries)) return nullptr;
  auto index = std::make_shared<const FolderIndex>(entries);
  if (Settled(st.st_mtim)) {
    std::lock_guard<std::mutex> guard(keptLock);
    auto& kept = KeptIndexes();
    if (kept.size() >= kMaxKept) kept.clear();
    kept[folder] = Kept{st.st_dev, st.st_ino, st.st_mtim, index};
  }
  return index;
}

}  // namespace platform::filenames
