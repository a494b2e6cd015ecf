#pragma once

#include <cstdint>

// Tells on stderr, whenever they change during a battle, the leaders of the
// troops on the corps bar and in the life list, so a run can show what the
// player sees there (a troop an event adds joins both).
void TellBattleBars(std::int32_t frame);
