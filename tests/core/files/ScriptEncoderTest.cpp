#include "core/files/ScriptEncoder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "core/Random.h"
#include "core/files/Scramble.h"
#include "core/loop/Options.h"
#include "support/Fifo.h"
#include "support/Fixtures.h"
#include "support/LinksOut.h"
#include "support/TempDir.h"

namespace {

bool Scrambled(const std::string& bytes) {
  return IsScrambled(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string Descrambled(std::string bytes) {
  auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
  bytes.resize(DescrambleData(data, bytes.size()));
  return bytes;
}

class ScriptEncoderTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetOptions();
    SeedRand(7);
    ScenarioFolder = "scen/";
  }
  void TearDown() override { ResetOptions(); }
  testsupport::TempDir dir;
  testsupport::ScopedCurrentDir cd{dir.Path()};
};

TEST_F(ScriptEncoderTest, WalksScript2WhenItExistsAndOnlyDatFiles) {
  dir.Write("scen/script/a.dat", "a");
  EXPECT_EQ(ScriptRootFolder(), "scen/script/");
  dir.Write("scen/script2/b.dat", "b");
  dir.Write("scen/script2/sub/c.DAT", "c");
  dir.Write("scen/script2/sub/notes.txt", "n");
  dir.MakeDir("scen/script2/folder.dat");
  EXPECT_EQ(ScriptRootFolder(), "scen/script2/");
  const std::vector<std::string> files = CollectScriptFiles(ScriptRootFolder());
  EXPECT_EQ(files, (std::vector<std::string>{"scen/script2/b.dat", "scen/script2/sub/c.DAT"}));
}

TEST_F(ScriptEncoderTest, AFolderReachedAgainThroughALinkIsWalkedOnce) {
  dir.Write("scen/script/a.dat", "a");
  dir.Write("scen/script/sub/b.dat", "b");
  std::filesystem::create_directory_symlink("..", dir.Path() / "scen/script/sub/up");
  EXPECT_EQ(CollectScriptFiles("scen/script/"),
            (std::vector<std::string>{"scen/script/a.dat", "scen/script/sub/b.dat"}));
}

TEST_F(ScriptEncoderTest, LinksOutOfTheFolderAreNotFollowedNorTheirFilesRewritten) {
  const std::vector<std::string> inside =
      testsupport::MakeFolderWithLinksOut(dir, "scen/script/", "context { }\n");
  EXPECT_EQ(CollectScriptFiles("scen/script/"), inside);
  EncodeScriptFiles();
  EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "elsewhere/x.dat"), "plain");
  EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "elsewhere/deep/y.dat"), "plain");
  EXPECT_TRUE(Scrambled(testsupport::ReadBytes(dir.Path() / "scen/script/a.dat")));
}

TEST_F(ScriptEncoderTest, AFileLargerThanAnyScriptIsLeftUnread) {
  const std::filesystem::path big = dir.Write("scen/script/big.dat", "context { }\n");
  std::filesystem::resize_file(big, (std::uintmax_t{8} << 20) + 1);  // sparse: no disk taken
  dir.Write("scen/script/small.dat", "context { }\n");
  EXPECT_FALSE(EncodeScriptFile("scen/script/big.dat"));
  EXPECT_EQ(std::filesystem::file_size(big), (std::uintmax_t{8} << 20) + 1);
  EXPECT_FALSE(Scrambled(testsupport::ReadBytes(big).substr(0, 32)));
  EXPECT_TRUE(EncodeScriptFile("scen/script/small.dat"));
}

TEST_F(ScriptEncoderTest, EncodesOnceAndLeavesScrambledFilesAlone) {
  const std::string source = "story s { msg(hello) }\n";
  dir.Write("scen/script/main/s.dat", source);
  dir.Write("scen/script/t.dat", "context { }\n");
  EncodeScriptFiles();
  const std::string once = testsupport::ReadBytes(dir.Path() / "scen/script/main/s.dat");
  ASSERT_TRUE(Scrambled(once));
  EXPECT_EQ(Descrambled(once), source);
  EXPECT_TRUE(Scrambled(testsupport::ReadBytes(dir.Path() / "scen/script/t.dat")));

  EncodeScriptFiles();
  EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "scen/script/main/s.dat"), once);
}

TEST_F(ScriptEncoderTest, ANamedPipeIsPassedOverAndTheOtherFilesAreEncoded) {
  dir.Write("scen/script/a.dat", "context { }\n");
  const std::filesystem::path pipe = dir.Path() / "scen/script/main/pipe.dat";
  testsupport::MakeFifo(pipe);
  dir.Write("scen/script/z.dat", "context { }\n");
  EXPECT_TRUE(testsupport::FinishesWithoutWaitingOn({pipe}, [] { EncodeScriptFiles(); }));
  EXPECT_TRUE(Scrambled(testsupport::ReadBytes(dir.Path() / "scen/script/a.dat")));
  EXPECT_TRUE(Scrambled(testsupport::ReadBytes(dir.Path() / "scen/script/z.dat")));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(ScriptEncoderTest, WithoutAScenarioNothingIsTouched) {
  ScenarioFolder.clear();
  dir.Write("script/a.dat", "plain");
  EncodeScriptFiles();
  EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "script/a.dat"), "plain");
}

TEST_F(ScriptEncoderTest, AFailedWriteKeepsTheOldFile) {
  const std::string source(4096, 'x');
  dir.Write("scen/script/big.dat", source);
  // Limit the size of files this process may write, so that writing the
  // scrambled copy fails.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = EncodeScriptFile("scen/script/big.dat");
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "scen/script/big.dat"), source);
}

}  // namespace
