#pragma once

// WAV files of sound effects: RIFF "WAVE" with a "fmt " chunk of format tag 1
// (PCM), or of the extensible layout with the PCM subformat, and a "data"
// chunk. Every chunk must lie inside the file; a damaged or hostile file is
// rejected, never read past its end. The chunks are walked here, however
// many precede the two needed: the walk grows with the file's bytes alone
// (every chunk takes 8 of them at least), which the caller bounds.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/PcmFormat.h"

namespace platform {

class AudioDevice;
class SoundBuffer;

struct WaveData {
  PcmFormat format;
  std::vector<std::uint8_t> samples;
};

// The work of loading a file of these bytes, in steps of about a
// nanosecond: the file read, its sound copied twice on the way to a buffer
// (3 bytes a byte, 32 bytes a step), and the walk over its chunks, one in 8
// bytes at the most (2 steps each).
constexpr std::uint64_t WaveLoadSteps(std::uint64_t fileBytes) {
  return 1 + 3 * fileBytes / 32 + 2 * (fileBytes / 8);
}

// Decodes the bytes of a WAV file; nothing when they are not a PCM WAV file
// of a playable format.
std::optional<WaveData> DecodeWave(const std::vector<std::uint8_t>& bytes);

// A new stopped buffer holding the file's sound, or null; a file larger
// than mostBytes is refused from its size, before a byte of it is read.
std::shared_ptr<SoundBuffer> LoadWaveFile(const AudioDevice& device, const std::string& path,
                                          std::uint64_t mostBytes = UINT64_MAX);

}  // namespace platform
