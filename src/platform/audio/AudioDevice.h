#pragma once

// The program's one sound output: the default output device with the
// engine's mixer behind it, and the factory of sound buffers.
//
// The device normally pulls the mixer from its own callback. Under SDL's
// "dummy" driver (no sound card: tests, headless runs) the callback is never
// started, and whoever wants output pulls it with Render, so that every
// sample is produced at a known moment.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/PcmFormat.h"

namespace platform {

class Mixer;
class SoundBuffer;

class AudioDevice {
 public:
  // Output rate of the mixer.
  static constexpr std::int32_t kRate = 44100;

  // Opens the default output device; null when there is none.
  static std::unique_ptr<AudioDevice> Open();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  const std::shared_ptr<Mixer>& GetMixer() const { return mixer_; }

  // True when the device's callback pulls the mixer by itself.
  bool IsPulledByDevice() const { return running_; }

  // A stopped buffer of the format holding data (whole frames; a trailing
  // part frame is dropped), or of bytes of silence. Null when the format
  // cannot be played.
  std::shared_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format,
                                            std::vector<std::uint8_t> data) const;
  std::shared_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, std::uint32_t bytes) const;

  // Mixes frames of stereo 16-bit output (the same call the device's callback
  // makes) and returns them interleaved.
  std::vector<std::int16_t> Render(std::size_t frames);

 private:
  AudioDevice() = default;
  static void Callback(void* self, std::uint8_t* stream, int length);

  std::shared_ptr<Mixer> mixer_;
  std::uint32_t deviceId_ = 0;
  bool running_ = false;
};

}  // namespace platform
