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
