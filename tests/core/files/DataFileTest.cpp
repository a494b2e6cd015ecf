#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/DataFile.h"
#include "core/loop/Options.h"
#include "platform/sys/Files.h"
#include "support/TempDir.h"

namespace {

using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// A program folder with a scenario "scen/" and the default folder
// "a_default/", the current folder while a test runs.
class DataFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    ScenarioFolder = "scen/";
    temp_.MakeDir("scen");
    temp_.MakeDir("a_default");
  }
  void TearDown() override { ResetOptions(); }

  void File(const std::string& path) { temp_.Write(path, "x"); }

  TempDir temp_;
  ScopedCurrentDir cwd_{temp_.Path()};
};

TEST_F(DataFileTest, ResolveDataPathPrefersTheScenarioFolder) {
  File("scen/sound/decide1.wav");
  File("a_default/sound/decide1.wav");
  File("a_default/sound/close.wav");
  temp_.MakeDir("scen/image");
  const std::pair<const char*, const char*> cases[] = {
      {"sound/decide1.wav", "scen/sound/decide1.wav"},
      {"Sound/DECIDE1.WAV", "scen/Sound/DECIDE1.WAV"},  // the disk's case differs
      {"sound/close.wav", "a_default/sound/close.wav"},
      {"sound/missing.wav", "a_default/sound/missing.wav"},  // whether or not it exists
      {"image", "scen/image"},                               // folders count too
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(ResolveDataPath(name), expected) << name;
}

TEST_F(DataFileTest, FindDataFileTriesImageExtensionsInOrder) {
  File("scen/face/hero.jpg");
  File("scen/face/hero.bmp");
  File("a_default/face/hero.png");
  File("a_default/face/sage.png");
  File("a_default/face/sage.jpg");
  File("scen/face/Knight.PNG");
  File("scen/face/plain");
  const std::pair<const char*, const char*> cases[] = {
      {"face/hero", "scen/face/hero.jpg"},           // scenario first, .jpg before .bmp
      {"face/sage", "a_default/face/sage.png"},      // only the default folder holds it
      {"face/knight", "scen/face/knight.png"},       // found whatever the case on disk
      {"face/nobody", "a_default/face/nobody"},      // nothing: no extension added
      {"face/hero.gif", "a_default/face/hero.gif"},  // a dot: no extension tried
      {"face/plain", "scen/face/plain"},             // no image file: the bare name where it lies
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(FindDataFile(name), expected) << name;
  EXPECT_TRUE(platform::IsRegularFile(FindDataFile("face/knight")));
}

TEST_F(DataFileTest, FindDataFileWithADotAnywhereGoesStraightToResolve) {
  File("scen/v1.2/pic.png");
  File("scen/v1.2/pic");
  EXPECT_EQ(FindDataFile("v1.2/pic"), "scen/v1.2/pic");
}

TEST_F(DataFileTest, WhenTheScenarioIsTheDefaultFolderItIsSearchedOnce) {
  ScenarioFolder = DefaultFolder;
  File("a_default/face/hero.bmp");
  EXPECT_EQ(FindDataFile("face/hero"), "a_default/face/hero.bmp");
  File("a_default/stage/deep/map1.map");
  EXPECT_EQ(FindDataFileInTree("map1.map", "stage/"), "a_default/stage/deep/map1.map");
}

TEST_F(DataFileTest, FindDataFileInTreeSearchesBreadthFirst) {
  File("scen/stage/a/x/deep.map");
  File("scen/stage/b/deep.map");  // one level higher, though "b" sorts after "a"
  File("scen/stage/one/two/far.map");
  File("a_default/stage/p/q/far.map");
  File("a_default/stage/p/q/onlydefault.map");
  File("scen/stage/top.map");
  const std::pair<const char*, const char*> cases[] = {
      {"deep.map", "scen/stage/b/deep.map"},
      {"far.map",
       "scen/stage/one/two/far.map"},  // the default tree only when the scenario's has none
      {"onlydefault.map", "a_default/stage/p/q/onlydefault.map"},
      {"top.map", "scen/stage/top.map"},
      {"none.map", "a_default/stage/none.map"},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(FindDataFileInTree(name, "stage/"), expected) << name;
  }
}

TEST_F(DataFileTest, FindDataFileInTreeDoesNotGoRoundLinks) {
  File("scen/stage/sub/a.map");
  File("a_default/stage/lost.map");
  namespace fs = std::filesystem;
  // A link back to the stage folder and one to the scenario folder above it: a
  // walk that followed them blindly would never end.
  fs::create_directory_symlink("..", temp_.Path() / "scen/stage/sub/up");
  fs::create_directory_symlink("../..", temp_.Path() / "scen/stage/sub/root");
  EXPECT_EQ(FindDataFileInTree("lost.map", "stage/"), "a_default/stage/lost.map");
  EXPECT_EQ(FindDataFileInTree("nowhere.map", "stage/"), "a_default/stage/nowhere.map");

  // A link to a folder outside the tree is followed once.
  File("elsewhere/linked.map");
  fs::create_directory_symlink("../../elsewhere", temp_.Path() / "scen/stage/ext");
  EXPECT_EQ(FindDataFileInTree("linked.map", "stage/"), "scen/stage/ext/linked.map");
}

TEST_F(DataFileTest, ListImageFilesGoesByExtensionThenName) {
  File("scen/image/pre2.png");
  File("scen/image/pre1.png");
  File("scen/image/PRE3.bmp");
  File("scen/image/pre4.jpg");
  File("scen/image/other.png");
  File("scen/image/pre5.gif");
  temp_.MakeDir("scen/image/pre_folder.png");
  File("a_default/image/pre9.png");
  EXPECT_EQ(ListImageFiles("image/", "pre*"),
            (std::vector<std::string>{"scen/image/pre1.png", "scen/image/pre2.png",
                                      "scen/image/pre4.jpg", "scen/image/PRE3.bmp"}));
}

TEST_F(DataFileTest, ListImageFilesFallsBackToTheDefaultFolderOnlyWhenNothingMatches) {
  File("scen/image/load1.png");
  File("a_default/image/load2.png");
  File("a_default/image/pre1.jpg");
  File("a_default/image/pre2.png");
  EXPECT_EQ(ListImageFiles("image/", "load*"), (std::vector<std::string>{"scen/image/load1.png"}));
  EXPECT_EQ(ListImageFiles("image/", "pre*"),
            (std::vector<std::string>{"a_default/image/pre2.png", "a_default/image/pre1.jpg"}));
  EXPECT_TRUE(ListImageFiles("image/", "title*").empty());
  EXPECT_TRUE(ListImageFiles("nofolder/", "pre*").empty());
}

}  // namespace
