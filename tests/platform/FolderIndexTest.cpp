#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/sys/FileNames.h"
#include "platform/sys/Files.h"
#include "support/FolderClock.h"
#include "support/TempDir.h"

namespace {

using platform::filenames::RawDirectoryReads;
using testsupport::ChangeTimeOf;
using testsupport::HeldStampClock;
using testsupport::ScopedCurrentDir;
using testsupport::TempDir;

// 2099-01-01, as an archive made on a machine with a wrong clock leaves it.
constexpr timespec kFarFuture{4070908800, 0};

void DateFolder(const std::filesystem::path& folder, const timespec& time) {
  const timespec times[2] = {time, time};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0) << folder;
}

timespec Later(timespec time, time_t seconds) {
  time.tv_sec += seconds;
  return time;
}

class FolderIndexTest : public testing::Test {
 protected:
  TempDir temp_;
  ScopedCurrentDir cwd_{temp_.Path()};
  HeldStampClock clock_;
};

TEST_F(FolderIndexTest, AMissingNameInAFolderDatedInTheFutureReadsItsListingOnce) {
  temp_.Write("flag/Red.png", "r");
  temp_.Write("flag/blue.png", "b");
  const auto flag = temp_.Path() / "flag";
  DateFolder(flag, kFarFuture);

  const auto before = RawDirectoryReads();
  for (int i = 0; i < 50; ++i) {
    EXPECT_FALSE(platform::PathExists("flag/green.png"));
    EXPECT_EQ(platform::ResolvePath("flag/red.png"), "flag/Red.png");
  }
  EXPECT_EQ(RawDirectoryReads() - before, 1u);

  // Added, then dated back to the same time: only the change time moved.
  testsupport::WaitPastChange(flag);
  temp_.Write("flag/Green.png", "g");
  DateFolder(flag, kFarFuture);
  EXPECT_EQ(platform::ResolvePath("flag/green.png"), "flag/Green.png");
  std::filesystem::remove(flag / "Red.png");
  testsupport::WaitPastChange(flag);
  DateFolder(flag, kFarFuture);
  EXPECT_FALSE(platform::PathExists("flag/red.png"));
}

// A folder read within the step of the file system's clock that its last
// change lies in may change again with the same stamp: its listing is read
// once more when that step is over, and then kept for good.
TEST_F(FolderIndexTest, AFolderReadWithinTheStepOfItsLastChangeIsReadOnceMoreAfterIt) {
  temp_.Write("face/Hero.png", "h");
  const timespec changed = ChangeTimeOf(temp_.Path() / "face");
  const std::pair<timespec, unsigned> steps[] = {
      {changed, 1u},               // read within the step: kept for now
      {changed, 0u},               // still within it: the kept listing serves
      {Later(changed, 3), 1u},     // the step is over: read once more
      {Later(changed, 3600), 0u},  // settled: kept
  };
  for (const auto& [now, reads] : steps) {
    clock_.Set(now);
    const auto before = RawDirectoryReads();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(platform::ResolvePath("face/hero.png"), "face/Hero.png");
      EXPECT_EQ(platform::ResolvePath("face/nobody.png"), "face/nobody.png");
    }
    EXPECT_EQ(RawDirectoryReads() - before, reads) << now.tv_sec - changed.tv_sec << " s on";
  }
}

// Once settled, the kept listing answers alone: it must answer as the disk
// would, exact names before those that differ in case.
TEST_F(FolderIndexTest, ASettledListingAnswersAsTheDiskDoes) {
  temp_.Write("data/Map.txt", "1");
  temp_.Write("data/map.txt", "2");
  temp_.Write("data/MAP.TXT", "3");
  temp_.Write("data/勇者.png", "utf8 name");
  temp_.Write("data/\x83\x41.txt", "code page 932 name");
  temp_.Write("data/sub/inner.dat", "i");
  clock_.Set(Later(ChangeTimeOf(temp_.Path()), 3600));
  const std::string hero = "\x97\x45\x8E\xD2.png";  // 勇者 in code page 932
  // "DATA" is matched by the listing of the current folder, so that each
  // name below is looked for in the listing of "data" too.
  const std::pair<std::string, std::string> cases[] = {
      {"DATA/map.txt", "data/map.txt"},
      {"DATA/MAP.TXT", "data/MAP.TXT"},
      {"DATA/Map.Txt", "data/MAP.TXT"},  // no exact name: the smallest
      {"DATA/" + hero, "data/勇者.png"},
      {"DATA/\x97\x45\x8E\xD2.PNG", "data/勇者.png"},
      {"DATA/\x83\x41.TXT", "data/\x83\x41.txt"},
      {"DATA/\x83\x61.txt", "data/\x83\x61.txt"},  // another character, not a case pair
      {"DATA/SUB/Inner.DAT", "data/sub/inner.dat"},
      {"DATA/none.txt", "data/none.txt"},
      {"DATA/none/x.txt", "data/none/x.txt"},
  };
  for (int round = 0; round < 2; ++round) {  // read, then kept
    for (const auto& [in, out] : cases) EXPECT_EQ(platform::ResolvePath(in), out) << in;
  }
  EXPECT_FALSE(platform::PathExists("DATA/none.txt"));
}

}  // namespace
