#pragma once

// The program's command line: at most ten words split at spaces, an optional
// flag word ("old", "switch", "chip3"), a display-mode word, a width and a
// height. Everything here is pure, so that the rules can be checked without a
// window; ApplyCommandLine writes the result into the program-wide options.

#include <array>
#include <cstdint>
#include <string>

#include "platform/Size.h"

inline constexpr std::size_t CommandLineWordCount = 10;
using CommandLineWords = std::array<std::string, CommandLineWordCount>;

// Splits at space characters (a run of spaces separates two words, there is
// no quoting, words past the tenth are dropped). Positions without a word keep
// their defaults: "w", "800", "600", "600", "600", then empty.
CommandLineWords SplitCommandLine(const std::string& text);

enum class DisplayMode {
  WindowedAuto,   // any other mode word: windowed, size from the desktop
  WindowedFixed,  // "s": windowed at the given size
  FullScreen,     // "f"
  Borderless,     // "ff": full-screen-sized pop-up window, windowed device
};

struct CommandLineSettings {
  bool oldMode = false;
  bool switchMode = false;
  bool chip3Mode = false;
  DisplayMode mode = DisplayMode::WindowedAuto;
  std::int32_t width = 800;   // clamped to 640..1600
  std::int32_t height = 600;  // clamped to 480..1200
};

CommandLineSettings ParseCommandLine(const CommandLineWords& words);

using ScreenSize = platform::Size;

// The client and back-buffer size for the settings on a desktop of the given
// size: the desktop's in the full-screen modes; for an automatic window
// 1024 x 768 on a desktop of at least 1280 x 960, else 960 x 720 on one at
// least 1024 wide, else the command line's size.
ScreenSize ChooseScreenSize(const CommandLineSettings& settings, ScreenSize desktop);

// The runtime's decimal conversion: leading white space, an optional sign,
// then digits; 0 when there are none. Values beyond 32 bits saturate.
std::int32_t DecimalPrefixValue(const std::string& text);

// Writes the flag words, Windowed, BorderlessFullScreen, ScreenWidth and
// ScreenHeight.
void ApplyCommandLine(const CommandLineSettings& settings, ScreenSize desktop);
