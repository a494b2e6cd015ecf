#pragma once

#include <cstdint>

// Tells on stderr, for a frame that is shot, the turn as the turn counter
// shows it and the strategy map's corner panels as the shot shows them:
// the command menu and the hero menu (bottom right) and the power panel
// (bottom left), each closed or with what it shows, the figures it last
// drew and the same figures of the world now, so that a run can tell a
// panel left standing or gone stale. Nothing off the strategy map or while
// all three are closed.
void TellCornerPanels(std::int32_t frame);
