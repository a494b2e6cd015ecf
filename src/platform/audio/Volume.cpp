/*
 * Converts an attenuation to a linear gain: -2000 gives 0.1.
 */
#include "platform/audio/Volume.h"

#include <cmath>

namespace platform {

float GainFromVolume(std::int32_t hundredthsDb) {
  if (hundredthsDb >= 0) return 1.0f;
  // The power alone would leave 0.00001 at -10000, not silence.
  if (hundredthsDb <= SilentVolume) return 0.0f;
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

}  // namespace platform
