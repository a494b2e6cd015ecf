#include "DriverOptions.h"

#include <cstdio>

#include "ParseNumber.h"

bool ParseDriverOptions(int argc, const char* const* argv, DriverOptions& options,
                        std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      for (int j = i + 1; j < argc; ++j) {
        if (!options.commandLine.empty()) options.commandLine += ' ';
        options.commandLine += argv[j];
      }
      break;
    }
    if (i + 1 >= argc) {
      error = arg + " needs a value";
      return false;
    }
    const std::string value = argv[++i];
    bool ok = true;
    if (arg == "--root") {
      options.root = value;
    } else if (arg == "--frames") {
      ok = ParseNumber(value, options.frames) && options.frames >= 1;
    } else if (arg == "--seed") {
      ok = ParseNumber(value, options.seed);
    } else if (arg == "--shot-every") {
      ok = ParseNumber(value, options.shotEvery) && options.shotEvery >= 0;
    } else if (arg == "--out") {
      options.out = value;
    } else if (arg == "--input") {
      options.input = value;
    } else if (ParseBattleMapOption(arg, value, options.battleMap, ok)) {
    } else {
      error = "unknown option " + arg;
      return false;
    }
    if (!ok) {
      error = "bad value for " + arg + ": " + value;
      return false;
    }
  }
  if (options.root.empty()) {
    error = "--root is required";
    return false;
  }
  return true;
}

std::string ScreenshotName(std::int32_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%06d.png", static_cast<int>(frame));
  return name;
}
