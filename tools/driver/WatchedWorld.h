#pragma once

// The driver's watched game: a new game of the root's scenario (or a loaded
// one) with nobody at the controls, whose turns run frame by frame. It goes
// on as the game does once watching was chosen: through the loading scene
// (which has nothing left to load and prepares the map picture) into the
// world scene, which makes the strategy-map objects from the scenario's
// statements when the world has none and puts the turn controller and the
// human side on the task list.

#include <cstdint>
#include <string>

// After loading: load is the save file to watch on, or empty for a new game.
// An error text (UTF-8), or the empty text when the game runs.
std::string StartDriverWatch(const std::string& load);
// The turn controller's turn.
std::int32_t DriverTurn();
// Follows the watched game after a frame: territories taken, powers
// fallen, and its ending, whichever it is (the watcher's, a script's game
// clear, a delegated hero's victory or defeat). True when the watch is
// over: the ending's last line was shown (for a few frames, so that a last
// screenshot shows it).
bool StepDriverWatch(std::int32_t frame);
// The ending's turn and last line (UTF-8), or the empty text when the game
// has not ended.
std::string DescribeDriverEnding();
// What the watched game came to: the wars started since the watch began
// (by every power, through the one entry a war takes), the battles among
// them (wars on a territory with defenders or a garrison, which the war
// flow fights instead of skipping), the territories taken from another
// power, the powers fallen, and the powers still holding a territory, by
// id.
std::string DescribeDriverWatch();
