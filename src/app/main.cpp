#include "app/Shell.h"

int main(int argc, char** argv) {
  EngineStart start;
  start.commandLine = JoinArguments(argc, argv);
  const int result = RunEngine(start);
  ResetEngineState();
  return result;
}
