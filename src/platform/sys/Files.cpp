#include "platform/sys/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sys/CloseGuard.h"
#include "platform/sys/TextCodec.h"

namespace platform {

namespace {

bool StatResolved(const std::string& path, struct stat& st) {
  const std::string disk = ResolvePath(path);
  return !disk.empty() && stat(disk.c_str(), &st) == 0;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string FolderOf(const std::string& diskPath) {
  const std::size_t slash = diskPath.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return diskPath.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // best effort: the rename itself has already succeeded
  close(fd);
}

// Temporary files of a save are named so that a later save can tell them.
constexpr char kTempPrefix[] = ".writing-";

// Makes a temporary file in the folder and locks it for as long as it is
// open. A writer that was killed leaves its file unlocked behind, which is
// how a later save knows it for stale. A file that another save took for
// stale between its creation and the lock is made again. Where the file
// system has no locks the file stays unlocked, and no save removes it.
int CreateLockedTemp(const std::string& folder, std::string& temp) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp = folder + "/" + kTempPrefix + "XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return fd;
      close(fd);  // another save holds it only to remove it
      continue;
    }
    struct stat opened;
    struct stat named;
    if (fstat(fd, &opened) == 0 && stat(temp.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      return fd;
    }
    close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Removes the temporary files of saves that never ended (a kill, a power
// cut) from the folder: those whose lock nobody holds.
void RemoveStaleTemps(const std::string& folder) {
  for (const DirEntry& entry : ListDirectory(folder)) {
    if (entry.isDirectory || entry.name.rfind(kTempPrefix, 0) != 0) continue;
    const std::string stale = folder + "/" + entry.name;
    const int fd = open(stale.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      unlink(stale.c_str());
    }
    close(fd);
  }
}

}  // namespace

bool PathExists(const std::string& path) {
  struct stat st;
  return StatResolved(path, st);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return StatResolved(path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return StatResolved(path, st) && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat st;
  if (!StatResolved(path, st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::optional<FileId> GetFileId(const std::string& path) {
  struct stat st;
  if (!StatResolved(path, st)) return std::nullopt;
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

namespace {

// Opened without waiting: opening a named pipe for reading would wait for a
// writer, and a pipe or a device is no data file (reading one may never end).
// Only a regular file is opened; anything else fails as unreadable. -1 when
// it cannot be opened; size receives the file's size.
int OpenRegularFile(const std::string& path, std::uint64_t& size) {
  const std::string disk = ResolvePath(path);
  if (disk.empty()) return -1;
  const int fd = open(disk.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

// Reads from fd until the end or until out holds maxBytes. False on a read
// error.
bool ReadOpenFile(int fd, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  std::uint8_t chunk[65536];
  while (out.size() < maxBytes) {
    const std::size_t want = std::min<std::size_t>(sizeof chunk, maxBytes - out.size());
    const ssize_t got = read(fd, chunk, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    out.insert(out.end(), chunk, chunk + got);
  }
  return true;
}

}  // namespace

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  out.clear();
  std::uint64_t size = 0;
  const int fd = OpenRegularFile(path, size);
  if (fd < 0) return false;
  out.reserve(std::min<std::uint64_t>(size, maxBytes));
  const bool ok = ReadOpenFile(fd, out, maxBytes);
  close(fd);
  if (!ok) out.clear();
  return ok;
}

WholeFile ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                        std::size_t maxBytes) {
  out.clear();
  std::uint64_t size = 0;
  const int fd = OpenRegularFile(path, size);
  if (fd < 0) return WholeFile::Missing;
  if (size > maxBytes) {
    close(fd);
    return WholeFile::TooLarge;
  }
  out.reserve(size);
  // One byte more than the bound shows a file that grew while it was read.
  const std::size_t readAtMost = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  const bool ok = ReadOpenFile(fd, out, readAtMost);
  close(fd);
  if (ok && out.size() <= maxBytes) return WholeFile::Read;
  const bool grew = ok;
  out.clear();
  out.shrink_to_fit();
  return grew ? WholeFile::TooLarge : WholeFile::Missing;
}

OpenedFile::~OpenedFile() {
  if (fd_ >= 0) close(fd_);
}

bool OpenedFile::Open(const std::string& path) {
  if (fd_ >= 0) close(fd_);
  size_ = 0;
  fd_ = OpenRegularFile(path, size_);
  return fd_ >= 0;
}

std::int64_t OpenedFile::ReadAt(std::uint64_t offset, void* out, std::size_t size) {
  if (fd_ < 0 || offset > static_cast<std::uint64_t>(INT64_MAX)) return -1;
  for (;;) {
    const ssize_t got = pread(fd_, out, size, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size,
                        std::string* reason) {
  const auto fail = [reason](int error) {
    if (reason != nullptr) *reason = SystemErrorText(error);
    return false;
  };
  if (data == nullptr && size > 0) return fail(EINVAL);
  const std::string target = ResolvePath(path);
  if (target.empty() || target.back() == '/') return fail(EISDIR);
  const std::string folder = FolderOf(target);
  // Only a file (or a link, which the new file replaces) is written over:
  // renamed over a pipe or a device, the save would take the node's place
  // and report success though nothing reached what the name stood for.
  struct stat existing;
  if (lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
      !S_ISLNK(existing.st_mode)) {
    return fail(S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);
  }

  // The close guard does not end the process halfway through.
  const FileWriteScope writing;
  std::string temp;
  const int fd = CreateLockedTemp(folder, temp);
  if (fd < 0) return fail(errno);

  // A replaced file keeps its permissions; a new one gets the usual ones.
  struct stat old;
  const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;

  int error = 0;
  const auto step = [&error](bool done) {
    if (!done && error == 0) error = errno != 0 ? errno : EIO;
    return done;
  };
  bool ok = step(WriteAll(fd, static_cast<const std::uint8_t*>(data), size));
  ok = ok && step(fchmod(fd, mode) == 0);
  ok = ok && step(fsync(fd) == 0);
  ok = ok && step(rename(temp.c_str(), target.c_str()) == 0);
  if (!ok) unlink(temp.c_str());
  // Closing lets go of the lock only now, after the rename: until then the
  // temporary file is this writer's and no other save takes it for stale.
  ok = step(close(fd) == 0) && ok;
  if (!ok) return fail(error);
  SyncFolder(folder);
  RemoveStaleTemps(folder);
  return true;
}

std::string SystemErrorText(int error) {
  char buffer[256] = {};
  // The GNU variant may return a static text instead of filling the buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return Utf8ToCp932(text != nullptr ? text : buffer);
}

}  // namespace platform
