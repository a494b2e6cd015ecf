#pragma once

// Matching engine file names (code page 932) against names on disk (code
// page 932 bytes or UTF-8). Used inside platform/sys only.

#include <string>
#include <vector>

namespace platform::filenames {

// ASCII letters lowered; the second byte of a two-byte code page 932
// character is never touched (it may look like an ASCII letter).
std::string FoldCp932(const std::string& name);

bool IsValidUtf8(const std::string& text);
bool HasHighBytes(const std::string& text);

// The UTF-8 form of an engine name when the name holds non-ASCII bytes that
// convert cleanly; empty otherwise.
std::string Utf8FormOf(const std::string& engineName);

// The engine's form of a name on disk: a UTF-8 name that code page 932 can
// hold is converted; anything else is kept as it is.
std::string EngineFormOf(const std::string& diskName);

// True when the disk name is the engine name, ignoring ASCII case, either as
// code page 932 bytes or in UTF-8.
bool NameMatches(const std::string& engineName, const std::string& diskName);

// Entries of a folder on disk (disk names, without "." and ".."). An empty
// folder path means the current folder.
struct RawEntry {
  std::string name;
  bool isDirectory = false;
};
bool ReadRawDirectory(const std::string& diskFolder, std::vector<RawEntry>& out);

}  // namespace platform::filenames
