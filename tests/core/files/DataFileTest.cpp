#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/DataFile.h"
#include "core/files/RefusedFiles.h"
#include "core/loop/Options.h"
#include "platform/sys/FileNames.h"
#include "platform/sys/Files.h"
#include "support/FolderClock.h"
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

  // A link to a folder inside the scenario's folders is followed once.
  File("a_default/extra/linked.map");
  fs::create_directory_symlink("../../a_default/extra", temp_.Path() / "scen/stage/ext");
  EXPECT_EQ(FindDataFileInTree("linked.map", "stage/"), "scen/stage/ext/linked.map");
}

TEST_F(DataFileTest, FindDataFileInTreeDoesNotWalkOutOfTheFolders) {
  namespace fs = std::filesystem;
  File("elsewhere/deep/secret.map");
  temp_.MakeDir("scen/stage");
  fs::create_directory_symlink("../../elsewhere", temp_.Path() / "scen/stage/ext");
  // Walked, a link to the root would take the search through the whole disk.
  fs::create_directory_symlink("/", temp_.Path() / "scen/stage/root");
  EXPECT_EQ(FindDataFileInTree("secret.map", "stage/"), "a_default/stage/secret.map");
  EXPECT_FALSE(platform::PathExists(FindDataFileInTree("secret.map", "stage/")));
}

TEST_F(DataFileTest, FindDataFileInTreeMatchesNamesAsFilesAreMatched) {
  File("scen/stage/Upper/Field.MAP");
  temp_.Write("scen/stage/u/勇者.map", "x");  // UTF-8 on disk
  File("scen/stage/sub/inner/part.map");
  const std::string hero = "\x97\x45\x8E\xD2.map";  // 勇者 in code page 932
  const std::pair<std::string, std::string> cases[] = {
      {"field.map", "scen/stage/Upper/field.map"},  // the path keeps the name as asked
      {"FIELD.map", "scen/stage/Upper/FIELD.map"},
      {hero, "scen/stage/u/" + hero},
      {"inner/part.map", "scen/stage/sub/inner/part.map"},
      {"inner\\PART.map", "scen/stage/sub/inner\\PART.map"},
      {"./field.map", "scen/stage/Upper/./field.map"},
  };
  for (const auto& [name, expected] : cases) {
    const std::string found = FindDataFileInTree(name, "stage/");
    EXPECT_EQ(found, expected) << name;
    EXPECT_TRUE(platform::IsRegularFile(found)) << name;
  }
}

// A battle asks for its map at every start: a stage tree of many folders is
// walked once, and walked again only when one of its folders changes.
TEST_F(DataFileTest, TheStageTreeIsWalkedOnceAcrossLookUps) {
  testsupport::HeldStampClock clock;
  for (int i = 0; i < 200; ++i) temp_.MakeDir("scen/stage/f" + std::to_string(1000 + i));
  File("scen/stage/f1199/deep/far.map");
  File("a_default/stage/base.map");
  const std::pair<const char*, const char*> cases[] = {
      {"far.map", "scen/stage/f1199/deep/far.map"},
      {"base.map", "a_default/stage/base.map"},
      {"none.map", "a_default/stage/none.map"},
  };
  for (const auto& [name, expected] : cases) FindDataFileInTree(name, "stage/");
  const auto before = platform::filenames::RawDirectoryReads();
  for (int round = 0; round < 20; ++round) {
    for (const auto& [name, expected] : cases) {
      EXPECT_EQ(FindDataFileInTree(name, "stage/"), expected) << name;
    }
  }
  EXPECT_EQ(platform::filenames::RawDirectoryReads() - before, 0u);

  // Found where it is added, in a folder that the walk reaches earlier.
  testsupport::WaitPastChange(temp_.Path() / "scen/stage/f1050");
  File("scen/stage/f1050/far.map");
  EXPECT_EQ(FindDataFileInTree("far.map", "stage/"), "scen/stage/f1050/far.map");
  testsupport::WaitPastChange(temp_.Path() / "scen/stage");
  File("scen/stage/new/none.map");
  EXPECT_EQ(FindDataFileInTree("none.map", "stage/"), "scen/stage/new/none.map");
  testsupport::WaitPastChange(temp_.Path() / "scen/stage/f1050");
  std::filesystem::remove(temp_.Path() / "scen/stage/f1050/far.map");
  EXPECT_EQ(FindDataFileInTree("far.map", "stage/"), "scen/stage/f1199/deep/far.map");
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

// A folder "outside/" beside the scenario and the default folder holds what
// no name of the scenario may reach.
class DataFileOutsideTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    for (const char* file : {"outside/secret.wav", "outside/secret.png", "outside/stage/secret.map",
                             "scen/sound/sub/deep.wav", "scen/sound/a..b.wav",
                             "a_default/sound/real.wav", "a_system/load.png"}) {
      File(file);
    }
    temp_.Write("scen/face/\xe3\x82\xbd.png", "x");  // "ソ" on disk in UTF-8
    temp_.MakeDir("scen/stage");
    temp_.MakeDir("scen/image");
    Link("../../outside/secret.wav", "scen/sound/leak.wav");
    Link("../../outside/secret.png", "scen/image/leak.png");
    Link("../../outside", "scen/image/out");
    Link("../../outside/stage", "scen/stage/out");
    Link("sub/deep.wav", "scen/sound/near.wav");                           // stays in the scenario
    Link("../../a_default/sound/real.wav", "scen/sound/fromdefault.wav");  // into the default
    Link("../../a_system/load.png", "scen/image/system.png");              // into a_system
  }
  void Link(const std::string& target, const std::string& link) {
    std::filesystem::create_symlink(target, temp_.Path() / link);
  }
};

