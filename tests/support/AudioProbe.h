#pragma once

// Helpers for tests that read what the mixer produced. Under the dummy audio
// driver the device never pulls the mixer itself, so every frame is rendered
// here, at a known moment.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Fixtures.h"

namespace testsupport {

// Output frames in a number of milliseconds at the mixer's rate (44100).
inline std::size_t FramesOf(double milliseconds) {
  return static_cast<std::size_t>(std::llround(milliseconds * 44.1));
}

// Root mean square of the left channel over frames [begin, end) of
// interleaved stereo output.
inline double LeftRms(const std::vector<std::int16_t>& stereo, std::size_t begin, std::size_t end) {
  if (end > stereo.size() / 2) end = stereo.size() / 2;
  if (begin >= end) return 0.0;
  double sum = 0.0;
  for (std::size_t f = begin; f < end; ++f) {
    const double v = stereo[2 * f];
    sum += v * v;
  }
  return std::sqrt(sum / static_cast<double>(end - begin));
}

inline double LeftRms(const std::vector<std::int16_t>& stereo) {
  return LeftRms(stereo, 0, stereo.size() / 2);
}

inline bool AllZero(const std::vector<std::int16_t>& samples) {
  for (auto s : samples) {
    if (s != 0) return false;
  }
  return true;
}

// A committed fixture sound (tests/fixtures/sound/).
inline std::filesystem::path SoundFixture(const char* name) {
  return SourceDir() / "tests" / "fixtures" / "sound" / name;
}

}  // namespace testsupport
