#pragma once

// The names of one folder on disk by their case-folded forms, so that a path
// that is not spelled as on disk is resolved without reading the folder each
// time. Used inside platform/sys only.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sys/FileNames.h"

namespace platform::filenames {

class FolderIndex {
 public:
  explicit FolderIndex(const std::vector<RawEntry>& entries);
  // The name on disk that stands for the matcher's engine name; the smallest
  // of several candidates (names that differ only in case), empty for none.
  std::string Find(const NameMatcher& matcher) const;
  // As Find, but the engine name itself, then its UTF-8 form, when the
  // folder holds a name spelled exactly so.
  std::string Match(const std::string& engineName, const NameMatcher& matcher) const;
  // About what the index takes in memory.
  std::size_t Bytes() const { return bytes_; }

 private:
  std::unordered_multimap<std::string, std::string> byCp932_;
  std::unordered_multimap<std::string, std::string> byAscii_;
  std::size_t bytes_ = 0;
};

// Folders whose indexes are kept at most, and the memory they take at most;
// past either the least recently used go. A folder whose index alone takes
// more is read at every look-up that needs its listing.
inline constexpr std::size_t kMostKeptFolders = 512;
inline constexpr std::size_t kMostKeptIndexBytes = std::size_t{128} << 20;

// A kept index, and whether it holds every name the folder has (settled), or
// only those it had when read: a change made within the same step of the
// file system's clock as the folder's last one leaves the folder's stamp as
// it was, so such an index is trusted only until that step is surely over
// (see FolderStamp.h) and an exact name is still asked of the disk.
struct KeptIndex {
  std::shared_ptr<const FolderIndex> index;
  bool settled = false;
};

// The index kept for a folder on disk (empty path: the current folder) while
// its stamp stays the same and it is not due to be read again; a null index
// otherwise. Reads nothing but the stamp of a folder that has a kept index.
KeptIndex KeptIndexOfFolder(const std::string& diskFolder);

// The kept index, else the folder read afresh (and kept); null when the
// folder cannot be read. Whatever the folder's times say, a folder is read
// once per change of its stamp, and once more when it was read within the
// step of its last change.
std::shared_ptr<const FolderIndex> IndexOfFolder(const std::string& diskFolder);

}  // namespace platform::filenames
