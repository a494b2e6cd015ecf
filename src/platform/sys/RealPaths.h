#pragma once

// Where a path really lies: every link resolved, as an absolute path on
// disk. A scenario's name may stay inside its folder by its spelling and
// still lead out of it through a link; these keep names and folder walks
// inside the folders they belong to. A root that is itself a link (a
// scenario folder linked next to the program) counts as the folder it
// leads to.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sys/Files.h"

namespace platform {

// The absolute path on disk of an engine path with every link resolved (the
// path found as ResolvePath finds it); nullopt when nothing is there (a link
// that leads nowhere included).
std::optional<std::string> RealPath(const std::string& path);

// The real paths of the roots that exist, for LiesWithin. Kept (for each
// thread) while the roots and the current folder stay the same and all of
// them exist: a root that is replaced on disk by a link elsewhere while the
// program runs keeps its first real path.
std::vector<std::string> RealRoots(const std::vector<std::string>& roots);

// True when path exists and, every link resolved, is one of the real roots or
// lies below one.
bool LiesWithin(const std::string& path, const std::vector<std::string>& realRoots);

// A walk of a folder tree that stays inside its roots: a folder is entered
// once (a link back up the tree is not walked again) and only when it lies
// inside a root, so a link out of the tree (to "/") is never followed.
// A folder more than kMostWalkDepth levels below its root (by its spelling)
// is not entered: a scenario's folders lie a few levels deep, and each
// folder's real path costs a look-up of every folder above it, so a chain
// of thousands of nested folders would cost their number cubed.
inline constexpr std::size_t kMostWalkDepth = 32;

class FolderWalkGuard {
 public:
  explicit FolderWalkGuard(const std::vector<std::string>& roots);

  // True the first time the walk reaches a folder that lies inside a root
  // and within kMostWalkDepth levels of one; false for one outside, one too
  // deep, one already entered or one that does not exist.
  bool Enter(const std::string& folder);
  // True when the file (a link resolved) lies inside a root.
  bool Holds(const std::string& path) const { return LiesWithin(path, realRoots_); }
  // True once a folder was refused for its depth.
  bool WentTooDeep() const { return tooDeep_; }

 private:
  // The folders below the roots as spelled, levels below the nearest.
  std::size_t LevelsBelowRoots(const std::string& folder) const;

  std::vector<std::string> roots_;  // as spelled, separators normalised
  std::vector<std::string> realRoots_;
  std::set<FileId> entered_;
  bool tooDeep_ = false;
};

}  // namespace platform
