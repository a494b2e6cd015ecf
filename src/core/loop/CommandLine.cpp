/*
 * Turns the command line into the program-wide display options in steps: the text is split into
 * words, the words are parsed into settings, and the settings with the desktop's size give the
 * screen size. Only ApplyCommandLine, the last step, writes shared state; the others depend on
 * their arguments alone.
 */
#include "core/loop/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/loop/Options.h"

CommandLineWords SplitCommandLine(const std::string& text) {
  // Words given replace these from the front, so "f 1024" keeps "600" as its height.
  CommandLineWords words{"w", "800", "600", "600", "600"};
  std::size_t count = 0;
  std::size_t pos = 0;
  while (count < CommandLineWordCount) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size()) break;
    const std::size_t end = text.find(' ', pos);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    words[count++] = text.substr(pos, stop - pos);
    pos = stop;
  }
  return words;
}

std::int32_t DecimalPrefixValue(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  std::int64_t value = 0;
  // One more than the largest 32-bit value, so that -2147483648 comes out exact while +2147483648
  // is clamped to 2147483647. Capping at every digit keeps the 64-bit value from overflowing,
  // however long the number.
  const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = std::min(value * 10 + (text[pos] - '0'), limit);
    ++pos;
  }
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

CommandLineSettings ParseCommandLine(const CommandLineWords& words) {
  CommandLineSettings settings;
  std::size_t next = 0;
  if (words[0] == "old") {
    settings.oldMode = true;
  } else if (words[0] == "switch") {
    settings.switchMode = true;
  } else if (words[0] == "chip3") {
    settings.chip3Mode = true;
  }
  // A flag word moves the mode, width and height one place along. "old" alone then reads "800" as
  // the mode, which means automatic, and "600" as both sizes.
  if (settings.oldMode || settings.switchMode || settings.chip3Mode) next = 1;

  const std::string& mode = words[next];
  if (mode == "f") {
    settings.mode = DisplayMode::FullScreen;
  } else if (mode == "s") {
    settings.mode = DisplayMode::WindowedFixed;
  } else if (mode == "ff") {
    settings.mode = DisplayMode::Borderless;
  } else {
    settings.mode = DisplayMode::WindowedAuto;
  }
  // Text without digits counts as 0 and so becomes the lower bound, 640 here.
  settings.width = std::clamp(DecimalPrefixValue(words[next + 1]), 640, 1600);
  settings.height = std::clamp(DecimalPrefixValue(words[next + 2]), 480, 1200);
  return settings;
}

ScreenSize ChooseScreenSize(const CommandLineSettings& settings, ScreenSize desktop) {
  switch (settings.mode) {
    case DisplayMode::FullScreen:
    case DisplayMode::Borderless:
      // A platform that cannot tell the desktop size gets the given size
      // rather than a window of nothing.
      if (desktop.width > 0 && desktop.height > 0) return desktop;
      return {settings.width, settings.height};
    case DisplayMode::WindowedFixed:
      return {settings.width, settings.height};
    case DisplayMode::WindowedAuto:
      break;
  }
  // Both sides must be large enough: a desktop of 1440 x 900 fails on its height and gets 960 x
  // 720.
  if (desktop.width >= 1280 && desktop.height >= 960) return {1024, 768};
  if (desktop.width >= 1024) return {960, 720};
  return {settings.width, settings.height};
}

void ApplyCommandLine(const CommandLineSettings& settings, ScreenSize desktop) {
  OldMode = settings.oldMode;
  SwitchMode = settings.switchMode;
  Chip3Mode = settings.chip3Mode;
  const bool fullScreen =
      settings.mode == DisplayMode::FullScreen || settings.mode == DisplayMode::Borderless;
  // Borderless also sets Windowed to 0; BorderlessFullScreen tells it from true full screen.
  Windowed = fullScreen ? 0 : 1;
  BorderlessFullScreen = settings.mode == DisplayMode::Borderless;
  const ScreenSize size = ChooseScreenSize(settings, desktop);
  ScreenWidth = size.width;
  ScreenHeight = size.height;
}
