/*
 * Folds names and converts them between the engine's code page 932 and UTF-8, and reads raw folder
 * listings. A conversion is used only when converting back gives the same bytes. ReadRawDirectory
 * delivers disk names in the order the system returns them; EngineEntries then converts and sorts
 * them.
 */
#include "platform/sys/FileNames.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>

#include "platform/sys/TextCodec.h"

namespace platform::filenames {

namespace {

std::atomic<std::uint64_t> listingsRead{0};

}  // namespace

std::string FoldCp932(const std::string& name) {
  std::string folded = name;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto c = static_cast<unsigned char>(folded[i]);
    if (IsCp932LeadByte(c)) {
      ++i;  // skip the trail byte
    } else if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

std::string FoldAscii(const std::string& name) {
  std::string folded = name;
  // No lead-byte check is needed: every byte of a multi-byte UTF-8 character is 0x80 or above,
  // outside "A" to "Z".
  for (char& ch : folded) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return folded;
}

bool HasHighBytes(const std::string& text) {
  for (char ch : text) {
    if (static_cast<unsigned char>(ch) >= 0x80) return true;
  }
  return false;
}

bool IsValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::uint32_t code = 0;
    const std::size_t length = Utf8CharacterAt(text, i, code);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string Utf8FormOf(const std::string& engineName) {
  // ASCII is the same bytes in both encodings, so such a name needs no second form.
  if (!HasHighBytes(engineName)) return {};
  std::string utf8 = Cp932ToUtf8(engineName);
  // A name that does not survive the round trip is not really code page 932.
  if (Utf8ToCp932(utf8) != engineName) return {};
  return utf8;
}

std::string EngineFormOf(const std::string& diskName) {
  // Bytes that are not valid UTF-8 are taken to be code page 932 already.
  if (!HasHighBytes(diskName) || !IsValidUtf8(diskName)) return diskName;
  std::string cp932 = Utf8ToCp932(diskName);
  if (Cp932ToUtf8(cp932) != diskName) return diskName;
  return cp932;
}

// utf8_ must stay declared before foldedUtf8_, since members are initialised in declaration order
// and the last is folded from it.
NameMatcher::NameMatcher(const std::string& engineName)
    : foldedCp932_(FoldCp932(engineName)),
      utf8_(Utf8FormOf(engineName)),
      foldedUtf8_(FoldAscii(utf8_)) {}

bool ReadRawDirectory(const std::string& diskFolder, std::vector<RawEntry>& out) {
  out.clear();
  const std::string folder = diskFolder.empty() ? std::string(".") : diskFolder;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  ++listingsRead;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isDirectory = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      // A link to a folder counts as a folder; the caller guards walks
      // against links that lead back into the tree.
      struct stat st;
      const std::string full = folder + (folder.back() == '/' ? "" : "/") + name;
      // stat follows the link; a broken one fails here and is listed as no folder.
      isDirectory = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    out.push_back({name, isDirectory});
  }
  closedir(dir);
  return true;
}

std::uint64_t RawDirectoryReads() {
  return listingsRead.load();
}

std::vector<DirEntry> EngineEntries(const std::vector<RawEntry>& raw) {
  std::vector<DirEntry> entries;
  entries.reserve(raw.size());
  for (const auto& entry : raw) entries.push_back({EngineFormOf(entry.name), entry.isDirectory});
  // Sorted after conversion, by bytes: "B" (0x42) comes before "a" (0x61). Disk names that convert
  // to the same engine name are all kept, in no fixed order.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace platform::filenames
