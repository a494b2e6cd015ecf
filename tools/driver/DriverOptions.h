#pragma once

// The driver's command line (DriverUsage gives the whole text):
//   driver --root DIR [--frames N] [--seed S] [--shot-every K] [--shot-at LIST]
//          [--out DIR]
//          [--input FILE] [--new-game [POWER]] [--load FILE] [--save FILE]
//          [--watch [--turns N]] [--open WINDOW:UNIT@FRAME]
//          [--war SPOT [--attacker POWER] [--unwatched]]
//          [--battle-map NAME [--battle-view V] [--battle-troops A,D]]
//          [--sounds] [--draw-all | --draw-every N | --draw-skip SEED]
//          [--stall FRAME]
//          [-- command-line words of the game]
//   driver --help

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BattleMapOption.h"
#include "OpenWindowOption.h"
#include "WarOption.h"

// Frames to shoot: single frames, and ranges kept as their ends and step, so
// that a range reaching far past the run's last frame costs what a single
// frame costs, not one entry for every frame it names.
class FrameList {
 public:
  void Add(std::int32_t frame) { singles_.insert(frame); }
  // Every step-th frame from first up to last (first <= last, step >= 1).
  void AddRange(std::int32_t first, std::int32_t last, std::int32_t step);
  bool contains(std::int32_t frame) const;

 private:
  struct Range {
    std::int32_t first, last, step;
  };
  std::set<std::int32_t> singles_;
  std::vector<Range> ranges_;
};

struct DriverOptions {
  std::string root;
  std::int32_t frames = 100;
  std::uint32_t seed = 1;
  std::int32_t shotEvery = 0;  // 0: only after the last frame
  // Further frames to shoot (--shot-at).
  FrameList shotFrames;
  std::string out = ".";
  std::string input;
  // After loading: a new game of the root's scenario (bound to the power,
  // or watching without one), or a save file loaded.
  bool newGame = false;
  std::string newGamePower;
  std::string load;
  // After the last frame: the world saved into this file.
  std::string save;
  // After loading: a new game watched by nobody, whose turns run; with
  // turns above 0 the run stops after that many new turns.
  bool watch = false;
  std::int32_t turns = 0;
  std::string commandLine;  // the words after "--", joined with spaces
  bool help = false;        // --help: print the usage and do nothing else
  BattleMapOptions battleMap;
  // --open: windows opened for units after given frames.
  std::vector<OpenWindowRequest> openWindows;
  // --war: a war on a territory of a watched new game.
  WarOptions war;
  // --pause: after this frame the running battle is paused as the pause
  // key pauses it (0: never).
  std::int32_t pauseFrame = 0;
  // --sounds: every sound effect and piece of music played is told.
  bool sounds = false;
  // --draw-all: every frame is drawn as the game draws it, not only the
  // frames shot (nothing more is written).
  bool drawAll = false;
  // --draw-every N: of the frames the game draws, those whose number is a
  // multiple of N (0: not asked for).
  std::int32_t drawEvery = 0;
  // --draw-skip SEED: of the frames the game draws, each one drawn or left
  // undrawn at even chances, drawn from a generator of the driver's own
  // seeded with SEED (the game's generator is not touched).
  std::optional<std::uint32_t> drawSkipSeed;
  // --stall: this frame never ends (0: none); it waits in real time, as a
  // frame the font library or the renderer holds for good would.
  std::int32_t stallFrame = 0;
};

// Reads a list of frames: numbers and ranges "A-B" or "A-B/STEP" (every
// STEP-th frame from A), separated by commas, into frames.
bool ParseFrameList(const std::string& text, FrameList& frames);

// False with the reason in error when the arguments do not form options.
bool ParseDriverOptions(int argc, const char* const* argv, DriverOptions& options,
                        std::string& error);

// Whether nobody can answer the run's game: --watch, and --war without
// --war-player. Its questions and title cards then end by themselves; in
// every other run (a person's input replayed) they wait as for a person.
bool IsUnattendedRun(const DriverOptions& options);

// What --help prints: the synopsis, one line per option, the exit codes.
const char* DriverUsage();

// "loading_02_050.png" for the third progress frame, at 50 percent.
std::string LoadingShotName(std::int32_t index, std::int32_t percent);

// "frame_000010.png" for frame 10.
std::string ScreenshotName(std::int32_t frame);
