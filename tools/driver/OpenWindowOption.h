#pragma once

// The driver's "--open WINDOW:UNIT@FRAME" option: after frame FRAME the
// window is opened through the window table for the unit (by its id), as
// the windows that open it in the game would; "hiring" is the unit's own
// hiring window, "spot-hiring" the hiring window of the unit's territory
// with the unit as employer, "shop" the item shop. When the run ends, each
// such unit is described on standard error (money, skills, troop members,
// its power's money). Test tooling, until the windows that open these are
// reachable by input.

#include <cstdint>
#include <string>
#include <vector>

struct OpenWindowRequest {
  std::string window;
  std::string unit;
  std::int32_t frame = 0;
};

// Takes "--open"'s value: false when it does not name a known window, a
// unit and a frame of at least 1.
bool ParseOpenWindow(const std::string& value, std::vector<OpenWindowRequest>& requests);

// Opens the windows asked for after this frame (a line on standard error
// for each, or why it could not).
void OpenRequestedWindows(const std::vector<OpenWindowRequest>& requests, std::int32_t frame);

// The line on each requested unit.
void DescribeRequestedUnits(const std::vector<OpenWindowRequest>& requests);
