/*
 * Keeps the folded names of recently read folders in one process-wide table, so that repeated
 * look-ups cost a stat instead of a directory read. IndexOfFolder takes the clock, then the stamp,
 * asks Current for a kept index, and otherwise reads the folder and hands the result to Keep.
 * KeptIndexOfFolder goes the same way but stops where a read would be needed. The table's lock is
 * held for table work only, not during a stat or a directory read.
 */
#include "platform/sys/FolderIndex.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "platform/sys/FolderStamp.h"

namespace platform::filenames {

namespace {

// A node of the maps besides its two strings (links, hash, bucket, the
// allocator's own), roughly.
constexpr std::size_t kNodeBytes = 96;

struct Kept {
  FolderStamp stamp;
  timespec recheckAt{};
  std::shared_ptr<const FolderIndex> index;
  std::uint64_t lastUse = 0;
};

// Callers hold lock around every use of the other members. bytes stays the sum of Bytes() over
// folders, so entries leave through Erase. An index erased here lives on while a caller still
// holds its shared_ptr.
struct KeptTable {
  std::mutex lock;
  std::map<std::string, Kept> folders;
  std::size_t bytes = 0;
  std::uint64_t uses = 0;

  void Erase(std::map<std::string, Kept>::iterator it) {
    bytes -= it->second.index->Bytes();
    folders.erase(it);
  }
  // Needs a non-empty table, since the oldest entry is dereferenced. The scan is linear, over at
  // most kMostKeptFolders entries.
  void EraseLeastRecentlyUsed() {
    auto oldest = folders.begin();
    for (auto it = folders.begin(); it != folders.end(); ++it) {
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    Erase(oldest);
  }
};

KeptTable& Table() {
  static KeptTable table;
  return table;
}

// Gives the current folder one key, whether it comes as an empty path or as ".".
std::string FolderPath(const std::string& diskFolder) {
  return diskFolder.empty() ? std::string(".") : diskFolder;
}

// The kept index when the folder is as it was when read and not due to be
// read again at now.
KeptIndex Current(const std::string& folder, const FolderStamp& stamp, const timespec& now) {
  KeptTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  const auto found = table.folders.find(folder);
  if (found == table.folders.end()) return {};
  Kept& kept = found->second;
  // Either condition drops the entry at once, so its memory is freed even if the folder is not
  // read again.
  if (!(kept.stamp == stamp) || !Before(now, kept.recheckAt)) {
    table.Erase(found);
    return {};
  }
  kept.lastUse = ++table.uses;
  return {kept.index, !Before(kept.recheckAt, kNeverRecheck)};
}

void Keep(const std::string& folder, Kept kept) {
  KeptTable& table = Table();
  std::lock_guard<std::mutex> guard(table.lock);
  // The old entry goes first, so its bytes are not counted twice and no outdated index stays when
  // the new one is too large to keep.
  if (const auto old = table.folders.find(folder); old != table.folders.end()) table.Erase(old);
  const std::size_t bytes = kept.index->Bytes();
  if (bytes > kMostKeptIndexBytes) return;
  // Makes room before adding: with 120 MiB kept and a new index of 10 MiB, entries go until at
  // most 118 MiB remain.
  while (!table.folders.empty() &&
         (table.folders.size() >= kMostKeptFolders || table.bytes + bytes > kMostKeptIndexBytes)) {
    table.EraseLeastRecentlyUsed();
  }
  kept.lastUse = ++table.uses;
  table.bytes += bytes;
  table.folders.emplace(folder, std::move(kept));
}

// An empty best means no candidate yet.
std::string Smaller(const std::string& best, const std::string& candidate) {
  return best.empty() || candidate < best ? candidate : best;
}

bool Holds(const std::unordered_multimap<std::string, std::string>& names, const std::string& key,
           const std::string& name) {
  auto [from, to] = names.equal_range(key);
  for (auto it = from; it != to; ++it) {
    if (it->second == name) return true;
  }
  return false;
}

}  // namespace

FolderIndex::FolderIndex(const std::vector<RawEntry>& entries) {
  byCp932_.reserve(entries.size());
  for (const auto& entry : entries) {
    byCp932_.emplace(FoldCp932(entry.name), entry.name);
    // Counts the name twice, as key and as value: 10 ASCII bytes give 96 + 20 = 116, and a 10-byte
    // name with high bytes gives 232 with its second entry.
    bytes_ += kNodeBytes + 2 * entry.name.size();
    // Only a name with non-ASCII bytes can be a UTF-8 form that differs.
    if (HasHighBytes(entry.name)) {
      byAscii_.emplace(FoldAscii(entry.name), entry.name);
      bytes_ += kNodeBytes + 2 * entry.name.size();
    }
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

std::string FolderIndex::Match(const std::string& engineName, const NameMatcher& matcher) const {
  if (Holds(byCp932_, matcher.FoldedCp932(), engineName)) return engineName;
  const std::string& utf8 = matcher.Utf8Form();
  if (!utf8.empty() && Holds(byAscii_, matcher.FoldedUtf8(), utf8)) return utf8;
  return Find(matcher);
}

KeptIndex KeptIndexOfFolder(const std::string& diskFolder) {
  const std::string folder = FolderPath(diskFolder);
  {
    // Most folders on a path are never read (their names are found as
    // spelled): no stat for those.
    KeptTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.folders.count(folder) == 0) return {};
  }
  const timespec now = StampClock();
  const std::optional<FolderStamp> stamp = StampOfFolder(folder);
  if (!stamp) return {};
  return Current(folder, *stamp, now);
}

std::shared_ptr<const FolderIndex> IndexOfFolder(const std::string& diskFolder) {
  const std::string folder = FolderPath(diskFolder);
  // The clock is read before the stamp: a change after it is then stamped
  // no earlier than this time.
  const timespec readAt = StampClock();
  const std::optional<FolderStamp> stamp = StampOfFolder(folder);
  if (!stamp) return nullptr;
  if (KeptIndex kept = Current(folder, *stamp, readAt); kept.index) return kept.index;
  std::vector<RawEntry> entries;
  // The stamp was taken before this read, so a change during the read that moves the stamp makes
  // the next look-up discard this index.
  if (!ReadRawDirectory(folder, entries)) return nullptr;
  auto index = std::make_shared<const FolderIndex>(entries);
  Keep(folder, Kept{*stamp, RecheckAt(*stamp, readAt), index});
  return index;
}

}  // namespace platform::filenames
