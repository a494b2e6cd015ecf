#include "app/LoadingPhase.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <thread>

#include "app/GameManager.h"
#include "app/LoadingLinks.h"
#include "app/LoadingScreen.h"
#include "app/LoadingSteps.h"
#include "core/Sjis.h"
#include "core/image/DecodeReserve.h"
#include "core/image/ImageAtlas.h"
#include "core/image/SystemImages.h"
#include "core/texture/TextureTable.h"
#include "core/view/ChildLink.h"
#include "event/GameException.h"
#include "platform/sys/CloseGuard.h"
#include "platform/sys/TerminalText.h"
#include "platform/sys/Thread.h"
#include "platform/window/MainThread.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "script/reader/ParseException.h"
#include "ui/font/ButtonFlashMark.h"
#include "ui/font/UiFonts.h"
#include "world/game/GameFlowLinks.h"

std::int32_t LoadingFlag = 0;
std::mutex LoadingLock;

namespace {

struct ProgressState {
  std::mutex lock;
  LoadingProgress progress;
  // While someone watches every progress frame (the headless driver's
  // shots), the loading thread waits until each publication is drawn.
  bool everyFrame = false;
  std::uint32_t drawn = 0;
  std::condition_variable drawnChanged;
};

// Set on the loading thread: only it waits for its progress to be drawn.
thread_local bool onLoadingThread = false;

// The loading parses the scenario's scripts, whose statements may nest
// deep: the stack of a main thread under the usual limit.
constexpr std::size_t kLoadingStackBytes = 8u << 20;

constexpr std::int32_t kLoaded = 1;
constexpr std::int32_t kLoadingStopped = 2;

ProgressState& Progress() {
  static ProgressState state;
  return state;
}

void SetLoadingFlag(std::int32_t value) {
  std::lock_guard guard(LoadingLock);
  LoadingFlag = value;
}

// Shows the text of an error that ended a later loading step; the game then
// does not start.
void ShowLoadingError(const std::exception& error) {
  // The program ends with 1 (a close requested meanwhile too).
  platform::SetCloseExitCode(1);
  platform::ShowMessage(error.what());
}

// Called after every progress frame drawn (the headless driver shoots it).
std::function<void(std::int32_t)> progressDrawn;

// Draws the progress the loading thread published last, once for every
// publication.
void DrawPublishedProgress(std::uint32_t& drawnSerial) {
  const LoadingProgress progress = ReadLoadingProgress();
  if (progress.serial == drawnSerial) return;
  drawnSerial = progress.serial;
  DrawLoadingProgress(progress.message, progress.percent);
  if (progressDrawn) progressDrawn(progress.percent);
  ProgressState& state = Progress();
  {
    std::lock_guard guard(state.lock);
    state.drawn = progress.serial;
  }
  state.drawnChanged.notify_all();
}

// The main thread only pumps messages and draws the progress while the
// loading thread runs, waking at least every 50 ms to see whether it has
// ended.
void PumpUntilFinished(const std::atomic<bool>& finished, std::uint32_t& drawnSerial) {
  bool pumping = true;
  while (!finished.load()) {
    DrawPublishedProgress(drawnSerial);
    if (pumping && platform::PeekNextMessage()) {
      platform::Message message;
      if (platform::TakeNextMessage(message)) {
        platform::DispatchToWindow(message);
      } else {
        // After the quit message the pump stops for good; the loading
        // thread may still hand work to the main thread.
        pumping = false;
      }
      continue;
    }
    platform::RunMainThreadWork();
    if (pumping) {
      platform::WaitForMessage(50);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

// After the main loop, always: what the engine holds for the whole run is
// released (the sound players, fonts, pools and images join as they come).
void ReleaseEngineResources() {
  GameManager& manager = TheGameManager();
  LoadingLinks& links = TheLoadingLinks();
  manager.bgm.Release();
  manager.se.Release();
  links.FreeObjectPool();
  FreeChildLinkPool();
  ResetImageAtlas();
  DeleteUiFonts();
  TheButtonFlashMark().ReleaseImage();
  FreeSystemImages();
  ReleaseAllTextures();
  SetGameFlowLinks(nullptr);
}

}  // namespace

bool IsLoading() {
  std::lock_guard guard(LoadingLock);
  return LoadingFlag == 1;
}

void PublishLoadingProgress(const std::string& message, std::int32_t percent) {
  ProgressState& state = Progress();
  std::unique_lock guard(state.lock);
  state.progress.message = message;
  state.progress.percent = percent;
  const std::uint32_t serial = ++state.progress.serial;
  if (!state.everyFrame || !onLoadingThread) return;
  // Bounded, so that a main thread that stopped drawing cannot hold the
  // loading up for long.
  state.drawnChanged.wait_for(guard, std::chrono::seconds(5),
                              [&] { return state.drawn >= serial; });
}

LoadingProgress ReadLoadingProgress() {
  ProgressState& state = Progress();
  std::lock_guard guard(state.lock);
  return state.progress;
}

std::int32_t LoadingThreadProc() {
  // The loading's pictures (the unit atlas, its chips) decode from the
  // start-up's own reserve.
  decodes::Loading loading;
  PublishLoadingProgress(Sjis("スクリプトの読み込み中です"), 0);
  try {
    LoadScriptsStep();
  } catch (const ParseException&) {
    // The script reader has shown the error already.
    platform::SetCloseExitCode(1);
    return 0;
  } catch (const std::exception& error) {
    ShowLoadingError(error);
    return 0;
  } catch (...) {
    return 0;
  }
  // Each step reads; none writes what a stop between two steps could leave
  // half written.
  const struct {
    const char* message;
    std::int32_t percent;
    void (*run)();
  } steps[] = {
      {"イメージの読み込み中です", 25, LoadImagesStep},
      {"システムの読み込み中です", 50, LoadSystemStep},
      {"サウンドの読み込み中です", 60, LoadSoundStep},
  };
  try {
    for (const auto& step : steps) {
      if (IsLoadingStopRequested()) return kLoadingStopped;
      PublishLoadingProgress(Sjis(step.message), step.percent);
      step.run();
    }
  } catch (const std::exception& error) {
    ShowLoadingError(error);
    return 0;
  } catch (...) {
    return 0;
  }
  return IsLoadingStopRequested() ? kLoadingStopped : kLoaded;
}

std::int32_t RunGame(const std::function<void()>& beforeMainLoop,
                     const std::function<void(std::int32_t)>& afterProgressDrawn) {
  progressDrawn = afterProgressDrawn;
  {
    ProgressState& state = Progress();
    std::lock_guard guard(state.lock);
    state.everyFrame = static_cast<bool>(afterProgressDrawn);
  }
  // The engine's own decodes are paced by the frames from here on; the
  // skins and the loading's picture draw on the start-up's reserve.
  decodes::StartPacing();
  {
    decodes::Loading loading;
    LoadSystemImages();
    CreateLoadingScreen();
  }
  std::uint32_t drawnSerial = ReadLoadingProgress().serial;
  SetLoadingFlag(1);
  std::atomic<bool> finished = false;
  std::int32_t exitCode = 0;
  platform::Thread loader;
  const bool threaded = loader.Start(kLoadingStackBytes, [&] {
    onLoadingThread = true;
    exitCode = LoadingThreadProc();
    finished.store(true);
  });
  if (threaded) {
    PumpUntilFinished(finished, drawnSerial);
    loader.Join();
  } else {
    // No thread to be had: the loading runs here, and its screen shows
    // again only when it has ended.
    exitCode = LoadingThreadProc();
  }
  DrawPublishedProgress(drawnSerial);
  SetUpMusicStep();
  DrawPublishedProgress(drawnSerial);
  SetLoadingFlag(0);
  DestroyLoadingScreen();
  progressDrawn = nullptr;

  std::int32_t result = 1;
  if (exitCode == kLoadingStopped) result = 0;
  if (exitCode == kLoaded) {
    GameManager& manager = TheGameManager();
    // The main loop would run under a 1 ms timer period; the platform's
    // sleeps are that precise already. What runs before it (the driver's
    // world set-up) fails as the loop would.
    try {
      if (beforeMainLoop) beforeMainLoop();
      result = manager.Run();
    } catch (const GameException& error) {
      platform::SetCloseExitCode(1);
      manager.ClearScene();
      platform::ShowMessage(error.what());
      result = 1;
    } catch (const std::exception& error) {
      platform::SetCloseExitCode(1);
      manager.ClearScene();
      std::fprintf(stderr, "%s\n", platform::TerminalTextFromCp932(error.what()).c_str());
      result = 1;
    }
  }
  // Whatever ended the run, the program now closes in order; a close
  // request still waiting has been honoured.
  platform::NoteOrderlyClose();
  ReleaseEngineResources();
  decodes::StopPacing();
  return result;
}

void ResetLoadingPhase() {
  SetLoadingFlag(0);
  ResetLoadingStop();
  ProgressState& state = Progress();
  std::lock_guard guard(state.lock);
  state.progress = {};
  state.drawn = 0;
  state.everyFrame = false;
}
