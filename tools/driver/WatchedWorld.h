#pragma once

// The driver's watched game: a new game of the root's scenario with nobody
// at the controls, whose turns run frame by frame. The world scene's set-up
// is not used, so the driver stands in for its part: the scenario's own
// statements run through the event runtime and make the strategy-map
// objects, and the game flow (world mode) and the turn controller join the
// task list.

#include <cstdint>
#include <string>

// An error text (UTF-8), or the empty text when the game runs.
std::string StartDriverWatch();
// The turn controller's turn.
std::int32_t DriverTurn();
// What the watched game came to: the wars started since the watch began
// (by every power, through the one entry a war takes) and the powers still
// holding a territory, by id.
std::string DescribeDriverWatch();
