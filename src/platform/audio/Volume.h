#pragma once

#include <cstdint>

namespace platform {

// Volumes are attenuations in hundredths of a decibel: 0 is full loudness,
// -10000 (and anything below) is silence. Positive values count as 0.
inline constexpr std::int32_t SilentVolume = -10000;

// The linear gain of a volume: 10^(volume / 2000).
float GainFromVolume(std::int32_t hundredthsDb);

}  // namespace platform
