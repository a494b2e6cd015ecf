#include "platform/window/Cursor.h"

#include <gtest/gtest.h>

#include "platform/window/Window.h"
#include "support/Fifo.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace platform {
namespace {

class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitVideo());
    cwd_.emplace(dir_.Path());
  }
  void TearDown() override {
    FreeCursor();
    cwd_.reset();
    ShutdownVideo();
  }

  std::string SystemCursor() const {
    return testsupport::ReadBytes(testsupport::SourceDir() / "a_system" / "mouse.cur");
  }

  testsupport::TempDir dir_;
  std::optional<testsupport::ScopedCurrentDir> cwd_;
};

TEST_F(CursorTest, LoadsTheSystemCursorFileWhateverItsCase) {
  const std::string bytes = SystemCursor();
  ASSERT_FALSE(bytes.empty());
  dir_.Write("a_system/Mouse.CUR", bytes);
  EXPECT_TRUE(LoadCursorFile("a_system/mouse.cur"));
  EXPECT_TRUE(CursorFromFile());
  FreeCursor();
  EXPECT_FALSE(CursorFromFile());
}

TEST_F(CursorTest, AFileLargerThanItsBoundLeavesTheArrow) {
  // A real cursor with zeros after it still decodes; past the bound it is
  // not read at all.
  const std::string bytes = SystemCursor();
  ASSERT_FALSE(bytes.empty());
  const std::filesystem::path file = dir_.Write("a_system/mouse.cur", bytes);
  std::filesystem::resize_file(file, kMostCursorFileBytes);
  EXPECT_TRUE(LoadCursorFile("a_system/mouse.cur"));
  std::filesystem::resize_file(file, kMostCursorFileBytes + 1);
  EXPECT_FALSE(LoadCursorFile("a_system/mouse.cur"));
  EXPECT_FALSE(CursorFromFile());
}

TEST_F(CursorTest, ANamedPipeInPlaceOfTheFileLeavesTheArrowWithoutWaiting) {
  const std::filesystem::path pipe = dir_.Path() / "a_system/mouse.cur";
  testsupport::MakeFifo(pipe);
  bool loaded = true;
  EXPECT_TRUE(testsupport::FinishesWithoutWaitingOn(
      {pipe}, [&] { loaded = LoadCursorFile("a_system/mouse.cur"); }));
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(CursorFromFile());
}

TEST_F(CursorTest, AMissingOrDamagedFileLeavesTheArrow) {
  std::string bytes = SystemCursor();
  ASSERT_GT(bytes.size(), 40u);
  std::string icon = bytes;
  icon[2] = 1;  // an icon, not a cursor
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty.cur", ""},
      {"header.cur", bytes.substr(0, 22)},
      {"half.cur", bytes.substr(0, bytes.size() / 2)},
      {"icon.cur", icon},
      {"text.cur", "not a cursor at all, just words"},
  };
  EXPECT_FALSE(LoadCursorFile("a_system/missing.cur"));
  EXPECT_FALSE(CursorFromFile());
  for (const auto& c : cases) {
    dir_.Write(c.name, c.content);
    EXPECT_FALSE(LoadCursorFile(c.name)) << c.name;
    EXPECT_FALSE(CursorFromFile()) << c.name;
  }
}

}  // namespace
}  // namespace platform
