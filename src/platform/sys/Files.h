#pragma once

// Files as the engine sees them: paths are code page 932 bytes, relative to
// the current folder, written with "/" or "\" (a "\" that is the trail byte
// of a two-byte character is not a separator). Scenarios come from
// case-insensitive file systems, so a path that does not exist as written is
// resolved component by component without regard to ASCII case, and each
// component is also tried converted to UTF-8 (archives unpacked on Linux
// carry UTF-8 names).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DirEntry {
  std::string name;  // code page 932 bytes (converted from UTF-8 when the disk name is UTF-8)
  bool isDirectory = false;
};

// The path on disk for an engine path: the path itself when it exists as
// written, else the resolved one. Components are resolved as far as they
// exist; the rest keeps its spelling (so a new file gets the name the engine
// gave it); when nothing matches, that is the input with its separators
// normalised to "/".
std::string ResolvePath(const std::string& path);

bool PathExists(const std::string& path);  // a file or a folder
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
std::optional<std::uint64_t> FileSize(const std::string& path);

// Where a file or folder lies on disk (device and inode, links followed): two
// paths that lead to the same folder give the same value, so that a folder
// walk can remember where it has been.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  auto operator<=>(const FileId&) const = default;
};
std::optional<FileId> GetFileId(const std::string& path);

// Reads at most maxBytes of a file from its start. False when the file cannot
// be opened or read, or is not a regular file (a folder, a named pipe, a
// device): such a file is never waited on.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out,
              std::size_t maxBytes);

// What ReadWholeFile found.
enum class WholeFile : std::uint8_t {
  Read,      // out holds the whole file
  Missing,   // no regular file there, or it could not be read
  TooLarge,  // larger than the bound: refused from its size, nothing read
};

// Reads a whole file of at most maxBytes. A larger file is refused from its
// size before any byte is read (and a file that grows past the bound while it
// is read is refused too), so what is read and kept is never more than the
// bound whatever the file holds. out is empty unless the file was read.
WholeFile ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                        std::size_t maxBytes);

// A regular file held open and read a piece at a time, from any offset: a
// reader that needs only the start of a file, or reads it as far as its
// contents go, reads no more than that. Opened as ReadFile opens (a folder,
// a named pipe or a device is not opened); closed when destroyed.
class OpenedFile {
 public:
  OpenedFile() = default;
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // False when no regular file can be opened there.
  bool Open(const std::string& path);
  // The file's size when it was opened.
  std::uint64_t Size() const { return size_; }
  // Reads up to size bytes from offset into out: the count read, 0 at the
  // end of the file, -1 on an error or when the file is not open.
  std::int64_t ReadAt(std::uint64_t offset, void* out, std::size_t size);

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// Writes a whole file: into a temporary file in the same folder, flushed, then
// renamed over the target, so that a failure never destroys the old file.
// A target that is a folder, a pipe or a device is not written over. On
// failure the system's reason goes into reason (when given). After a
// success the temporary files that killed writers left in the folder are
// removed.
bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size,
                        std::string* reason = nullptr);

// The system's text for an error number (errno), code page 932.
std::string SystemErrorText(int error);

// The entries of a folder other than "." and "..", sorted by name (bytes).
// Empty when the folder cannot be read.
std::vector<DirEntry> ListDirectory(const std::string& folder);

// Wildcard listing: pattern is a folder path followed by a last component
// with "*" and "?" (for example "a_default/script/*.dat"); names match without
// regard to ASCII case. Returns the matching entries of that folder, sorted
// by name.
std::vector<DirEntry> FindFiles(const std::string& pattern);

// True when name matches the wildcard pattern ("*", "?"), ASCII case ignored.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Splits at "/" and "\" (not at a "\" that is the trail byte of a two-byte
// code page 932 character) and joins with "/".
std::string NormaliseSeparators(const std::string& path);

}  // namespace platform
