#pragma once

// The program's start-up, run and shutdown, shared by the game program and
// the headless driver so that both start the engine the same way.

#include <cstdint>
#include <functional>
#include <string>

struct EngineStart {
  // The command line as one text; words are split at spaces.
  std::string commandLine;
  // End every other running copy of this program first (the game does; the
  // headless driver does not, so that parallel runs leave each other alone).
  bool endOtherInstances = true;
  // Nobody can answer the game (`UnattendedGame`): the headless driver's
  // watched games. The game a person runs leaves it off.
  bool unattended = false;
  // Called once the window is shown, before the scenario is chosen.
  std::function<void()> afterWindowShown;
  // Called when the scenario list has read every queued message without a
  // choice and is about to wait for the user (the headless driver has no
  // user to wait for).
  std::function<void()> whileChoosing;
  // Called when the main loop is about to start.
  std::function<void()> beforeMainLoop;
  // Called after every progress frame of the loading screen, with its
  // percentage.
  std::function<void(std::int32_t percent)> afterProgressDrawn;
  // Called after every frame with the number of frames run so far.
  std::function<void(std::int32_t frame)> afterFrame;
  // Asked before a frame of the main loop is drawn, with its number (from
  // 1); a frame it refuses runs its update but is not drawn. Unset: every
  // frame is drawn.
  std::function<bool(std::int32_t frame)> drawsFrame;
};

// Exit codes of the program.
inline constexpr int ExitNormal = 0;
inline constexpr int ExitFailure = 1;

// Runs the program in the current folder. A start-up failure shows its
// message and returns ExitFailure; a normal close returns ExitNormal. Every
// global the run touched is returned to its initial state first, so the
// engine can be run again in the same process.
int RunEngine(const EngineStart& start);

// Returns every global the shell and the frame machinery use to its initial
// state. A program calls it once more before it returns from main, so that
// the game's parts (held by the game manager, a function's static) are gone
// while the other statics they reach still live.
void ResetEngineState();

// Joins the program's arguments (without the program name) into the text the
// command line is split from.
std::string JoinArguments(int argc, char** argv);
