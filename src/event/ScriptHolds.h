#pragma once

// How long a script may hold the game with a timed wait or a fade. A wait
// holds the event that runs it, and on the strategy map the turn with it; a
// fade to or from black holds the whole game (its sheet takes the lock).
// Neither leaves the player anything to do meanwhile, so a count far past
// any pause a scenario means (a scene's pause lasts seconds) would only
// hang the game: such counts are waited as the longest hold, a minute at
// the game's 25 frames a second. Counts of 0 or less hold one frame.

#include <algorithm>
#include <cstdint>

inline constexpr std::int32_t kLongestHold = 1500;

inline std::int32_t HoldFrames(std::int32_t frames) {
  return std::clamp(frames, 1, kLongestHold);
}
