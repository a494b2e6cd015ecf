// The program's start-up and shutdown as a whole, without a display: it
// finds and chooses its scenario folder, runs frames until a close arrives
// through the platform's event queue, and fails with the start-up messages.

#include "app/Shell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/GameManager.h"
#include "app/LoadingLinks.h"
#include "app/LoadingPhase.h"
#include "core/image/AtlasChips.h"
#include "core/image/ImageAtlas.h"
#include "core/image/SystemImages.h"
#include "core/loop/Options.h"
#include "platform/input/Inject.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CloseGuard.h"
#include "platform/sys/CloseRequest.h"
#include "platform/window/ScenarioList.h"
#include "support/CloseClock.h"
#include "support/Fixtures.h"
#include "support/TempDir.h"

namespace {

const char* const kScript = "unit a {\n name = a\n}\n";

class ShellTest : public testing::Test {
 protected:
  void SetUp() override { platform::SetClock(&clock); }
  void TearDown() override { platform::SetClock(nullptr); }

  // Runs the engine in the temporary folder; closes the window after the
  // given number of frames.
  int Run(std::int32_t closeAfter = 3) {
    testsupport::ScopedCurrentDir cd(dir.Path());
    start.endOtherInstances = false;
    if (!start.beforeMainLoop) start.beforeMainLoop = [this] { chosen = ScenarioFolder; };
    if (!start.afterFrame) {
      start.afterFrame = [this, closeAfter](std::int32_t frame) {
        frames = frame;
        if (frame == closeAfter) platform::InjectWindowClose();
      };
    }
    return RunEngine(start);
  }

