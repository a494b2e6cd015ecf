#pragma once

#include <cstdint>

// Tells on stderr what a notice of the strategy map shows beside its box:
// the power panel's status line whenever it changes, and each frame a
// picture cut-in comes up, so a run can check the notice's look; each
// notice or question as it comes to the front, and the tool window's
// battle-watch choices when they change; each talk with its face and name.
void TellMapNotices(std::int32_t frame);
