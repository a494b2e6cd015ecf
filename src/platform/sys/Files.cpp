#include "platform/sys/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  out.clear();
  const std::string disk = ResolvePath(path);
  if (disk.empty()) return false;
  // Opened without waiting: opening a named pipe for reading would wait for a
  // writer, and a pipe or a device is no data file (reading one may never
  // end). Only a regular file is read; anything else fails as unreadable.
  const int fd = open(disk.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  out.reserve(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), maxBytes));
  std::uint8_t chunk[65536];
  bool ok = true;
  while (out.size() < maxBytes) {
    const std::size_t want = std::min<std::size_t>(sizeof chunk, maxBytes - out.size());
    const ssize_t got = read(fd, chunk, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (got == 0) break;
    out.insert(out.end(), chunk, chunk + got);
  }
  close(fd);
  if (!ok) out.clear();
  return ok;
}

bool WriteFileReplacing(const std::string& path, const void* data, std::size_t size) {
  if (data == nullptr && size > 0) return false;
  const std::string target = ResolvePath(path);
  if (target.empty() || target.back() == '/') return false;
  const std::string folder = FolderOf(target);

  std::string temp = folder + "/.writing-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;

  // A replaced file keeps its permissions; a new one gets the usual ones.
  struct stat old;
  const mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;

  bool ok = WriteAll(fd, static_cast<const std::uint8_t*>(data), size);
  ok = ok && fchmod(fd, mode) == 0;
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace platform
