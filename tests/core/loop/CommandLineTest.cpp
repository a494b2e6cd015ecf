/*
 * Checks the path from a command line to the screen options: the text is split into a fixed array
 * of words, the words are parsed into settings, and the settings are applied together with the
 * desktop's size. The splitter's defaults and the number conversion are tested on their own first,
 * since the size results rest on both. Those results land in global options, so the table test
 * resets them before each row and once more at the end.
 */
#include "core/loop/CommandLine.h"

#include <gtest/gtest.h>

#include "core/loop/Options.h"

namespace {

TEST(SplitCommandLineTest, SplitsAtSpacesAndKeepsDefaults) {
  struct Case {
    std::string text;
    std::vector<std::string> firstFive;
  };
  const Case cases[] = {
      {"", {"w", "800", "600", "600", "600"}},
      {"s 1024 768", {"s", "1024", "768", "600", "600"}},
      {"  s   1024  ", {"s", "1024", "600", "600", "600"}},
      {"old", {"old", "800", "600", "600", "600"}},
      {"\"a b\" c", {"\"a", "b\"", "c", "600", "600"}},
  };
  for (const Case& c : cases) {
    const CommandLineWords words = SplitCommandLine(c.text);
    for (std::size_t i = 0; i < c.firstFive.size(); ++i) {
      EXPECT_EQ(words[i], c.firstFive[i]) << "text '" << c.text << "' word " << i;
    }
    // No row gives more than five words, and the slots from the sixth on have no default.
    for (std::size_t i = 5; i < CommandLineWordCount; ++i) EXPECT_EQ(words[i], "");
  }
}

TEST(SplitCommandLineTest, DropsWordsPastTheTenth) {
  const CommandLineWords words = SplitCommandLine("1 2 3 4 5 6 7 8 9 10 11 12");
  EXPECT_EQ(words[9], "10");
  EXPECT_EQ(words[0], "1");
}

TEST(DecimalPrefixValueTest, ReadsLikeTheRuntimeConversion) {
  // Leading spaces and one sign are taken, then digits up to the first other character; no digits
  // give 0, and overflow stops at the int32 limits. The lowest value is written as a subtraction
  // because 2147483648 does not fit in a 32-bit int.
  const std::pair<std::string, std::int32_t> cases[] = {
      {"123", 123},
      {"  42x", 42},
      {"-5", -5},
      {"+7", 7},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(DecimalPrefixValue(text), value) << text;
}

struct SizeCase {
  std::string commandLine;
  ScreenSize desktop;
  ScreenSize expected;
  std::int32_t windowed;
  bool borderless;
  bool oldMode, switchMode, chip3Mode;
};

TEST(CommandLineTest, DisplayModeSizeAndFlagWords) {
  // The automatic sizes need both sides of the desktop: 1280 x 959 is one row short and gets 960 x
  // 720. On a desktop under 1024 x 768 the words' own size counts, clamped to 640..1600 by
  // 480..1200: "old" leaves 800, 600, 600 as mode, width and height, so the width 600 becomes 640.
  const SizeCase cases[] = {
      // No command line: the window size follows the desktop.
      {"", {800, 600}, {800, 600}, 1, false, false, false, false},
      {"", {1023, 2000}, {800, 600}, 1, false, false, false, false},
      {"", {1024, 768}, {960, 720}, 1, false, false, false, false},
      {"", {1280, 959}, {960, 720}, 1, false, false, false, false},
      {"", {1280, 960}, {1024, 768}, 1, false, false, false, false},
      // "s" keeps the given size, clamped, whatever the desktop.
      {"s 2000 100", {1920, 1080}, {1600, 480}, 1, false, false, false, false},
      {"s 100 5000", {800, 600}, {640, 1200}, 1, false, false, false, false},
      {"s abc 700", {1920, 1080}, {640, 700}, 1, false, false, false, false},
      // "old" shifts the words: the mode word becomes "800" (automatic).
      {"old", {800, 600}, {640, 600}, 1, false, true, false, false},
      {"old", {1920, 1080}, {1024, 768}, 1, false, true, false, false},
      {"switch s 1000 900", {1920, 1080}, {1000, 900}, 1, false, false, true, false},
      {"chip3 s", {1920, 1080}, {640, 600}, 1, false, false, false, true},
      // Only the first word is a flag word.
      {"s old", {800, 600}, {640, 600}, 1, false, false, false, false},
      // Full screen takes the desktop's size.
      {"f 640 480", {1920, 1080}, {1920, 1080}, 0, false, false, false, false},
      {"ff 640 480", {1366, 768}, {1366, 768}, 0, true, false, false, false},
      {"F 640 480", {1920, 1080}, {1024, 768}, 1, false, false, false, false},
  };
  for (const SizeCase& c : cases) {
    ResetOptions();
    ApplyCommandLine(ParseCommandLine(SplitCommandLine(c.commandLine)), c.desktop);
    const std::string label = "'" + c.commandLine + "' on " + std::to_string(c.desktop.width) +
                              "x" + std::to_string(c.desktop.height);
    EXPECT_EQ(ScreenWidth, c.expected.width) << label;
    EXPECT_EQ(ScreenHeight, c.expected.height) << label;
    EXPECT_EQ(Windowed, c.windowed) << label;
    EXPECT_EQ(BorderlessFullScreen, c.borderless) << label;
    EXPECT_EQ(OldMode, c.oldMode) << label;
    EXPECT_EQ(SwitchMode, c.switchMode) << label;
    EXPECT_EQ(Chip3Mode, c.chip3Mode) << label;
  }
  ResetOptions();
}

TEST(CommandLineTest, FullScreenWithoutAKnownDesktopKeepsTheGivenSize) {
  const CommandLineSettings settings = ParseCommandLine(SplitCommandLine("f 1000 700"));
  // A desktop of {0, 0} gives full screen no size to take, so the words' size is used instead.
  EXPECT_EQ(ChooseScreenSize(settings, {0, 0}), (ScreenSize{1000, 700}));
}

}  // namespace
