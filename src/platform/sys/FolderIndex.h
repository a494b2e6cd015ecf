#pragma once

// The names of one folder on disk by their case-folded forms, so that a path
// that is not spelled as on disk is resolved without reading the folder each
// time. Used inside platform/sys only.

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

 private:
  std::unordered_multimap<std::string, std::string> byCp932_;
  std::unordered_multimap<std::string, std::string> byAscii_;
};

// The index of a folder on disk (empty path: the current folder); null when
// the folder cannot be read. Kept between calls while the folder stays the
// same folder with the same modification time; a folder changed within the
// last seconds is read afresh every time, since a second change within the
// file system's timestamp step would leave the time as it was.
std::shared_ptr<const FolderIndex> IndexOfFolder(const std::string& diskFolder);

}  // namespace platform::filenames