  platform::ManualClock clock;
  testsupport::TempDir dir;
  EngineStart start;
  std::optional<std::string> chosen;
  std::int32_t frames = 0;
};

TEST_F(ShellTest, SingleScenarioRunsUntilClosedAndCanRunAgain) {
  dir.Write("x/script/a.dat", kScript);
  for (int round = 0; round < 2; ++round) {
    frames = 0;
    chosen.reset();
    EXPECT_EQ(Run(3), ExitNormal) << "round " << round;
    EXPECT_EQ(chosen, "x/");
    EXPECT_EQ(frames, 3);
  }
}

TEST_F(ShellTest, LoadingPublishesEachStepAndEndsBeforeTheFirstFrame) {
  dir.Write("x/script/a.dat", kScript);
  LoadingProgress last;
  bool loadingDuringFrames = true;
  start.beforeMainLoop = [&] {
    last = ReadLoadingProgress();
    chosen = ScenarioFolder;
  };
  start.afterFrame = [&](std::int32_t frame) {
    loadingDuringFrames = IsLoading();
    if (frame == 1) platform::InjectWindowClose();
  };
  EXPECT_EQ(Run(), ExitNormal);
  // Scripts 0, images 25, system 50, sounds 60, then whatever the music's
  // set-up on the main thread adds.
  EXPECT_GE(last.serial, 4u);
  EXPECT_GE(last.percent, 60);
  EXPECT_FALSE(loadingDuringFrames);
}

TEST_F(ShellTest, ClosingTheWindowWhileLoadingEndsTheProgramAtTheNextStep) {
  dir.Write("x/script/a.dat", kScript);
  bool started = false;
  std::int32_t lastPercent = 0;
  start.beforeMainLoop = [&] { started = true; };
  start.afterProgressDrawn = [&](std::int32_t percent) {
    lastPercent = percent;
    if (percent == 25) platform::InjectWindowClose();
  };
  EXPECT_EQ(Run(), ExitNormal);
  EXPECT_FALSE(started);
  EXPECT_EQ(frames, 0);
  // Stopped after the step it was in: the sound step never began.
  EXPECT_LT(lastPercent, 60);
  // The next run loads as usual.
  start.afterProgressDrawn = nullptr;
  start.beforeMainLoop = nullptr;
  EXPECT_EQ(Run(), ExitNormal);
  EXPECT_EQ(frames, 3);
}

TEST_F(ShellTest, TheAtlasColourKeyOfTheIndexOutlivesTheStart) {
  // The system images are loaded once, before the atlases: their default
  // colour key must not replace the one the index file gives.
  dir.Write("x/script/a.dat", kScript);
  const std::string index = std::string("\x0f\x01\0\0\0\x02\0\0", 8) +
                            std::string("\xff\x00\xff\x00", 4) + "________" + '\0';
  dir.Write("x/image/imagedata.dat", index);
  std::uint32_t key = 0;
  start.beforeMainLoop = [&] { key = AtlasColourKey(AtlasSet::Unit); };
  EXPECT_EQ(Run(), ExitNormal);
  const std::vector<std::uint8_t> bytes(index.begin(), index.end());
  ASSERT_TRUE(ParseImageIndex(bytes).colourKey);
  EXPECT_EQ(key, *ParseImageIndex(bytes).colourKey);
}

TEST_F(ShellTest, EscapeClosesTheProgram) {
  dir.Write("x/script/a.dat", kScript);
  start.afterFrame = [this](std::int32_t frame) {
    frames = frame;
    if (frame == 2) platform::InjectKey(platform::Key::Escape, true);
    if (frame == 50) platform::InjectWindowClose();  // not reached
  };
  EXPECT_EQ(Run(), ExitNormal);
  EXPECT_EQ(frames, 3);
}

TEST_F(ShellTest, NoScenarioFolderFails) {
  dir.Write("a_system/script/a.dat", kScript);
  dir.Write("notes/readme.txt", "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run(), ExitFailure);
  const std::string err = testing::internal::GetCapturedStderr();
  // Readable (UTF-8) on the terminal, once.
  const std::size_t at = err.find("シナリオフォルダが存在しません\n");
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find("シナリオフォルダが存在しません", at + 1), std::string::npos) << err;
  EXPECT_FALSE(chosen.has_value());
}

TEST_F(ShellTest, MissingVideoDriverFails) {
  dir.Write("x/script/a.dat", kScript);
  const std::string previous = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
  testing::internal::CaptureStderr();
  const int result = Run();
  const std::string err = testing::internal::GetCapturedStderr();
  setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
  EXPECT_EQ(result, ExitFailure);
  EXPECT_NE(err.find("DirectX9の初期化に失敗しました"), std::string::npos) << err;
}

TEST_F(ShellTest, DebugFileNamesTheScenarioAmongSeveral) {
  dir.Write("xx/script/a.dat", kScript);
  dir.Write("yy/script/a.dat", kScript);
  dir.Write("debug_paper.txt", "yy\nmusicoff\n");
  bool listShown = true;
  start.afterWindowShown = [&] { listShown = platform::TheScenarioList().Exists(); };
  EXPECT_EQ(Run(), ExitNormal);
  EXPECT_FALSE(listShown);
  EXPECT_EQ(chosen, "yy/");
  EXPECT_TRUE(DebugMode);
}

TEST_F(ShellTest, ChooserTakesADoubleClickedRow) {
  dir.Write("a_default/script/a.dat", kScript);
  dir.Write("mine/script/a.dat", kScript);
  std::vector<std::string> rows;
  start.afterWindowShown = [&] {
    const platform::ScenarioList& list = platform::TheScenarioList();
    ASSERT_TRUE(list.Exists());
    for (std::int32_t i = 0; i < list.RowCount(); ++i) rows.push_back(list.Row(i));
    // Double-click the row of "mine".
    const platform::Rect& box = list.ListRect();
    for (std::int32_t y = box.top; y < box.bottom; ++y) {
      const std::int32_t row = list.RowAt(box.left + 5, y);
      if (row >= 0 && list.Row(row) == "mine") {
        platform::InjectMouseMove(box.left + 5, y);
        platform::InjectMouseButton(platform::MouseButton::Left, true, box.left + 5, y, 1);
        platform::InjectMouseButton(platform::MouseButton::Left, false, box.left + 5, y);
        platform::InjectMouseButton(platform::MouseButton::Left, true, box.left + 5, y, 2);
        platform::InjectMouseButton(platform::MouseButton::Left, false, box.left + 5, y);
        return;
      }
    }
    ADD_FAILURE() << "no row for mine";
  };
  EXPECT_EQ(Run(), ExitNormal);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], "mine");
  EXPECT_EQ(chosen, "mine/");
  EXPECT_FALSE(platform::TheScenarioList().Exists());
}

