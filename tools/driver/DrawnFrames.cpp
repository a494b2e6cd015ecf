#include "DrawnFrames.h"

#include "DriverOptions.h"

DrawnFrames::DrawnFrames(const DriverOptions& options)
    : all_(options.drawAll),
      every_(options.drawEvery),
      skipping_(options.drawSkipSeed.has_value()),
      skips_(options.drawSkipSeed.value_or(0)) {}

bool DrawnFrames::Draws(std::int32_t frame) {
  if (all_) return true;
  if (every_ > 0) return frame % every_ == 0;
  // The generator's output is fixed by the standard for every library, so
  // a seed leaves the same frames undrawn everywhere.
  if (skipping_) return (skips_() & 1) != 0;
  return false;
}