TEST_F(DataFileOutsideTest, NamesThatLeaveTheFoldersNameNoFile) {
  const std::string absolute = (temp_.Path() / "outside/secret.wav").string();
  const std::string leaving[] = {
      "../outside/secret.wav",
      "sound/../../outside/secret.wav",
      "..\\outside\\secret.wav",
      "sound\\..\\..\\outside\\secret.wav",
      "sound/./../../outside/secret.wav",
      absolute,
      "\\" + absolute.substr(1),
      "sound/leak.wav",        // a link to a file outside
      "image/out/secret.wav",  // through a link to a folder outside
  };
  for (const std::string& name : leaving) {
    const std::string resolved = ResolveDataPath(name);
    EXPECT_FALSE(platform::IsRegularFile(resolved)) << name << " -> " << resolved;
  }
  // The lookups by name alone give no path at all.
  for (const char* name : {"../outside/secret.wav", "sound/../../outside/secret.wav"}) {
    EXPECT_EQ(ResolveDataPath(name), "") << name;
  }
  EXPECT_EQ(FindDataFile("../outside/secret"), "");
  EXPECT_FALSE(platform::IsRegularFile(FindDataFile("image/leak")));
  EXPECT_FALSE(platform::IsRegularFile(FindDataFile("image/out/secret")));
  EXPECT_EQ(FindDataFileInTree("../../outside/stage/secret.map", "stage/"), "");
  EXPECT_FALSE(platform::IsRegularFile(FindDataFileInTree("secret.map", "stage/")));
  EXPECT_TRUE(ListImageFiles("image/", "leak*").empty());
  EXPECT_TRUE(ListImageFiles("image/", "../../outside/secret*").empty());
}

TEST_F(DataFileOutsideTest, NamesThatStayInTheFoldersKeepWorking) {
  const std::pair<std::string, std::string> staying[] = {
      {"sound/sub/deep.wav", "scen/sound/sub/deep.wav"},
      {"sound\\sub\\deep.wav", "scen/sound\\sub\\deep.wav"},
      {"SOUND/Sub/DEEP.WAV", "scen/SOUND/Sub/DEEP.WAV"},
      {"sound/a..b.wav", "scen/sound/a..b.wav"},
      {"face/\x83\x5c.png", "scen/face/\x83\x5c.png"},  // "ソ": its trail byte is a backslash
      {"sound/near.wav", "scen/sound/near.wav"},
      {"sound/fromdefault.wav", "scen/sound/fromdefault.wav"},
      {"image/system.png", "scen/image/system.png"},
      {"sound/real.wav", "a_default/sound/real.wav"},
  };
  for (const auto& [name, expected] : staying) {
    EXPECT_EQ(ResolveDataPath(name), expected) << name;
    EXPECT_TRUE(platform::IsRegularFile(ResolveDataPath(name))) << name;
  }
  EXPECT_EQ(FindDataFile("image/system"), "scen/image/system.png");
  EXPECT_EQ(ListImageFiles("image/", "sys*"), (std::vector<std::string>{"scen/image/system.png"}));
}

TEST_F(DataFileOutsideTest, AFileLeadingOutDoesNotHideTheDefaultFoldersFile) {
  File("a_default/sound/leak.wav");
  EXPECT_EQ(ResolveDataPath("sound/leak.wav"), "a_default/sound/leak.wav");
}

TEST_F(DataFileOutsideTest, TheScenarioFolderMayItselfBeALink) {
  File("store/real/sound/own.wav");
  Link("store/real", "linked");
  ScenarioFolder = "linked/";
  EXPECT_EQ(ResolveDataPath("sound/own.wav"), "linked/sound/own.wav");
  EXPECT_FALSE(platform::IsRegularFile(ResolveDataPath("../outside/secret.wav")));
}

TEST_F(DataFileOutsideTest, DebugModeNamesARefusedNameOnce) {
  ResetRefusedFiles();
  DebugMode = true;
  testing::internal::CaptureStderr();
  ResolveDataPath("../outside/secret.wav");
  ResolveDataPath("../outside/secret.wav");
  ResolveDataPath("sound/leak.wav");
  const std::string err = testing::internal::GetCapturedStderr();
  ResetRefusedFiles();
  EXPECT_EQ(err.find("../outside/secret.wav"), err.rfind("../outside/secret.wav")) << err;
  EXPECT_NE(err.find("../outside/secret.wav"), std::string::npos) << err;
  EXPECT_NE(err.find("scen/sound/leak.wav"), std::string::npos) << err;
}

}  // namespace
