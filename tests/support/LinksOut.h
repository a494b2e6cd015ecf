#pragma once

// A folder tree with links that lead out of it, for the walks that must not
// follow them.

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace testsupport {

// Writes folder + "a.dat" and folder + "sub/b.dat" (folder ends in "/",
// relative to dir) holding text, and "elsewhere/x.dat" and
// "elsewhere/deep/y.dat" holding "plain" beside it; then links in folder:
// "root" to "/", "ext" to elsewhere, "leak.dat" to elsewhere/x.dat, and
// "near.dat" to sub/b.dat, which stays inside. Returns what a walk that
// stays inside finds, in byte order of the paths.
inline std::vector<std::string> MakeFolderWithLinksOut(const TempDir& dir,
                                                       const std::string& folder,
                                                       const std::string& text) {
  namespace fs = std::filesystem;
  dir.Write(folder + "a.dat", text);
  dir.Write(folder + "sub/b.dat", text);
  dir.Write("elsewhere/x.dat", "plain");
  dir.Write("elsewhere/deep/y.dat", "plain");
  const fs::path inside = dir.Path() / folder;
  // Walked, the link to the root would take the walk through the whole disk.
  fs::create_directory_symlink("/", inside / "root");
  fs::create_directory_symlink(dir.Path() / "elsewhere", inside / "ext");
  fs::create_symlink(dir.Path() / "elsewhere/x.dat", inside / "leak.dat");
  fs::create_symlink("sub/b.dat", inside / "near.dat");
  return {folder + "a.dat", folder + "near.dat", folder + "sub/b.dat"};
}

}  // namespace testsupport
