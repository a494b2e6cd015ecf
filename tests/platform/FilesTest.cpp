/*
 * Exercises the queries, reads and replacing writes of the platform layer on real files in a
 * temporary folder that is made the current one. Many paths are passed in another case or with
 * backslashes, so a call must first find the name on disk. The write tests compare the whole
 * folder listing as well as the file's bytes, which shows both that the old content survives a
 * failure and that no temporary file stays behind. Some tests change the state of the process or
 * start a second one, and must undo that before they end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/Files.h"
#include "support/Fifo.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;
namespace fs = std::filesystem;

class FilesTest : public testing::Test {
 protected:
  // Reads the disk through the standard library rather than the code under test. Names with a
  // leading dot are included, so a leftover temporary file makes a comparison fail.
  std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_.Path() / folder)) {
      names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no set order.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir temp_;
  ScopedCurrentDir cwd_{temp_.Path()};
};

TEST_F(FilesTest, QueriesResolveTheNameFirst) {
  temp_.Write("Sound/Decide1.WAV", std::string(1234, 'w'));
  temp_.MakeDir("Stage");
  EXPECT_TRUE(platform::PathExists("sound/decide1.wav"));
  EXPECT_TRUE(platform::IsRegularFile("SOUND\\DECIDE1.wav"));
  EXPECT_FALSE(platform::IsDirectory("sound/decide1.wav"));
  EXPECT_TRUE(platform::IsDirectory("stage"));
  EXPECT_TRUE(platform::PathExists("stage/"));
  EXPECT_FALSE(platform::IsRegularFile("stage"));
  EXPECT_EQ(platform::FileSize("sound/DECIDE1.wav"), 1234u);
  // A folder has no size: the answer is nullopt, not 0, which would mean an empty file.
  EXPECT_EQ(platform::FileSize("stage"), std::nullopt);
  EXPECT_FALSE(platform::PathExists("sound/missing.wav"));
  EXPECT_EQ(platform::FileSize("sound/missing.wav"), std::nullopt);
  EXPECT_FALSE(platform::PathExists(""));
}

TEST_F(FilesTest, FileIdsTellWhetherTwoPathsLeadToOneFolder) {
  temp_.MakeDir("stage/sub");
  // A link's relative target is taken from the folder that holds the link, so ".." in stage/sub
  // leads to stage. "STAGE/sub/up" and "stage" are then two spellings of one folder and must give
  // equal ids.
  fs::create_directory_symlink("..", temp_.Path() / "stage/sub/up");
  const auto stage = platform::GetFileId("stage");
  ASSERT_TRUE(stage.has_value());
  EXPECT_EQ(platform::GetFileId("STAGE/sub/up"), stage);
  EXPECT_NE(platform::GetFileId("stage/sub"), stage);
  EXPECT_EQ(platform::GetFileId("nowhere"), std::nullopt);
}

TEST_F(FilesTest, ReadFileReadsWholeOrAPrefix) {
  std::string content;
  // 31 is odd, so the low byte runs through all 256 values before it repeats, zero bytes and line
  // ends included. A read that stopped at or translated one of them would not compare equal.
  for (int i = 0; i < 200000; ++i) content.push_back(static_cast<char>(i * 31));
  temp_.Write("Save/save1.sav", content);
  // Filled beforehand to show that a read replaces the content of the vector instead of adding to
  // it.
  std::vector<std::uint8_t> bytes{1, 2, 3};
  ASSERT_TRUE(platform::ReadFile("save/SAVE1.SAV", bytes, SIZE_MAX));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  ASSERT_TRUE(platform::ReadFile("save/save1.sav", bytes, 1024));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content.substr(0, 1024));
  // A bound of 0 still succeeds on a file that exists, and leaves the vector empty.
  ASSERT_TRUE(platform::ReadFile("save/save1.sav", bytes, 0));
  EXPECT_TRUE(bytes.empty());

  temp_.Write("empty.dat", "");
  bytes = {9};
  ASSERT_TRUE(platform::ReadFile("empty.dat", bytes, SIZE_MAX));
  EXPECT_TRUE(bytes.empty());

  EXPECT_FALSE(platform::ReadFile("save/none.sav", bytes, SIZE_MAX));
  EXPECT_FALSE(platform::ReadFile("save", bytes, SIZE_MAX));
}

TEST_F(FilesTest, ReadWholeFileRefusesAFileLargerThanItsBoundBeforeReading) {
  temp_.Write("image/small.png", std::string(1000, 's'));
  temp_.Write("image/exact.png", std::string(4096, 'e'));
  // A sparse file of 3 GB: reading it would take seconds and gigabytes.
  temp_.Write("image/huge.png", "\x89PNG");
  // Growing the file this way writes no data. The ull suffix matters: 3 << 30 does not fit in a
  // 32-bit int.
  fs::resize_file(temp_.Path() / "image/huge.png", 3ull << 30);
  struct Case {
    const char* path;
    std::size_t bound;
    platform::WholeFile result;
    std::size_t size;
  };
  // The bound is inclusive: 4096 bytes pass at 4096 and are refused at 4095. A refused file gives
  // no bytes at all, where ReadFile would give a prefix. Folders and devices are reported as
  // Missing.
  for (const Case& c : {Case{"IMAGE/small.png", 4096, platform::WholeFile::Read, 1000},
                        Case{"image/exact.png", 4096, platform::WholeFile::Read, 4096},
                        Case{"image/exact.png", 4095, platform::WholeFile::TooLarge, 0},
                        Case{"image/huge.png", 64u << 20, platform::WholeFile::TooLarge, 0},
                        Case{"image/none.png", 4096, platform::WholeFile::Missing, 0},
                        Case{"image", 4096, platform::WholeFile::Missing, 0},
                        Case{"/dev/zero", 4096, platform::WholeFile::Missing, 0}}) {
    // Two stale bytes, so that an expected size of 0 proves the vector was emptied on refusal.
    std::vector<std::uint8_t> bytes{1, 2};
    EXPECT_EQ(platform::ReadWholeFile(c.path, bytes, c.bound), c.result) << c.path;
    EXPECT_EQ(bytes.size(), c.size) << c.path;
  }
}

TEST_F(FilesTest, ReadFileRefusesWhatIsNotARegularFileWithoutWaiting) {
  // Opening a pipe for reading normally blocks until a writer appears, and none does here.
  testsupport::MakeFifo(temp_.Path() / "script/pipe.dat");
  temp_.MakeDir("script/folder.dat");
  for (const std::string path :
       {"script/pipe.dat", "SCRIPT/Pipe.dat", "script/folder.dat", "/dev/null", "/dev/zero"}) {
    std::vector<std::uint8_t> bytes{1};
    // Starts as true so that the check below fails if the call never set it.
    bool read = true;
    EXPECT_TRUE(testsupport::FinishesWithoutWaitingOn({temp_.Path() / "script/pipe.dat"}, [&] {
      read = platform::ReadFile(path, bytes, 16);
    })) << path;
    EXPECT_FALSE(read) << path;
    EXPECT_TRUE(bytes.empty()) << path;
  }
}

TEST_F(FilesTest, WriteFileReplacingCreatesAndReplaces) {
  temp_.MakeDir("scen");
  const std::string first = "first version";
  ASSERT_TRUE(platform::WriteFileReplacing("scen/save1.sav", first.data(), first.size()));
  EXPECT_EQ(ReadBytes(temp_.Path() / "scen/save1.sav"), first);

  // Longer than the first version, and written through a backslash path, so it must land on the
  // same file.
  const std::string second(70000, 's');
  ASSERT_TRUE(platform::WriteFileReplacing("scen\\save1.sav", second.data(), second.size()));
  EXPECT_EQ(ReadBytes(temp_.Path() / "scen/save1.sav"), second);

  // A null pointer is accepted when the size is 0, and an empty file is made.
  ASSERT_TRUE(platform::WriteFileReplacing("scen/empty.sav", nullptr, 0));
  EXPECT_EQ(fs::file_size(temp_.Path() / "scen/empty.sav"), 0u);
  EXPECT_EQ(FolderNames("scen"), (std::vector<std::string>{"empty.sav", "save1.sav"}))
      << "no temporary file is left behind";
}

TEST_F(FilesTest, WriteFileReplacingReplacesTheFileWhoseCaseDiffers) {
  temp_.Write("Scen/AUTO.SAV", "old");
  fs::permissions(temp_.Path() / "Scen/AUTO.SAV", fs::perms(0640));
  const std::string fresh = "new";
  ASSERT_TRUE(platform::WriteFileReplacing("scen/auto.sav", fresh.data(), fresh.size()));
  // Had the write used the name as passed, the folder would now hold auto.sav beside AUTO.SAV. The
  // new content takes over both the name and the 0640 permissions of the old file.
  EXPECT_EQ(FolderNames("Scen"), (std::vector<std::string>{"AUTO.SAV"}));
  EXPECT_EQ(ReadBytes(temp_.Path() / "Scen/AUTO.SAV"), "new");
  EXPECT_EQ(fs::status(temp_.Path() / "Scen/AUTO.SAV").permissions(), fs::perms(0640));
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFile) {
  temp_.Write("scen/save2.sav", "the previous save");

  // Files may not grow past 1 KB for this process, so the write fails half
  // way through, as on a full disk.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit small = oldLimit;
  // Only the soft limit is lowered, since a process without privileges could not raise a lowered
  // hard limit again. With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of
  // ending the process.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Eight times the limit: the first 1024 bytes can be written before the failure comes.
  const std::string big(8192, 'b');
  std::string reason;
  const bool written =
      platform::WriteFileReplacing("scen/save2.sav", big.data(), big.size(), &reason);
  // The limit binds the whole process, so it is lifted before the checks, which may themselves
  // write output.
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(reason, platform::SystemErrorText(EFBIG));
  EXPECT_EQ(ReadBytes(temp_.Path() / "scen/save2.sav"), "the previous save");
  EXPECT_EQ(FolderNames("scen"), (std::vector<std::string>{"save2.sav"}));
}

TEST_F(FilesTest, WritesThatCannotStartFail) {
  temp_.MakeDir("scen/folder.sav");
  const std::string data = "x";
  std::string reason;
  // The missing folder is not created on the way.
  EXPECT_FALSE(
      platform::WriteFileReplacing("nofolder/save.sav", data.data(), data.size(), &reason));
  EXPECT_EQ(reason, platform::SystemErrorText(ENOENT));
  EXPECT_FALSE(platform::WriteFileReplacing("scen/folder.sav", data.data(), data.size(), &reason));
  EXPECT_EQ(reason, platform::SystemErrorText(EISDIR));
  EXPECT_TRUE(fs::is_directory(temp_.Path() / "scen/folder.sav"));
  EXPECT_EQ(FolderNames("scen"), (std::vector<std::string>{"folder.sav"}));
  // The path ends in a slash and so names no file to write.
  EXPECT_FALSE(platform::WriteFileReplacing("scen/", data.data(), data.size()));
  // A pipe (or a device) where the file would go stays what it is.
  testsupport::MakeFifo(temp_.Path() / "scen/pipe.sav");
  // A plain rename onto a pipe would succeed and put a regular file in its place, so the target's
  // kind has to be looked at first.
  EXPECT_FALSE(platform::WriteFileReplacing("scen/pipe.sav", data.data(), data.size(), &reason));
  EXPECT_EQ(reason, platform::SystemErrorText(EINVAL));
  EXPECT_TRUE(fs::is_fifo(temp_.Path() / "scen/pipe.sav"));
  EXPECT_EQ(FolderNames("scen"), (std::vector<std::string>{"folder.sav", "pipe.sav"}));
}

TEST_F(FilesTest, AnUnwritableFolderFailsWithoutHarm) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  temp_.Write("locked/save3.sav", "kept");
  // Mode 0555 still lets the folder be searched but forbids adding or removing entries. The file's
  // own mode is untouched, so the failure comes from the folder alone.
  fs::permissions(temp_.Path() / "locked", fs::perms(0555));
  const std::string data = "lost";
  EXPECT_FALSE(platform::WriteFileReplacing("locked/save3.sav", data.data(), data.size()));
  // Put back before the test ends, because entries cannot be removed from a folder without write
  // permission.
  fs::permissions(temp_.Path() / "locked", fs::perms(0755));
  EXPECT_EQ(ReadBytes(temp_.Path() / "locked/save3.sav"), "kept");
}

TEST_F(FilesTest, ASuccessfulWriteRemovesTheTemporaryFilesOfKilledWriters) {
  temp_.Write("scen/.writing-ab12CD", "half a save");  // its writer is gone
  temp_.Write("scen/.writingnotes", "not a temporary file");
  temp_.Write("other/.writing-ef34GH", "another folder");

  // A writer that is still at work holds the lock of its file.
  int ready[2];
  // The child reports through this pipe once it has tried to take its lock.
  ASSERT_EQ(pipe(ready), 0);
  const std::string held = (temp_.Path() / "scen/.writing-held99").string();
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // The descriptor stays open on purpose: the lock belongs to it and lasts until the child ends.
    const int fd = open(held.c_str(), O_CREAT | O_WRONLY, 0600);
    const char done = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 1 : 0;
    (void)!write(ready[1], &done, 1);
    // Holds the lock until the parent kills the child. Should a signal handler ever return here,
    // _exit leaves without running the destructors of the copied fixture, which share the parent's
    // folder.
    pause();
    _exit(0);
  }
  char done = 0;
  // Blocks until the child has reported, so the writes below cannot run before the lock is held.
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  ASSERT_EQ(done, 1);

  const std::string data = "save";
  // A failed write removes nothing.
  EXPECT_FALSE(platform::WriteFileReplacing("scen/", data.data(), data.size()));
  EXPECT_TRUE(fs::exists(temp_.Path() / "scen/.writing-ab12CD"));

  ASSERT_TRUE(platform::WriteFileReplacing("scen/save1.sav", data.data(), data.size()));
  // The unlocked leftover is gone, the locked one stays, and .writingnotes stays because it lacks
  // the hyphen after ".writing". Only the folder written to is swept, as the next check shows.
  EXPECT_EQ(FolderNames("scen"),
            (std::vector<std::string>{".writing-held99", ".writingnotes", "save1.sav"}));
  EXPECT_EQ(FolderNames("other"), (std::vector<std::string>{".writing-ef34GH"}));

  // Killed in the middle, it leaves its file behind for the next save.
  kill(writer, SIGKILL);
  // kill only sends the signal. Waiting for the child to end makes sure its lock is released
  // before the next write looks for leftovers.
  waitpid(writer, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(platform::WriteFileReplacing("scen/save2.sav", data.data(), data.size()));
  EXPECT_EQ(FolderNames("scen"),
            (std::vector<std::string>{".writingnotes", "save1.sav", "save2.sav"}));
}

}  // namespace
