#pragma once

// The driver's "window" input events: windows of the window table opened
// the way the game's own windows will open them once those exist (the
// territory rosters open the status window, the tool window the lists):
//   status UNIT       the status window on the unit of that id
//   persons           the full persons list
//   employers         the persons list as the hiring window's employers
//   powers            the full powers list
//   powers-compact    the compact powers list
//   tool              the tool window, in the bottom-right corner as a right
//                     click on the strategy map opens it
// A window not attached on the current screen, or an unknown unit, is
// reported and nothing opens.

#include <string>
#include <vector>

// An error text, or empty.
std::string OpenDriverWindow(const std::vector<std::string>& words);