// A frame that does not return after a request to close: the guard ends
// the program once the bound has passed on the close clock, with the run's
// exit code. The frame, once it returns, is the last.
TEST_F(ShellTest, AFrameThatHoldsARequestToCloseIsEndedByTheGuardInTime) {
  dir.Write("x/script/a.dat", kScript);
  testsupport::SteppedCloseClock closeClock;
  testsupport::RecordedEndings endings;
  platform::CloseGuard guard(endings.Recorder());
  ASSERT_TRUE(guard.Start());
  start.afterFrame = [&](std::int32_t frame) {
    frames = frame;
    if (frame != 2) return;
    ASSERT_EQ(std::raise(SIGTERM), 0);
    const std::int64_t requested = platform::CloseRequestTime();
    // The frame goes on, 50 ms of the close clock at a time.
    while (endings.Count() == 0 && closeClock.Now() - requested < 10000) {
      ASSERT_TRUE(closeClock.Step(50, [&] { return endings.Count() > 0; }));
    }
  };
  EXPECT_EQ(Run(), ExitNormal);
  ASSERT_EQ(endings.Count(), 1);
  EXPECT_EQ(endings.Code(), ExitNormal);
  EXPECT_EQ(endings.LateMs(), platform::kCloseGuardMs);
  EXPECT_EQ(frames, 2);
}

TEST_F(ShellTest, ClosingTheChooserEndsWithoutStarting) {
  dir.Write("x/script/a.dat", kScript);
  dir.Write("y/script/a.dat", kScript);
  start.afterWindowShown = [] { platform::InjectWindowClose(); };
  EXPECT_EQ(Run(), ExitNormal);
  EXPECT_FALSE(chosen.has_value());
}

}  // namespace

namespace {

// The loading phase as a whole: the system images are there for the main
// loop and gone after shutdown; the game data is set up for new games.
TEST_F(ShellTest, LoadingSetsUpTheSystemImagesAndTheGameDataAndShutdownFreesThem) {
  dir.Write("x/script/a.dat", kScript);
  std::filesystem::create_directories(dir.Path() / "a_system");
  std::filesystem::copy_file(testsupport::SourceDir() / "a_system/nextmsg.png",
                             dir.Path() / "a_system/nextmsg.png");
  bool markLoaded = false;
  std::size_t spareSpots = 0;
  start.beforeMainLoop = [&] {
    markLoaded = NextPageImage().bitmap.bits != nullptr;
    spareSpots = TheGameManager().gameData.spareSpots.size();
  };
  EXPECT_EQ(Run(2), ExitNormal);
  EXPECT_TRUE(markLoaded);
  EXPECT_EQ(spareSpots, 50u);
  EXPECT_EQ(NextPageImage().bitmap.bits, nullptr);
}

}  // namespace

namespace {

// A later loading step that throws: its text is shown, the game does not
// start, and the shutdown still runs.
class ThrowingLayouts : public LoadingLinks {
 public:
  void InitWindowLayouts() override { throw std::runtime_error("layout broken"); }
  void FreeObjectPool() override { ++poolReleases; }
  int poolReleases = 0;
};

TEST_F(ShellTest, AnErrorInALaterLoadingStepIsShownAndTheGameDoesNotStart) {
  dir.Write("x/script/a.dat", kScript);
  ThrowingLayouts links;
  SetLoadingLinks(&links);
  bool started = false;
  start.beforeMainLoop = [&] { started = true; };
  testing::internal::CaptureStderr();
  const int result = Run(2);
  const std::string shown = testing::internal::GetCapturedStderr();
  SetLoadingLinks(nullptr);
  EXPECT_NE(result, ExitNormal);
  EXPECT_FALSE(started);
  EXPECT_EQ(frames, 0);
  EXPECT_NE(shown.find("layout broken"), std::string::npos) << shown;
  // A close requested while the error is shown ends with the same code.
  EXPECT_EQ(platform::CloseExitCode(), result);
  EXPECT_EQ(links.poolReleases, 1);
}

}  // namespace
