#pragma once

// Where a path really lies: every link resolved, as an absolute path on
// disk. A scenario's name may stay inside its folder by its spelling and
// still lead out of it through a link; these keep names and folder walks
// inside the folders they belong to. A root that is itself a link (a
// scenario folder linked next to the program) counts as the folder it
// leads to.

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
class FolderWalkGuard {
 public:
  explicit FolderWalkGuard(const std::vector<std::string>& roots);

  // True the first time the walk reaches a folder that lies inside a root;
  // false for one outside, one already entered or one that does not exist.
  bool Enter(const std::string& folder);
  // True when the file (a link resolved) lies inside a root.
  bool Holds(const std::string& path) const { return LiesWithin(path, realRoots_); }

 private:
  std::vector<std::string> realRoots_;
  std::set<FileId> entered_;
};

}  // namespace platform
