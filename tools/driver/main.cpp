// The headless driver: starts the engine in a root folder as the game program
// does, runs a fixed number of frames against a virtual clock, writes
// screenshots and replays input from a file. See README.md.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "BattleBars.h"
#include "BattleTroops.h"
#include "CornerPanels.h"
#include "DrawnFrames.h"
#include "DriverOptions.h"
#include "InputScript.h"
#include "MapNotices.h"
#include "SoundLog.h"
#include "WarOption.h"
#include "WatchedWorld.h"
#include "WindowEvents.h"
#include "WorldFiles.h"
#include "app/GameManager.h"
#include "app/Shell.h"
#include "core/Random.h"
#include "core/Unset.h"
#include "core/view/Device.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CloseGuard.h"
#include "platform/sys/Files.h"
#include "platform/sys/ThreadReservations.h"
#include "platform/window/Messages.h"

namespace fs = std::filesystem;

namespace {

// An input file holds a line for each event; the longest the tests replay
// has some 20 KB.
constexpr std::size_t kMostInputBytes = std::size_t{16} << 20;

// The world, and the player's power when there is one.
void DescribeWorld() {
  std::fprintf(stderr, "driver: %s\n", DescribeDriverWorld().c_str());
  const std::string player = DescribeDriverPlayer();
  if (!player.empty()) std::fprintf(stderr, "driver: %s\n", player.c_str());
}

// Exit codes of a run that failed after loading.
constexpr int kExitBadOptions = 2;  // the root's scenario cannot serve the options
constexpr int kExitWorldFile = 4;   // a save file could not be loaded or written

// Why the run failed after loading, and its exit code.
struct WorldError {
  std::string text;  // empty: no failure
  int code = 0;
};

// After loading: --new-game, --load, --watch or --war. A power or a war that
// the scenario does not have is a bad option; a save that cannot be loaded
// is a failed load.
WorldError StartWorld(const DriverOptions& options) {
  WorldError error;
  if (options.newGame) error = {StartDriverNewGame(options.newGamePower), kExitBadOptions};
  if (options.watch) {
    error = {StartDriverWatch(options.load),
             options.load.empty() ? kExitBadOptions : kExitWorldFile};
  } else if (!options.load.empty()) {
    error = {LoadDriverWorld(options.load), kExitWorldFile};
  }
  if (error.text.empty()) error = {StartDriverWar(options.war), kExitBadOptions};
  if (error.text.empty() && (options.newGame || !options.load.empty() || options.watch)) {
    DescribeWorld();
  }
  return error;
}

// After the last frame: --save.
WorldError SaveWorld(const DriverOptions& options) {
  if (options.save.empty()) return {};
  std::string error = SaveDriverWorld(options.save);
  if (error.empty()) {
    std::fprintf(stderr, "driver: saved %s\n", options.save.c_str());
    DescribeWorld();
  }
  return {error, kExitWorldFile};
}

// Paths given on the command line are relative to where the driver was
// started, not to the root.
// The pause as the pause key starts it: the task list stops and the game
// manager's pause hook opens the battle's pause panel.
void PauseRunningBattle() {
  GameManager& manager = TheGameManager();
  if (manager.task.paused || manager.gameEvent.playMode != 2 || !manager.gameEvent.battleRunning)
    return;
  manager.task.paused = true;
  manager.EnterPause();
  std::fprintf(stderr, "driver: the battle paused\n");
}

void MakeWorldPathsAbsolute(DriverOptions& options) {
  std::error_code ec;
  if (!options.load.empty()) options.load = fs::absolute(options.load, ec).string();
  if (!options.save.empty()) options.save = fs::absolute(options.save, ec).string();
}

// The whole run; its exit code.
int RunDriver(int argc, char** argv) {
  DriverOptions options;
  std::string error;
  if (!ParseDriverOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "driver: %s (driver --help tells the options)\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(DriverUsage(), stdout);
    return 0;
  }
  // Headless unless told otherwise: the engine uses the drivers that show
  // and sound nothing only when asked for.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Paths given on the command line are relative to where the driver was
  // started, not to the root.
  std::error_code ec;
  const fs::path out = fs::absolute(options.out, ec);
  MakeWorldPathsAbsolute(options);
  InputScript input;
  if (!options.input.empty()) {
    std::vector<std::uint8_t> bytes;
    const platform::WholeFile read =
        platform::ReadWholeFile(fs::absolute(options.input, ec).string(), bytes, kMostInputBytes);
    if (read != platform::WholeFile::Read) {
      std::fprintf(stderr, "driver: cannot read %s%s\n", options.input.c_str(),
                   read == platform::WholeFile::TooLarge ? " (larger than 16 MiB)" : "");
      return 2;
    }
    if (!input.Parse(std::string(bytes.begin(), bytes.end()), error)) {
      std::fprintf(stderr, "driver: %s: %s\n", options.input.c_str(), error.c_str());
      return 2;
    }
  }
  input.onWindow = [](const std::vector<std::string>& words) {
    const std::string error = OpenDriverWindow(words);
    if (!error.empty()) std::fprintf(stderr, "driver: %s\n", error.c_str());
  };
  fs::create_directories(out, ec);
  fs::current_path(options.root, ec);
  if (ec) {
    std::fprintf(stderr, "driver: cannot enter %s: %s\n", options.root.c_str(),
                 ec.message().c_str());
    return 2;
  }

  platform::ManualClock clock;
  platform::SetClock(&clock);
  SeedRand(options.seed);
  SetRandSeedFixed(true);

  std::int32_t framesRun = 0;
  bool shotFailed = false;
  WorldError worldError;
  bool listLeftWaiting = false;
  // The exit code the run would end with if it were closed now: a request
  // to close that the program does not honour in time ends it with that.
  auto noteEndingCode = [&] {
    int code = shotFailed ? 3 : 0;
    if (listLeftWaiting) code = 2;
    if (!worldError.text.empty()) code = worldError.code;
    platform::SetCloseExitCode(code);
  };
  auto shootTo = [&](const std::string& name) {
    const fs::path path = out / name;
    if (D3DDevice == nullptr || !D3DDevice->SaveScreenshot(path.string())) {
      std::fprintf(stderr, "driver: cannot write %s\n", path.c_str());
      shotFailed = true;
      noteEndingCode();
    }
  };
  // Only the frames that are shot are drawn (and those --draw-all,
  // --draw-every or --draw-skip ask for); their updates all run. A frame
  // that turns out to be the last one (the watched turns are done) is drawn
  // when it is shot.
  bool forceDraw = false;
  std::int32_t drawnFrame = 0;
  std::int32_t framesDrawn = 0;
  DrawnFrames drawing(options);
  auto drawsFrame = [&](std::int32_t frame) {
    // The drawing options are asked before the shots, so that a --draw-skip
    // run leaves the same frames undrawn whatever is shot (a shot's own
    // drawing, forced, does not ask).
    const bool draws = forceDraw || drawing.Draws(frame) || frame == options.frames ||
                       (options.shotEvery > 0 && frame % options.shotEvery == 0) ||
                       options.shotFrames.contains(frame);
    if (draws) {
      drawnFrame = frame;
      ++framesDrawn;
    }
    return draws;
  };
  auto shoot = [&](std::int32_t frame) {
    if (drawnFrame != frame) {
      forceDraw = true;
      // At 100 frames a second only every other call draws.
      for (int tries = 0; tries < 2 && drawnFrame != frame; ++tries) {
        drawnFrame = Unset;
        TheGameManager().task.Draw();
        if (drawnFrame != Unset) drawnFrame = frame;
      }
      forceDraw = false;
    }
    shootTo(ScreenshotName(frame));
  };

  EngineStart start;
  start.commandLine = options.commandLine;
  start.endOtherInstances = false;
  start.unattended = IsUnattendedRun(options);
  start.afterWindowShown = [&] { input.Push(0); };
  start.drawsFrame = drawsFrame;
  // The scenario list reads the events of frame 0 only; when they are used
  // up without a choice nobody else will make one.
  start.whileChoosing = [&] {
    listLeftWaiting = true;
    noteEndingCode();
    platform::PostCloseMessage();
  };
  // The loading screen's progress frames are shot too.
  std::int32_t loadingShots = 0;
  if (options.shotEvery > 0) {
    start.afterProgressDrawn = [&](std::int32_t percent) {
      shootTo(LoadingShotName(loadingShots++, percent));
    };
  }
  std::int32_t firstTurn = 0;
  start.beforeMainLoop = [&] {
    ShowBattleMap(options.battleMap);
    input.Push(1);
    worldError = StartWorld(options);
    noteEndingCode();
    if (!worldError.text.empty()) platform::PostCloseMessage();
    // A loaded game's turns are counted from the turn it was saved on.
    firstTurn = DriverTurn();
  };
  bool turnsDone = false;
  bool warDone = false;
  std::int32_t turnsWatched = 0;
  start.afterFrame = [&](std::int32_t frame) {
    if (frame > options.frames || turnsDone || warDone) return;
    framesRun = frame;
    if (frame == options.stallFrame) {
      std::fprintf(stderr, "driver: frame %d stalls\n", static_cast<int>(frame));
      for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A war the scenario cannot declare (no such territory or power, no
    // troops next to it, or the attacker owning it) is a bad option.
    if (worldError.text.empty())
      worldError = {StepDriverWar(options.war, frame, warDone), kExitBadOptions};
    if (!worldError.text.empty() && !options.war.spot.empty()) warDone = true;
    // A watched game with a number of turns ends with the last of them.
    // A watched game also ends with its ending.
    bool ended = false;
    if (options.watch && worldError.text.empty()) {
      turnsWatched = DriverTurn() - firstTurn;
      ended = StepDriverWatch(frame);
    }
    turnsDone = ended || (options.turns > 0 && turnsWatched >= options.turns);
    const bool last = frame == options.frames || turnsDone || warDone;
    OpenRequestedWindows(options.openWindows, frame);
    TellBattleBars(frame);
    TellMapNotices(frame);
    if (options.sounds) TellSounds(frame);
    if (frame == options.pauseFrame) PauseRunningBattle();
    if (last || (options.shotEvery > 0 && frame % options.shotEvery == 0) ||
        options.shotFrames.contains(frame)) {
      shoot(frame);
      TellCornerPanels(frame);
    }
    noteEndingCode();
    if (last) {
      if (!options.battleMap.attacker.empty()) DescribeBattleSides();
      if (worldError.text.empty()) worldError = SaveWorld(options);
      noteEndingCode();
      // The driver's own end, not a request from outside: the close guard
      // leaves it the time it takes.
      platform::PostCloseMessage();
    } else {
      input.Push(frame + 1);
    }
  };
  const int result = RunEngine(start);
  if (result != ExitNormal) {
    platform::SetCloseExitCode(result);
  } else {
    noteEndingCode();
  }
  platform::SetClock(nullptr);
  SetRandSeedFixed(false);

  if (drawing.Asked()) std::fprintf(stderr, "driver: drew %d frames\n", framesDrawn);
  if (result != ExitNormal) return result;
  DescribeRequestedUnits(options.openWindows);
  if (options.watch && worldError.text.empty()) {
    std::fprintf(stderr, "driver: watched %d turns in %d frames\n", static_cast<int>(turnsWatched),
                 static_cast<int>(framesRun));
    const std::string ending = DescribeDriverEnding();
    if (!ending.empty()) std::fprintf(stderr, "driver: %s\n", ending.c_str());
    std::fprintf(stderr, "driver: %s; %s\n", DescribeDriverWorld().c_str(),
                 DescribeDriverWatch().c_str());
  }
  if (!worldError.text.empty()) {
    std::fprintf(stderr, "driver: %s\n", worldError.text.c_str());
    return worldError.code;
  }
  if (listLeftWaiting) {
    std::fprintf(stderr,
                 "driver: the scenario list waits for a choice; the input file must "
                 "double-click a row at frame 0 (see README.md)\n");
    return 2;
  }
  if (shotFailed) return 3;
  // A close from the input (the window's button, Escape) ends the program
  // normally before the last frame. A war still running at the last frame
  // ends with it, normally too: its frames were what was asked for.
  if (!options.war.spot.empty() && DescribeDriverWar().empty()) {
    std::fprintf(stderr, "driver: the war on %s %s within %d frames\n", options.war.spot.c_str(),
                 DriverWarDeclared() ? "did not end" : "was not declared",
                 static_cast<int>(options.frames));
  }
  if (framesRun < options.frames && !turnsDone && !warDone) {
    std::fprintf(stderr, "driver: the program ended after %d of %d frames\n",
                 static_cast<int>(framesRun), static_cast<int>(options.frames));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts.
  platform::BoundThreadReservations();
  // A request to close is honoured within a second, whatever a frame does.
  platform::StartCloseGuard();
  const int result = RunDriver(argc, argv);
  // The game's parts go while the statics they reach still live.
  ResetEngineState();
  return result;
}
