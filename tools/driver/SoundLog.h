#pragma once

#include <cstdint>

// --sounds: tells on stderr every sound effect the game plays ("driver:
// sound break at frame 812") and every piece of music a channel starts
// ("driver: music _fanfare.ogg at frame 9020"). Called after every frame.
// Effects are seen through the game manager's effect hook, wrapped again
// after each frame when a scene change has put the player's own hook back
// (an effect between such a change and the frame's end goes untold); music
// is seen on the channels, so a piece told is one that started playing.
void TellSounds(std::int32_t frame);
