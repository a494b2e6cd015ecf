#pragma once

// The driver's watched game: a new game of the root's scenario with nobody
// at the controls, whose turns run frame by frame. The world scene's set-up
// does not exist yet, so the driver stands in for its part: the
// strategy-map objects are made from the scenario's showSpot, linkSpot and
// linkEscape statements, the road searches are installed over them, and the
// game flow (world mode) and the turn controller join the task list.

#include <cstdint>
#include <string>

// An error text (UTF-8), or the empty text when the game runs.
std::string StartDriverWatch();
// The turn controller's turn.
std::int32_t DriverTurn();
