// The load and save windows over the 31 save slots: the rows and their
// files, what takes a press, loading a sound file through the loading scene
// and refusing a damaged one, writing a slot without a question, a write
// that fails, and the two windows closing each other.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "../system/SystemWindowsSupport.h"
#include "script/GameData.h"
#include "script/save/SaveStream.h"
#include "support/Fixtures.h"
#include "ui/slots/LoadWnd.h"
#include "ui/slots/SaveWnd.h"
#include "ui/slots/SlotSummary.h"
#include "world/game/SaveHeader.h"

namespace {

namespace fs = std::filesystem;
using systemtest::SystemWindowTest;

class SlotWindowsTest : public SystemWindowTest {
 protected:
  fs::path SlotPath(const std::string& name) const { return temp_.Path() / "scen" / name; }
  void SaveWorld(const std::string& name) { data_->SaveGame(name, BuildSaveHeader(*data_)); }
  void PressAndRelease(SlotListWnd& window, std::int32_t row, IntPoint release) {
    const IntPoint at = Middle(window, SlotListWnd::RowRect(row));
    window.OnPress(true, at.x, at.y);
    window.OnClick(release.x, release.y);
  }
  // Opened, and at rest after its flight.
  void OpenSettled(SlotListWnd& window) {
    window.Open({100, 100});
    Step(12);
  }
  void ClickRow(SlotListWnd& window, std::int32_t row) {
    Click(window, Middle(window, SlotListWnd::RowRect(row)));
  }
  // The content pixels of a row, to compare two rows.
  static std::vector<std::uint32_t> RowPixels(const FrameWnd& window, std::int32_t row) {
    const BitmapDescription& bitmap = window.ContentSurface().bitmap;
    const std::size_t stride = static_cast<std::size_t>(bitmap.widthBytes) / 4;
    const IntRect r = SlotListWnd::RowRect(row);
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
      const std::uint32_t* line = bitmap.bits + static_cast<std::size_t>(y) * stride;
      pixels.insert(pixels.end(), line + r.left, line + r.right);
    }
    return pixels;
  }
  // Text pixels of a row drawn in yellow (red and green high, blue low).
  static int YellowPixels(const FrameWnd& window, const IntRect& r) {
    const BitmapDescription& bitmap = window.ContentSurface().bitmap;
    const std::size_t stride = static_cast<std::size_t>(bitmap.widthBytes) / 4;
    int count = 0;
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
      for (std::int32_t x = r.left; x < r.right; ++x) {
        const std::uint32_t p = bitmap.bits[static_cast<std::size_t>(y) * stride + x];
        count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) < 120;
      }
    }
    return count;
  }
};

TEST_F(SlotWindowsTest, RowsAndTheirFiles) {
  LoadWnd& load = TheLoadWnd();
  SaveWnd& save = TheSaveWnd();
  for (const std::int32_t row : {0, 1, 30}) {
    const IntRect expected{8, 4 + 36 * row, 392, 30 + 36 * row};
    EXPECT_EQ(load.rowRects[static_cast<std::size_t>(row)], expected);
    EXPECT_EQ(save.rowRects[static_cast<std::size_t>(row)], expected);
  }
  EXPECT_EQ(load.fileNames.At(0), "auto.sav");
  EXPECT_EQ(load.fileNames.At(30), "save30.sav");
  EXPECT_EQ(save.fileNames.At(0), "save0.sav");
  EXPECT_EQ(save.fileNames.At(7), "save7.sav");
  EXPECT_EQ(load.ContentHeight(), 1120);
  EXPECT_EQ(load.ContentVisibleHeight(), 300);
}

