#include "Fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <stdexcept>

namespace testsupport {

void MakeFifo(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("cannot make " + path.string());
}

bool FinishesWithoutWaitingOn(const std::vector<std::filesystem::path>& fifos,
                              const std::function<void()>& work) {
  std::future<void> done = std::async(std::launch::async, work);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
    done.get();
    return true;
  }
  // A writer that comes and goes ends a reader's wait; a non-blocking open
  // for writing fails while nobody reads, which is harmless.
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    for (const auto& fifo : fifos) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) close(fd);
    }
  }
  done.get();
  return false;
}

}  // namespace testsupport
