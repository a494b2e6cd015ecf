#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/sys/Files.h"
#include "support/TempDir.h"

namespace {

using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

TEST(PathsTest, NormaliseSeparatorsSplitsAtBothSlashesButNotInsideACharacter) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\\b/c", "a/b/c"},
      {"a//b\\\\c", "a/b/c"},
      {"\\root\\x", "/root/x"},
      {"dir\\", "dir/"},
      {"\x83\x5C\\b", "\x83\x5C/b"},  // "ソ" ends in 0x5C
      {"\x83\x5C\x83\x5C.png", "\x83\x5C\x83\x5C.png"},
      {"\\\x95\x5C\\map", "/\x95\x5C/map"},  // "表" ends in 0x5C too
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(platform::NormaliseSeparators(in), out) << in;
}

class ResolveTest : public testing::Test {
 protected:
  TempDir temp_;
  ScopedCurrentDir cwd_{temp_.Path()};
};

TEST_F(ResolveTest, ComponentsMatchWithoutRegardToAsciiCase) {
  temp_.Write("Script/Main/Unit.DAT", "u");
  temp_.Write("a_default/Face/hero.png", "h");
  const std::pair<std::string, std::string> cases[] = {
      {"Script/Main/Unit.DAT", "Script/Main/Unit.DAT"},  // as written
      {"script\\main\\unit.dat", "Script/Main/Unit.DAT"},
      {"SCRIPT/MAIN/UNIT.dat", "Script/Main/Unit.DAT"},
      {"a_default/face/HERO.PNG", "a_default/Face/hero.png"},
      {"./script/main/", "./Script/Main/"},
      {"script/new/file.txt", "Script/new/file.txt"},  // the rest keeps its spelling
      {"nothing\\here", "nothing/here"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(platform::ResolvePath(in), out) << in;
}

TEST_F(ResolveTest, AnExactNameWinsOverOnesThatDifferInCase) {
  temp_.Write("data/Map.txt", "1");
  temp_.Write("data/map.txt", "2");
  temp_.Write("data/MAP.TXT", "3");
  EXPECT_EQ(platform::ResolvePath("data/map.txt"), "data/map.txt");
  EXPECT_EQ(platform::ResolvePath("data/MAP.TXT"), "data/MAP.TXT");
  // No exact match: the smallest of the candidates, whatever order the disk lists them in.
  EXPECT_EQ(platform::ResolvePath("DATA/map.Txt"), "data/MAP.TXT");
}

TEST_F(ResolveTest, Utf8NamesOnDiskAreFoundByTheirCodePage932Name) {
  temp_.Write("face/勇者.png", "utf8 name");
  temp_.Write("シナリオ/script/main.dat", "m");
  const std::string hero = "face/\x97\x45\x8E\xD2.png";             // 勇者 in code page 932
  const std::string scenario = "\x83\x56\x83\x69\x83\x8A\x83\x49";  // シナリオ
  EXPECT_EQ(platform::ResolvePath(hero), "face/勇者.png");
  EXPECT_EQ(platform::ResolvePath("FACE\\\x97\x45\x8E\xD2.PNG"), "face/勇者.png");
  EXPECT_EQ(platform::ResolvePath(scenario + "/Script/Main.dat"), "シナリオ/script/main.dat");
  EXPECT_TRUE(platform::IsRegularFile(hero));
}

TEST_F(ResolveTest, CodePage932NamesOnDiskAreFoundAsWritten) {
  // Two names that differ only in a trail byte that looks like "A" or "a":
  // 0x83 0x41 and 0x83 0x61 are different characters, not a case pair.
  temp_.Write("\x83\x41.txt", "A");
  temp_.Write("\x83\x61.txt", "a");
  EXPECT_EQ(platform::ResolvePath("\x83\x41.TXT"), "\x83\x41.txt");
  EXPECT_EQ(platform::ResolvePath("\x83\x61.TXT"), "\x83\x61.txt");
}

TEST_F(ResolveTest, ABackslashTrailByteDoesNotSplitAName) {
  temp_.Write("ソフト/readme.txt", "r");  // "ソ" is 0x83 0x5C in code page 932
  EXPECT_EQ(platform::ResolvePath("\x83\x5C\x83\x74\x83\x67\\README.TXT"), "ソフト/readme.txt");
}

// Folders that have not changed for a while are remembered between
// lookups; a change must still be seen at once.
void MakeOld(const std::filesystem::path& folder) {
  std::filesystem::last_write_time(
      folder, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST_F(ResolveTest, AFolderThatChangesIsReadAgain) {
  temp_.Write("face/A.png", "a");
  MakeOld(temp_.Path() / "face");
  EXPECT_EQ(platform::ResolvePath("face/a.png"), "face/A.png");
  EXPECT_EQ(platform::ResolvePath("face/a.png"), "face/A.png");

  temp_.Write("face/B.png", "b");
  EXPECT_EQ(platform::ResolvePath("face/b.png"), "face/B.png");
  std::filesystem::remove(temp_.Path() / "face/A.png");
  EXPECT_EQ(platform::ResolvePath("face/a.png"), "face/a.png");
  EXPECT_FALSE(platform::PathExists("face/a.png"));
}

TEST_F(ResolveTest, TheSameRelativeFolderElsewhereIsAnotherFolder) {
  temp_.Write("face/X.png", "x");
  MakeOld(temp_.Path() / "face");
  EXPECT_EQ(platform::ResolvePath("face/x.png"), "face/X.png");

  TempDir other;
  other.Write("face/Y.png", "y");
  MakeOld(other.Path() / "face");
  ScopedCurrentDir there(other.Path());
  EXPECT_EQ(platform::ResolvePath("face/y.png"), "face/Y.png");
  EXPECT_EQ(platform::ResolvePath("face/x.png"), "face/x.png");
}

}  // namespace
