#include "app/Shell.h"
#include "platform/sys/CloseGuard.h"
#include "platform/sys/ThreadReservations.h"

int main(int argc, char** argv) {
  // Before any thread starts.
  platform::BoundThreadReservations();
  // A request to close is honoured within a second, whatever a frame does.
  platform::StartCloseGuard();
  EngineStart start;
  start.commandLine = JoinArguments(argc, argv);
  const int result = RunEngine(start);
  ResetEngineState();
  return result;
}
