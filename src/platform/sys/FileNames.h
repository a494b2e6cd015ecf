#pragma once

// Matching engine file names (code page 932) against names on disk (code
// page 932 bytes or UTF-8). Used inside platform/sys only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/Files.h"

namespace platform::filenames {

// ASCII letters lowered; the second byte of a two-byte code page 932
// character is never touched (it may look like an ASCII letter).
std::string FoldCp932(const std::string& name);
// ASCII letters lowered, every other byte kept (for UTF-8 names).
std::string FoldAscii(const std::string& name);

bool IsValidUtf8(const std::string& text);
bool HasHighBytes(const std::string& text);

// The UTF-8 form of an engine name when the name holds non-ASCII bytes that
// convert cleanly; empty otherwise.
std::string Utf8FormOf(const std::string& engineName);

// The engine's form of a name on disk: a UTF-8 name that code page 932 can
// hold is converted; anything else is kept as it is.
std::string EngineFormOf(const std::string& diskName);

// The forms of an engine name that a disk name is compared with, ignoring
// ASCII case: its code page 932 bytes and its UTF-8 form.
class NameMatcher {
 public:
  explicit NameMatcher(const std::string& engineName);
  // The UTF-8 form of the engine name, empty when it has none of its own.
  const std::string& Utf8Form() const { return utf8_; }
  const std::string& FoldedCp932() const { return foldedCp932_; }
  const std::string& FoldedUtf8() const { return foldedUtf8_; }

 private:
  std::string foldedCp932_;
  std::string utf8_;
  std::string foldedUtf8_;
};

// Entries of a folder on disk (disk names, without "." and ".."). An empty
// folder path means the current folder.
struct RawEntry {
  std::string name;
  bool isDirectory = false;
};
bool ReadRawDirectory(const std::string& diskFolder, std::vector<RawEntry>& out);
// How many listings ReadRawDirectory has read so far (for tests that check
// how often a folder is read).
std::uint64_t RawDirectoryReads();

// The entries as the engine names them (EngineFormOf), sorted by name.
std::vector<DirEntry> EngineEntries(const std::vector<RawEntry>& raw);

}  // namespace platform::filenames
