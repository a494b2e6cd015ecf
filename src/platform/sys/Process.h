#pragma once

// The process list, as far as the single-instance rule needs it.

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct ProcessInfo {
  pid_t pid = 0;
  uid_t uid = 0;
  std::string executable;  // the resolved path of the program file
};

std::vector<ProcessInfo> ListProcesses();

// The resolved path of this process's program file.
std::string CurrentExecutablePath();

// Ends every other process that runs the same program file (the same
// resolved path) under the same user. Processes of other users and other
// programs of the same name are left alone. Returns how many were ended.
int KillOtherInstances();

}  // namespace platform
