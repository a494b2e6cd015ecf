/*
 * Checks how a debug paper becomes options: raw bytes are cut into lines, the lines are applied to
 * the global options, and the reader finds the file and puts its lines into effect. The first line
 * names the scenario folder and the later ones are option words. A flag says whether the lines
 * came from the current folder, which decides if the scenario line and unknown words count.
 * Applying the lines also returns whether scripts are to be scrambled.
 */
#include "core/loop/DebugPaper.h"

#include <gtest/gtest.h>

#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(DebugPaperLinesTest, TakesLinesAsTheReaderDoes) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"scen\nmusicoff\n", {"scen", "musicoff"}},
      // The last piece without a line feed is not used.
      {"scen\nmusicoff", {"scen"}},
      {"scen", {}},
      // One character before the line feed is too short; with a carriage
      // return it counts.
      {"x\ny\r\nzz\n", {"y", "zz"}},
      // Cut at the first carriage return; an empty result is skipped.
      {"\r\r\nab\rcd\n", {"ab"}},
      {"\n\nab\n", {"ab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DebugPaperLines(Bytes(c.text)), c.lines) << c.text;
}

TEST(DebugPaperLinesTest, StopsAtALineTooLongAndReadsOnly1024Bytes) {
  const std::string fits(1022, 'a');
  EXPECT_EQ(DebugPaperLines(Bytes(fits + "\n")), std::vector<std::string>{fits});
  // With its line feed this line is exactly 1024 bytes, still inside the part that is read, so it
  // is refused for its length and not for a missing end.
  const std::string tooLong(1023, 'a');
  EXPECT_TRUE(DebugPaperLines(Bytes(tooLong + "\nab\n")).empty());
  // The line feed of the second line lies past the first 1024 bytes.
  const std::string first(1020, 'b');
  EXPECT_EQ(DebugPaperLines(Bytes(first + "\nabcd\n")), std::vector<std::string>{first});
}

// The options are globals; resetting them on both sides keeps one test's words from reaching
// another, even after a failed assertion.
class DebugPaperOptionsTest : public testing::Test {
 protected:
  void SetUp() override { ResetOptions(); }
  void TearDown() override { ResetOptions(); }
};

TEST_F(DebugPaperOptionsTest, ScenarioLineOnlyFromTheCurrentFolder) {
  EXPECT_FALSE(ApplyDebugPaperLines({"mine", "musicoff", "battle"}, true));
  EXPECT_EQ(ScenarioFolder, "mine/");
  EXPECT_TRUE(DebugMode);
  EXPECT_TRUE(MusicOff);
  // musicoff is a known option and so is not kept here; only battle is left over.
  EXPECT_EQ(DebugWords, std::set<std::string>{"battle"});

  ResetOptions();
  ApplyDebugPaperLines({"mine", "musicoff", "battle"}, false);
  EXPECT_EQ(ScenarioFolder, "");
  EXPECT_FALSE(DebugMode);
  EXPECT_TRUE(MusicOff);
  EXPECT_TRUE(DebugWords.empty());
}

TEST_F(DebugPaperOptionsTest, OptionWords) {
  struct Case {
    std::vector<std::string> words;  // after the scenario line
    std::int32_t zoomTick, zoomMax, capacity;
    bool zoomOption, keepWorldActive, skillCheckOff, encode;
  };
  // A number after zoom is raised to at least 30000, then 100 is added: 20000 gives 30100 and
  // 40000 gives 40100, while a bare zoom leaves 50100. 4194204 + 100 is exactly the limit, and
  // 2147483647 + 100 would not even fit an int32. zoomtickx has no number and leaves the earlier
  // 80 in place, but a negative zoommax becomes 0. zoom sets the maximum to 1000, which a later
  // zoommax overrides.
  const Case cases[] = {
      {{}, 50, 100, 50100, false, true, false, false},
      {{"zoomtick10"}, 50, 100, 50100, false, true, false, false},
      {{"zoomtick80"}, 80, 100, 50100, false, true, false, false},
      {{"zoomtick80", "zoomtickx"}, 80, 100, 50100, false, true, false, false},
      {{"zoommax-5"}, 50, 0, 50100, false, true, false, false},
      {{"zoommax300"}, 50, 300, 50100, false, true, false, false},
      {{"zoom"}, 50, 1000, 50100, true, true, false, false},
      {{"zoom20000"}, 50, 1000, 30100, true, true, false, false},
      {{"zoom40000"}, 50, 1000, 40100, true, true, false, false},
      {{"zoom", "zoommax200"}, 50, 200, 50100, true, true, false, false},
      // No more vertices than kMostZoomVertices.
      {{"zoom4194204"}, 50, 1000, 4194304, true, true, false, false},
      {{"zoom4194205"}, 50, 1000, 4194304, true, true, false, false},
      {{"zoom2147483647"}, 50, 1000, 4194304, true, true, false, false},
      {{"noactive", "skillcheckoff", "encode"}, 50, 100, 50100, false, false, true, true},
      // Words are compared exactly.
      {{"Encode", "noactive "}, 50, 100, 50100, false, true, false, false},
  };
  for (const Case& c : cases) {
    ResetOptions();
    // The first line is taken as the scenario, so the words under test start at the second.
    std::vector<std::string> lines{"scen"};
    lines.insert(lines.end(), c.words.begin(), c.words.end());
    const bool encode = ApplyDebugPaperLines(lines, true);
    const std::string label = c.words.empty() ? "(none)" : c.words.front();
    EXPECT_EQ(ZoomTick, c.zoomTick) << label;
    EXPECT_EQ(ZoomMax, c.zoomMax) << label;
    EXPECT_EQ(VertexCapacity, c.capacity) << label;
    EXPECT_EQ(ZoomOption, c.zoomOption) << label;
    EXPECT_EQ(KeepWorldActive, c.keepWorldActive) << label;
    EXPECT_EQ(SkillCheckOff, c.skillCheckOff) << label;
    EXPECT_EQ(encode, c.encode) << label;
  }
}

TEST_F(DebugPaperOptionsTest, ReadsTheCurrentFolderFileBeforeTheSystemOne) {
  testsupport::TempDir dir;
  // ReadDebugPaper takes no path, so the temporary folder has to be the current one.
  testsupport::ScopedCurrentDir cd(dir.Path());
  dir.Write("a_system/debug_paper.txt", "other\nzoommax7\nword\n");
  ReadDebugPaper();
  EXPECT_EQ(ScenarioFolder, "");
  EXPECT_FALSE(DebugMode);
  EXPECT_EQ(ZoomMax, 7);
  EXPECT_TRUE(DebugWords.empty());

  ResetOptions();
  dir.Write("debug_paper.txt", "mine\nword\n");
  ReadDebugPaper();
  EXPECT_EQ(ScenarioFolder, "mine/");
  EXPECT_TRUE(DebugMode);
  // 100 is the default: the system file is still there with its zoommax7, but is not read as well.
  EXPECT_EQ(ZoomMax, 100);
  EXPECT_EQ(DebugWords, std::set<std::string>{"word"});
}

TEST_F(DebugPaperOptionsTest, EncodeWordScramblesTheNamedScenariosScripts) {
  testsupport::TempDir dir;
  testsupport::ScopedCurrentDir cd(dir.Path());
  dir.Write("scen/script/a.dat", "unit a { }\n");
  dir.Write("debug_paper.txt", "scen\nencode\n");
  ReadDebugPaper();
  const std::string bytes = testsupport::ReadBytes(dir.Path() / "scen/script/a.dat");
  // The script's text is 11 bytes, and scrambling makes the file 32 bytes longer.
  ASSERT_EQ(bytes.size(), 32u + 11u);
  EXPECT_TRUE(IsScrambled(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace
