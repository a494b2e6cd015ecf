#include "platform/sys/FolderTree.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/sys/FileNames.h"
#include "platform/sys/Files.h"
#include "platform/sys/FolderStamp.h"
#include "platform/sys/RealPaths.h"

namespace platform {

namespace {

using filenames::FolderStamp;

struct TreeFolder {
  std::string path;  // the engine path the walk reached it by
  std::string disk;  // where that path lay on disk
  FolderStamp stamp;
};

// The first component of a name that is not "."; empty when there is none,
// or when it is "..", which no listing holds.
std::string FirstComponent(const std::string& name) {
  const std::string normalised = NormaliseSeparators(name);
  for (std::size_t start = 0; start < normalised.size();) {
    const std::size_t end = std::min(normalised.find('/', start), normalised.size());
    const std::string part = normalised.substr(start, end - start);
    if (part == "..") return {};
    if (!part.empty() && part != ".") return part;
    start = end + 1;
  }
  return {};
}

class WalkedTree {
 public:
  WalkedTree(const std::string& root, const std::vector<std::string>& walkRoots);
  // True while every folder keeps its stamp and no recheck is due.
  bool Current() const;
  std::vector<std::string> Holding(const std::string& name) const;
  bool CutShort() const { return cutShort_; }

 private:
  // False when the names bound leaves no room for the folder's names.
  bool AddNames(std::uint32_t folder, const std::vector<filenames::RawEntry>& raw);

  std::vector<TreeFolder> folders_;
  // Folded name (code page 932 form, and the ASCII-folded form of a name with
  // other bytes) to the folders holding it, as FolderIndex matches names.
  std::unordered_multimap<std::string, std::uint32_t> names_;
  std::size_t namesRead_ = 0;
  // Folders whose names are not known: they may hold any.
  std::vector<std::uint32_t> unlisted_;
  timespec recheckAt_ = filenames::kNeverRecheck;
  bool cutShort_ = false;
};

WalkedTree::WalkedTree(const std::string& root, const std::vector<std::string>& walkRoots) {
  const timespec readAt = filenames::StampClock();
  FolderWalkGuard walk(walkRoots);
  std::deque<std::string> queue{root};
  std::size_t queued = 1;
  bool full = false;
  while (!queue.empty()) {
    const std::string folder = std::move(queue.front());
    queue.pop_front();
    if (!walk.Enter(folder)) continue;
    std::string disk = ResolvePath(folder);
    const std::optional<FolderStamp> stamp = filenames::StampOfFolder(disk);
    if (!stamp) continue;
    const auto ordinal = static_cast<std::uint32_t>(folders_.size());
    recheckAt_ = std::min(recheckAt_, filenames::RecheckAt(*stamp, readAt), filenames::Before);
    std::vector<filenames::RawEntry> raw;
    const bool listed = filenames::ReadRawDirectory(disk, raw);
    folders_.push_back({folder, std::move(disk), *stamp});
    if (!listed) {
      unlisted_.push_back(ordinal);
      continue;
    }
    if (!AddNames(ordinal, raw)) {
      cutShort_ = true;
      break;
    }
    if (full) continue;
    // Past the bound no folder is queued any more, so that the folders
    // walked stay the first ones of the whole walk's order.
    for (const DirEntry& entry : filenames::EngineEntries(raw)) {
      if (!entry.isDirectory) continue;
      full = queued == kMostTreeFolders;
      if (full) {
        cutShort_ = true;
        break;
      }
      queue.push_back(folder + entry.name + "/");
      ++queued;
    }
  }
  if (walk.WentTooDeep()) cutShort_ = true;
}

bool WalkedTree::AddNames(std::uint32_t folder, const std::vector<filenames::RawEntry>& raw) {
  if (raw.size() > kMostTreeNames - namesRead_) {
    unlisted_.push_back(folder);
    return false;
  }
  namesRead_ += raw.size();
  for (const auto& entry : raw) {
    names_.emplace(filenames::FoldCp932(entry.name), folder);
    if (filenames::HasHighBytes(entry.name))
      names_.emplace(filenames::FoldAscii(entry.name), folder);
  }
  return true;
}

bool WalkedTree::Current() const {
  if (!filenames::Before(filenames::StampClock(), recheckAt_)) return false;
  for (const TreeFolder& folder : folders_) {
    const std::optional<FolderStamp> stamp = filenames::StampOfFolder(folder.disk);
    if (!stamp || !(*stamp == folder.stamp)) return false;
  }
  return true;
}

std::vector<std::string> WalkedTree::Holding(const std::string& name) const {
  std::vector<std::uint32_t> ordinals = unlisted_;
  const std::string first = FirstComponent(name);
  if (first.empty()) {
    for (std::uint32_t i = 0; i < folders_.size(); ++i) ordinals.push_back(i);
  } else {
    const filenames::NameMatcher matcher(first);
    auto add = [&](const std::string& key) {
      auto [from, to] = names_.equal_range(key);
      for (auto it = from; it != to; ++it) ordinals.push_back(it->second);
    };
    add(matcher.FoldedCp932());
    if (!matcher.Utf8Form().empty()) add(matcher.FoldedUtf8());
  }
  std::sort(ordinals.begin(), ordinals.end());
  ordinals.erase(std::unique(ordinals.begin(), ordinals.end()), ordinals.end());
  std::vector<std::string> paths;
  paths.reserve(ordinals.size());
  for (std::uint32_t i : ordinals) paths.push_back(folders_[i].path);
  return paths;
}

struct KeptTrees {
  std::mutex lock;
  // Oldest first.
  std::vector<std::pair<std::string, std::unique_ptr<WalkedTree>>> trees;
};

KeptTrees& Trees() {
  static KeptTrees kept;
  return kept;
}

}  // namespace

std::vector<std::string> TreeFoldersHolding(const std::string& root, const std::string& name,
                                            const std::vector<std::string>& walkRoots,
                                            bool* cutShort) {
  if (cutShort) *cutShort = false;
  const std::optional<std::string> realRoot = RealPath(root);
  if (!realRoot) return {};
  // The same folder reached by another spelling gives other paths, and other
  // walk roots may let the walk into other folders.
  std::string key = root + '\0' + *realRoot;
  for (const std::string& walkRoot : RealRoots(walkRoots)) key += '\0' + walkRoot;

  KeptTrees& kept = Trees();
  std::lock_guard<std::mutex> guard(kept.lock);
  auto found = std::find_if(kept.trees.begin(), kept.trees.end(),
                            [&](const auto& tree) { return tree.first == key; });
  if (found != kept.trees.end() && !found->second->Current()) {
    kept.trees.erase(found);
    found = kept.trees.end();
  }
  if (found == kept.trees.end()) {
    if (kept.trees.size() >= kMostKeptTrees) kept.trees.erase(kept.trees.begin());
    kept.trees.emplace_back(key, std::make_unique<WalkedTree>(root, walkRoots));
    found = kept.trees.end() - 1;
  }
  if (cutShort) *cutShort = found->second->CutShort();
  return found->second->Holding(name);
}

}  // namespace platform
