#pragma once

// Music and effect volumes are hundredths of a decibel (0 loudest, -9600
// silent for music); fades and the settings window work on a linear level.

#include <cstdint>

// Hundredths of dB of a linear level: above 1 counts as 1, at most 0.01 gives
// -9600; otherwise trunc(3322 * log10(x)) within -9600..0.
std::int32_t LinearToDb(double x);

// Linear level of hundredths of dB: above 0 counts as 0; at most -8600 gives
// 0; otherwise 10^(a / 3322) within 0..1.
double DbToLinear(std::int32_t hundredthsDb);

// A volume argument of the scripts: a positive value is a percentage of full
// loudness, anything else already hundredths of dB.
std::int32_t VolumeFromArgument(std::int32_t volume);

// What a master level (linear 0..1, 0.5 neutral) adds to every volume:
// LinearToDb(level) - LinearToDb(0.5), or -10000 at level 0.
std::int32_t MasterLevelOffset(double level);
