#include "app/Shell.h"

int main(int argc, char** argv) {
  EngineStart start;
  start.commandLine = JoinArguments(argc, argv);
  return RunEngine(start);
}
