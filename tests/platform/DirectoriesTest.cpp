/*
 * Checks wildcard matching and folder listing against the exact names expected. The wildcard cases
 * call WildcardMatch on plain strings; the other tests write real files into a temporary folder
 * that the fixture makes the current one, so the relative paths they pass lead into it. Names()
 * reduces a listing to its names in the order returned, so one comparison checks content, sorting
 * and encoding together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/Files.h"
#include "support/TempDir.h"

namespace {

using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

std::vector<std::string> Names(const std::vector<platform::DirEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  return names;
}

// The bytes 0x41 and 0x61 are ASCII A and a, but after the lead byte 0x83 they belong to two
// different characters. Folding case byte by byte would make 83 41 equal to 83 61, so text must be
// walked by character.
TEST(WildcardTest, MatchesStarAndQuestionMarkIgnoringAsciiCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.dat", "unit.dat", true},
      {"*.dat", "UNIT.DAT", true},
      {"*.DAT", "unit.dat", true},
      {"*.dat", "unit.dat.bak", false},
      {"*.dat", ".dat", true},
      {"pre*", "pre", true},
      {"pre*", "Pre01.png", true},
      {"pre*", "apre", false},
      {"*", "", true},
      {"?", "", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*a*a", "banana", true},
      {"?.png", "\x83\x41.png", true},  // "?" takes one two-byte character
      {"??.png", "\x83\x41.png", false},
      {"\x83\x41*", "\x83\x61.png", false},  // trail bytes are not folded
      {"\x83\x41*", "\x83\x41.PNG", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
  }
}

class DirectoriesTest : public testing::Test {
 protected:
  // Must stay declared before cwd_, whose initializer takes its path. Destruction runs in reverse,
  // so cwd_ goes first.
  TempDir temp_;
  ScopedCurrentDir cwd_{temp_.Path()};
};

TEST_F(DirectoriesTest, ListDirectorySortsByNameAndMarksFolders) {
  temp_.Write("Script/b.dat", "");
  temp_.Write("Script/A.dat", "");
  temp_.Write("Script/main/x.dat", "");
  temp_.Write("Script/.hidden", "");
  temp_.Write("Script/勇者.dat", "");  // a UTF-8 name comes back in code page 932
  const auto entries = platform::ListDirectory("script");
  // The order is that of unsigned bytes: 0x2E of the dot, 0x41, 0x62, 0x6D, then 0x97. Only the
  // name of x.dat's folder appears, since the listing does not descend.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{".hidden", "A.dat", "b.dat", "main",
                                                      "\x97\x45\x8E\xD2.dat"}));
  for (const auto& entry : entries)
    EXPECT_EQ(entry.isDirectory, entry.name == "main") << entry.name;
  // A missing folder and a path that leads to a file both give an empty list, so a caller cannot
  // tell them from an empty folder.
  EXPECT_TRUE(platform::ListDirectory("nofolder").empty());
  EXPECT_TRUE(platform::ListDirectory("Script/b.dat").empty());
}

TEST_F(DirectoriesTest, ListedNamesOpenAgain) {
  temp_.Write("face/勇者.png", "png");
  const auto entries = platform::ListDirectory("face/");
  ASSERT_EQ(entries.size(), 1u);
  std::vector<std::uint8_t> bytes;
  // The listed name is in code page 932 while the disk holds UTF-8, so ReadFile has to find its
  // way back from one to the other.
  EXPECT_TRUE(platform::ReadFile("face/" + entries[0].name, bytes, SIZE_MAX));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "png");
}

TEST_F(DirectoriesTest, FindFilesListsOneFolderByPattern) {
  temp_.Write("scen/Script/unit.DAT", "");
  temp_.Write("scen/Script/Power.dat", "");
  temp_.Write("scen/Script/notes.txt", "");
  temp_.Write("scen/Script/old.dat.bak", "");
  temp_.Write("scen/Script/sub/deeper.dat", "");
  EXPECT_EQ(Names(platform::FindFiles("scen/script/*.dat")),
            (std::vector<std::string>{"Power.dat", "unit.DAT"}));
  // Capital P (0x50) sorts before small n (0x6E): case is ignored in matching but not in sorting.
  // The star also takes folders, hence "sub".
  EXPECT_EQ(Names(platform::FindFiles("SCEN\\SCRIPT\\*")),
            (std::vector<std::string>{"Power.dat", "notes.txt", "old.dat.bak", "sub", "unit.DAT"}));
  // A pattern without wildcards still goes through the listing, so the result carries the spelling
  // on disk.
  EXPECT_EQ(Names(platform::FindFiles("scen/script/UNIT.dat")),
            (std::vector<std::string>{"unit.DAT"}));
  EXPECT_TRUE(platform::FindFiles("scen/nofolder/*.dat").empty());
  // Nothing follows the last slash, so the pattern is empty and no name matches it.
  EXPECT_TRUE(platform::FindFiles("scen/script/").empty());
}

TEST_F(DirectoriesTest, FindFilesWithoutAFolderLooksInTheCurrentOne) {
  temp_.Write("save1.sav", "");
  temp_.Write("save2.sav", "");
  temp_.Write("auto.sav", "");
  EXPECT_EQ(Names(platform::FindFiles("save*.sav")),
            (std::vector<std::string>{"save1.sav", "save2.sav"}));
}

}  // namespace
