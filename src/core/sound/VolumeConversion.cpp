/*
 * Converts between linear levels, script volumes and hundredths of dB, with LinearToDb as the base
 * of the other conversions into dB.
 */
#include "core/sound/VolumeConversion.h"

#include <algorithm>
#include <cmath>

std::int32_t LinearToDb(double x) {
  if (x > 1.0) x = 1.0;
  // The scale jumps here: just above 0.01 the formula still gives about -6644.
  if (!(x > 0.01)) return -9600;  // also NaN
  const double db = std::trunc(3322.0 * std::log10(x));
  return static_cast<std::int32_t>(std::clamp(db, -9600.0, 0.0));
}

double DbToLinear(std::int32_t hundredthsDb) {
  if (hundredthsDb > 0) hundredthsDb = 0;
  if (hundredthsDb <= -8600) return 0.0;
  return std::clamp(std::pow(10.0, hundredthsDb / 33.22 / 100.0), 0.0, 1.0);
}

std::int32_t VolumeFromArgument(std::int32_t volume) {
  return volume > 0 ? LinearToDb(volume * 0.01) : volume;
}

std::int32_t MasterLevelOffset(double level) {
  // The reference is -1000, so level 1.0 adds 1000 and 0.25 adds -1000.
  static const std::int32_t reference = LinearToDb(0.5);
  return level == 0.0 ? -10000 : LinearToDb(level) - reference;
}
