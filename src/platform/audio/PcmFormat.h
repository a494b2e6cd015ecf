#pragma once

// The layout of uncompressed sound data: interleaved little-endian samples,
// 8-bit unsigned or 16-bit signed.

#include <cstdint>

namespace platform {

struct PcmFormat {
  std::int32_t channels = 0;
  std::int32_t samplesPerSecond = 0;
  std::int32_t bitsPerSample = 0;

  // Bytes of one frame (one sample of every channel).
  std::int32_t BlockAlign() const { return bitsPerSample * channels / 8; }
  std::int32_t BytesPerSecond() const { return BlockAlign() * samplesPerSecond; }
  // A format the mixer can play.
  bool IsPlayable() const {
    return channels >= 1 && channels <= 8 && samplesPerSecond >= 1000 &&
           samplesPerSecond <= 192000 && (bitsPerSample == 8 || bitsPerSample == 16);
  }
};

}  // namespace platform
