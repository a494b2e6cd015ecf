#include "app/Shell.h"
#include "platform/sys/CloseGuard.h"

int main(int argc, char** argv) {
  // A request to close is honoured within a second, whatever a frame does.
  platform::StartCloseGuard();
  EngineStart start;
  start.commandLine = JoinArguments(argc, argv);
  const int result = RunEngine(start);
  ResetEngineState();
  return result;
}
