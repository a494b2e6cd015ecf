#pragma once

// The folders of a tree and the names they hold, walked once and kept, so
// that a name is looked for in the tree without walking it at every
// look-up. The walk goes breadth first from the root, each folder's
// subfolders in name order, as FolderWalkGuard lets it (a folder once, none
// outside the roots). A tree is walked again when one of its folders'
// stamps changes (checked at every look-up, a stat a folder), and once more
// when it was walked within the step of the file system's clock that a
// folder's last change lies in (see FolderStamp.h).

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// A walk enters this many folders at most and keeps this many names at most;
// past either it stops, and what lies beyond is not looked in.
inline constexpr std::size_t kMostTreeFolders = 65536;
inline constexpr std::size_t kMostTreeNames = 262144;
// Trees kept at most (by root and walk roots); past that the oldest goes.
inline constexpr std::size_t kMostKeptTrees = 4;

// The folders of the tree below root (an engine path ending in "/") that may
// hold name, in the order the walk enters them, as engine paths ending in
// "/": those holding an entry that the first component of name (separators
// "/" and "\") matches as ResolvePath matches names, and those whose names
// could not be read. Every folder where root-relative folder + name exists
// is among them; the caller checks each. A name with no component but "."
// gives every folder.
// cutShort (when given) tells whether the walk stopped at a bound, so that
// a name not found may lie beyond it.
std::vector<std::string> TreeFoldersHolding(const std::string& root, const std::string& name,
                                            const std::vector<std::string>& walkRoots,
                                            bool* cutShort = nullptr);

}  // namespace platform
