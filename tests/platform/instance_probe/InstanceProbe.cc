// A tiny program for the single-instance tests. "wait" reports "ready" on
// standard output and waits to be ended (for at most a minute, so that a
// failed test leaves nothing behind for long); "kill" ends the other
// instances of its own program file and prints how many it ended.
//
// The file is named .cc so that the test folder's glob of *.cpp does not
// take it into the test executable.

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/sys/Process.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "wait") == 0) {
    alarm(60);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) pause();
  }
  if (argc == 2 && std::strcmp(argv[1], "kill") == 0) {
    std::printf("%d\n", platform::KillOtherInstances());
    return 0;
  }
  std::fprintf(stderr, "usage: instance_probe wait|kill\n");
  return 2;
}
