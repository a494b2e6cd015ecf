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

// A cursor file of one 32-bit image of the size its bitmap header claims,
// with pixels and mask for size × size (none when holdsPixels is false).
std::string CursorClaiming(std::int32_t side, bool holdsPixels) {
  std::string out;
  const auto put16 = [&](std::uint32_t v) {
    out += static_cast<char>(v), out += static_cast<char>(v >> 8);
  };
  const auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  const std::uint32_t maskRow = (static_cast<std::uint32_t>(side) + 31) / 32 * 4;
  const std::uint32_t pixels =
      holdsPixels ? static_cast<std::uint32_t>(side) * side * 4 + maskRow * side : 0;
  put16(0), put16(2), put16(1);
  out += static_cast<char>(side & 0xFF), out += static_cast<char>(side & 0xFF);  // 0 means 256
  out += '\0', out += '\0';
  put16(1), put16(1);  // the hot spot
  put32(40 + pixels), put32(6 + 16);
  put32(40), put32(static_cast<std::uint32_t>(side)), put32(static_cast<std::uint32_t>(side) * 2);
  put16(1), put16(32);
  for (int i = 0; i < 6; ++i) put32(0);
  out += std::string(pixels, '\x7F');
  return out;
}

// The decoder makes and clears a surface of the size the bitmap header
// claims before it reads a pixel: a cursor image larger than a cursor's
// is refused from the header (20000 × 20000 held 1.6 GB).
TEST_F(CursorTest, AnImageLargerThanACursorIsRefusedFromItsHeader) {
  const struct {
    std::int32_t side;
    bool holdsPixels;
    bool loads;
  } cases[] = {{32, true, true}, {256, true, true}, {257, true, false}, {20000, false, false}};
  for (const auto& c : cases) {
    dir_.Write("a_system/mouse.cur", CursorClaiming(c.side, c.holdsPixels));
    EXPECT_EQ(LoadCursorFile("a_system/mouse.cur"), c.loads) << c.side;
    EXPECT_EQ(CursorFromFile(), c.loads) << c.side;
  }
}

}  // namespace
}  // namespace platform
