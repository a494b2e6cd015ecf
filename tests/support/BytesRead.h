#pragma once

// What the process has read from files so far, as the system counts it
// (rchar of /proc/self/io): a test can show that a reader read no more of a
// file than it should, whatever the file's size. 0 when the count cannot be
// read.

#include <cstdint>
#include <fstream>
#include <string>

namespace testsupport {

inline std::uint64_t BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

}  // namespace testsupport
