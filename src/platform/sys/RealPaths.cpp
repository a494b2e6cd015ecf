/*
 * Resolves engine paths to link-free disk paths and tests whether they lie inside a set of root
 * folders. RealPath does the resolving, and LiesWithin compares the results as strings, so its
 * roots must have gone through RealRoots first. FolderWalkGuard fixes its real roots when it is
 * built, then puts each folder through a depth test on its spelling, a containment test on its
 * real path and a test for an identity already seen.
 */
#include "platform/sys/RealPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace platform {

namespace {

bool IsBelow(const std::string& realPath, const std::string& realRoot) {
  if (realPath.compare(0, realRoot.size(), realRoot) != 0) return false;
  // "/games/scen2" is not inside "/games/scen"; everything is inside "/".
  return realPath.size() == realRoot.size() || realRoot.back() == '/' ||
         realPath[realRoot.size()] == '/';
}

bool BelowAny(const std::string& realPath, const std::vector<std::string>& realRoots) {
  for (const std::string& root : realRoots) {
    if (IsBelow(realPath, root)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> RealPath(const std::string& path) {
  const std::string disk = ResolvePath(path);
  // An empty path stands for the current folder, since realpath fails on an empty string.
  const std::unique_ptr<char, decltype(&std::free)> real(
      realpath(disk.empty() ? "." : disk.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

std::vector<std::string> RealRoots(const std::vector<std::string>& roots) {
  // The roots are the same few folders for every lookup: their real paths
  // are kept while the roots and the current folder stay the same and all of
  // them exist (a root made later is looked for again).
  struct Kept {
    std::string key;
    std::vector<std::string> real;
  };
  thread_local Kept kept;  // the loading thread looks files up too
  std::string key;
  if (const std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free); cwd) {
    key = cwd.get();
  }
  // The NUL before each root keeps the boundaries in the key: "ab", "c" and "a", "bc" give
  // different keys.
  for (const std::string& root : roots) key += '\0' + root;
  if (key == kept.key) return kept.real;
  std::vector<std::string> real;
  real.reserve(roots.size());
  for (const std::string& root : roots) {
    if (auto resolved = RealPath(root)) real.push_back(std::move(*resolved));
  }
  // An empty key marks a list with a missing root as not kept: a call with roots never builds an
  // empty key, so it resolves them again.
  kept = {real.size() == roots.size() ? std::move(key) : std::string(), real};
  return real;
}

bool LiesWithin(const std::string& path, const std::vector<std::string>& realRoots) {
  const std::optional<std::string> real = RealPath(path);
  return real && BelowAny(*real, realRoots);
}

FolderWalkGuard::FolderWalkGuard(const std::vector<std::string>& roots)
    : realRoots_(RealRoots(roots)) {
  for (const std::string& root : roots) roots_.push_back(NormaliseSeparators(root));
}

std::size_t FolderWalkGuard::LevelsBelowRoots(const std::string& folder) const {
  const std::string spelled = NormaliseSeparators(folder);
  auto levels = [](std::string_view path) {
    std::size_t count = 0;
    bool inName = false;
    for (char c : path) {
      if (c != '/' && !inName) ++count;
      inName = c != '/';
    }
    return count;
  };
  // A folder outside every root by its spelling keeps its full count. Below the root
  // "/games/scen", "/games/scen/a/b" counts 2 instead of 4.
  std::size_t fewest = levels(spelled);
  for (const std::string& root : roots_) {
    if (!IsBelow(spelled, root)) continue;
    fewest = std::min(fewest, levels(std::string_view(spelled).substr(root.size())));
  }
  return fewest;
}

bool FolderWalkGuard::Enter(const std::string& folder) {
  if (LevelsBelowRoots(folder) > kMostWalkDepth) {
    tooDeep_ = true;
    return false;
  }
  const std::optional<std::string> real = RealPath(folder);
  if (!real || !BelowAny(*real, realRoots_)) return false;
  struct stat st;
  if (stat(real->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const FileId identity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
  // Device and inode name the folder itself, so a second path to it is refused.
  return entered_.insert(identity).second;
}

}  // namespace platform