TEST_F(SlotWindowsTest, ASoundSlotIsLoadedThroughTheLoadingScene) {
  SaveWorld("auto.sav");
  SaveWorld("save3.sav");
  // A whole header in front of a world that was cut off.
  SaveWorld("save1.sav");
  fs::resize_file(SlotPath("save1.sav"), 160);
  std::ofstream(SlotPath("save4.sav"), std::ios::binary) << "not a save at all";
  std::ofstream(SlotPath("save5.sav"), std::ios::binary).flush();
  LoadWnd& load = TheLoadWnd();
  load.Open({100, 100});
  // It flies in from the point to the middle of the screen.
  EXPECT_EQ(load.rect.right - load.rect.left, 32);
  EXPECT_EQ(load.restingRect.left, (kW - load.windowRect.right) / 2);
  EXPECT_EQ(load.restingRect.top, (kH - load.windowRect.bottom) / 2);
  Step(12);
  EXPECT_EQ(effects_.back(), "open");
  // Files without a header to read are listed as damaged, not as a game.
  const std::array<bool, 7> loadable{true, true, false, true, false, false, false};
  for (std::size_t i = 0; i < loadable.size(); ++i) EXPECT_EQ(load.loadable[i], loadable[i]) << i;
  // The automatic save's row in yellow, the others in white.
  EXPECT_GT(YellowPixels(load, SlotListWnd::RowRect(0)), 0);
  EXPECT_EQ(YellowPixels(load, SlotListWnd::RowRect(3)), 0);

  // A missing file takes no press, nor does a damaged or an empty one.
  for (const std::int32_t row : {2, 4, 5}) {
    const IntPoint at = Middle(load, SlotListWnd::RowRect(row));
    EXPECT_EQ(load.OnPress(true, at.x, at.y), MouseResult::NotHandled) << row;
  }
  EXPECT_EQ(RowPixels(load, 4), RowPixels(load, 5));

  // A damaged file is refused in its row; nothing is loaded.
  ClickRow(load, 1);
  EXPECT_FALSE(load.loadable[1]);
  EXPECT_EQ(effects_.back(), "error1");
  EXPECT_TRUE(links_.loadFile.empty());
  EXPECT_TRUE(load.IsOpen());
  EXPECT_EQ(links_.closesBeforeLoad, 1);
  const IntPoint refused = Middle(load, SlotListWnd::RowRect(1));
  EXPECT_EQ(load.OnPress(true, refused.x, refused.y), MouseResult::NotHandled);
  // Refused, it reads as the damaged files listed below it.
  EXPECT_EQ(RowPixels(load, 1), RowPixels(load, 4));

  // A sound one goes to the loading scene (6) after a fade of 10 frames.
  ClickRow(load, 3);
  EXPECT_EQ(effects_.back(), "decide1");
  EXPECT_EQ(links_.loadFile, "save3.sav");
  EXPECT_EQ(links_.loadMarker, LoadWnd::kLoadMarker);
  Step(12);
  EXPECT_EQ(flow_.sceneCode, 6);
}

TEST_F(SlotWindowsTest, AReleaseOffThePressedRowDoesNothing) {
  SaveWorld("save3.sav");
  LoadWnd& load = TheLoadWnd();
  OpenSettled(load);
  PressAndRelease(load, 3, Middle(load, SlotListWnd::RowRect(4)));
  EXPECT_EQ(load.pressedRow, Unset);
  EXPECT_TRUE(links_.loadFile.empty());
  EXPECT_EQ(links_.closesBeforeLoad, 0);
}

TEST_F(SlotWindowsTest, HoveringOffTheRowsIsHandledOnTheTitleOnly) {
  LoadWnd& load = TheLoadWnd();
  OpenSettled(load);
  const IntPoint row = Middle(load, SlotListWnd::RowRect(2));
  // Without files the rows still carry the flash mark.
  EXPECT_TRUE(load.OnHover(row.x, row.y));
  EXPECT_EQ(load.hoveredRow, 2);
  const IntPoint gap = OnScreen(load, 200, 34);
  links_.mode = 0;
  EXPECT_TRUE(load.OnHover(gap.x, gap.y));
  EXPECT_EQ(load.hoveredRow, Unset);
  links_.mode = 1;
  EXPECT_FALSE(load.OnHover(gap.x, gap.y));
  EXPECT_FALSE(TheSaveWnd().OnHover(gap.x, gap.y));
}

