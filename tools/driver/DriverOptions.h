#pragma once

// The driver's command line (DriverUsage gives the whole text):
//   driver --root DIR [--frames N] [--seed S] [--shot-every K] [--out DIR]
//          [--input FILE] [-- command-line words of the game]
//   driver --help

#include <cstdint>
#include <string>

#include "BattleMapOption.h"

struct DriverOptions {
  std::string root;
  std::int32_t frames = 100;
  std::uint32_t seed = 1;
  std::int32_t shotEvery = 0;  // 0: only after the last frame
  std::string out = ".";
  std::string input;
  std::string commandLine;  // the words after "--", joined with spaces
  bool help = false;        // --help: print the usage and do nothing else
  BattleMapOptions battleMap;
};

// False with the reason in error when the arguments do not form options.
bool ParseDriverOptions(int argc, const char* const* argv, DriverOptions& options,
                        std::string& error);

// What --help prints: the synopsis, one line per option, the exit codes.
const char* DriverUsage();

// "frame_000010.png" for frame 10.
std::string ScreenshotName(std::int32_t frame);
