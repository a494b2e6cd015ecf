#include "platform/sys/Process.h"

#include <dirent.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// /proc/<pid>/exe names a program file that was replaced or removed after
// the start with this suffix; it is still the same program for our rule.
constexpr std::string_view kDeletedSuffix = " (deleted)";

std::string ReadLink(const std::string& link) {
  std::string target(256, '\0');
  for (;;) {
    const ssize_t length = readlink(link.c_str(), target.data(), target.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < target.size()) {
      target.resize(static_cast<std::size_t>(length));
      break;
    }
    target.resize(target.size() * 2);
  }
  if (target.size() > kDeletedSuffix.size() && target.ends_with(kDeletedSuffix)) {
    target.resize(target.size() - kDeletedSuffix.size());
  }
  return target;
}

std::string ExecutableOf(pid_t pid) {
  return ReadLink("/proc/" + std::to_string(pid) + "/exe");
}

// The real user id from /proc/<pid>/status.
std::optional<uid_t> UserOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Uid:", 0) == 0) {
      try {
        return static_cast<uid_t>(std::stoul(line.substr(4)));
      } catch (...) {
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
}

bool SameProgramAndUser(pid_t pid, const std::string& executable, uid_t uid) {
  const auto owner = UserOf(pid);
  return owner && *owner == uid && ExecutableOf(pid) == executable;
}

// Ends one process. Through a process handle where the kernel has them, so
// that a process id reused between the check and the signal is never hit.
bool EndProcess(pid_t pid, const std::string& executable, uid_t uid) {
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
  const long fd = syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    bool ended = false;
    if (SameProgramAndUser(pid, executable, uid)) {
      ended = syscall(SYS_pidfd_send_signal, static_cast<int>(fd), SIGKILL, nullptr, 0) == 0;
    }
    close(static_cast<int>(fd));
    return ended;
  }
  if (errno != ENOSYS) return false;  // gone already, or not ours
#endif
  return SameProgramAndUser(pid, executable, uid) && kill(pid, SIGKILL) == 0;
}

}  // namespace

std::vector<ProcessInfo> ListProcesses() {
  std::vector<ProcessInfo> processes;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return processes;
  while (const dirent* entry = readdir(proc)) {
    const std::string_view name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
    pid_t pid = 0;
    try {
      pid = static_cast<pid_t>(std::stol(std::string(name)));
    } catch (...) {
      continue;
    }
    const auto uid = UserOf(pid);
    if (!uid) continue;  // ended while we looked
    // Another user's program file is not readable to us; it stays empty.
    processes.push_back({pid, *uid, ExecutableOf(pid)});
  }
  closedir(proc);
  return processes;
}

std::string CurrentExecutablePath() {
  return ReadLink("/proc/self/exe");
}

int KillOtherInstances() {
  const std::string self = CurrentExecutablePath();
  if (self.empty()) return 0;
  const pid_t selfPid = getpid();
  const uid_t selfUid = getuid();
  int ended = 0;
  for (const auto& process : ListProcesses()) {
    if (process.pid == selfPid || process.uid != selfUid || process.executable != self) continue;
    if (EndProcess(process.pid, self, selfUid)) ++ended;
  }
  return ended;
}

}  // namespace platform