TEST_F(SlotWindowsTest, ASlotIsWrittenAtOnceWithTheLeadersTag) {
  SaveWnd& save = TheSaveWnd();
  OpenSettled(save);
  // The first row only stands for the automatic save.
  const IntPoint autoRow = Middle(save, SlotListWnd::RowRect(0));
  EXPECT_EQ(save.OnPress(true, autoRow.x, autoRow.y), MouseResult::NotHandled);
  EXPECT_FALSE(fs::exists(SlotPath("save0.sav")));

  struct Case {
    const char* power;
    const char* hero;
    const char* tag;
  };
  // A power's id, else the lone hero's, else nothing (watching). The slot
  // is written over each time without a question.
  for (const Case& c : {Case{"altea", nullptr, "altea"}, Case{nullptr, "alnos", "alnos"},
                        Case{nullptr, nullptr, ""}}) {
    data_->playerPower = c.power != nullptr ? data_->FindPower(c.power) : nullptr;
    data_->hero = c.hero != nullptr ? data_->FindUnit(c.hero) : nullptr;
    ClickRow(save, 2);
    const std::optional<SlotHeader> header = ReadSlotHeader("save2.sav");
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->leader, c.tag);
    EXPECT_EQ(header->scenario, "w");
    EXPECT_EQ(effects_.back(), "decide1");
  }
  EXPECT_TRUE(links_.dialogs.empty());
  EXPECT_TRUE(save.IsOpen());
  data_->CheckSaveFile("save2.sav");
}

TEST_F(SlotWindowsTest, ADamagedSlotIsListedAsSuchAndWrittenOver) {
  std::ofstream(SlotPath("save2.sav"), std::ios::binary) << "not a save at all";
  std::ofstream(SlotPath("save3.sav"), std::ios::binary).flush();
  // A whole header of an easy game watched from its first turn, saved at
  // 0:00 on no day: what a damaged file was once shown as.
  {
    std::ofstream zeroes(SlotPath("save5.sav"), std::ios::binary);
    WriteSaveHeader(zeroes, 0, "", "", 0, SaveTime{});
  }
  SaveWnd& save = TheSaveWnd();
  OpenSettled(save);
  EXPECT_EQ(RowPixels(save, 2), RowPixels(save, 3));
  EXPECT_NE(RowPixels(save, 2), RowPixels(save, 5));
  SaveWorld("save4.sav");
  save.RefreshRows(true);
  EXPECT_NE(RowPixels(save, 2), RowPixels(save, 4));
  ClickRow(save, 2);
  data_->CheckSaveFile("save2.sav");
  EXPECT_EQ(RowPixels(save, 2), RowPixels(save, 4));
}

TEST_F(SlotWindowsTest, AFailedWriteIsShownAndTheOldFileStays) {
  SaveWorld("save2.sav");
  const std::string before = testsupport::ReadBytes(SlotPath("save2.sav"));
  // A file-size limit far below a save's size makes the writing fail (it
  // binds the superuser too, unlike permissions).
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{64, limit.rlim_max};
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveWnd& save = TheSaveWnd();
  OpenSettled(save);
  ClickRow(save, 2);
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(links_.errors.size(), 1u);
  EXPECT_EQ(testsupport::ReadBytes(SlotPath("save2.sav")), before);
  EXPECT_NE(effects_.back(), "decide1");
}

TEST_F(SlotWindowsTest, EachWindowClosesTheOtherWithItsFlyOut) {
  SaveWnd& save = TheSaveWnd();
  LoadWnd& load = TheLoadWnd();
  OpenSettled(save);
  load.Open({100, 100});
  EXPECT_TRUE(save.IsClosing());
  EXPECT_FALSE(save.IsOpen(true));
  Step(12);
  EXPECT_FALSE(save.IsOpen());
  EXPECT_TRUE(load.IsOpen(true));
  // Opening the open window again only raises it: its flight does not
  // start again, and "open" plays.
  effects_.clear();
  load.Open({100, 100});
  EXPECT_FALSE(load.IsFading());
  EXPECT_EQ(effects_, std::vector<std::string>{"open"});
}

}  // namespace
