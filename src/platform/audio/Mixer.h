#pragma once

// The engine's own mixer: every sound that plays is a Voice registered here,
// and Render adds them all into one stereo 16-bit stream at the output rate.
// The output device's callback calls Render; without a sound card nothing
// calls it on its own, and a caller (a test) pulls frames itself, which makes
// the output exactly repeatable.
//
// One mutex guards the list of voices and every voice's state; the music
// refill threads take it only to copy decoded data into their buffers.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

class Voice;

class Mixer {
 public:
  explicit Mixer(std::int32_t rate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  std::int32_t Rate() const { return rate_; }

  // Mixes frames of interleaved stereo output into out (2 * frames values).
  void Render(std::int16_t* out, std::size_t frames);

  std::mutex& Mutex() { return mutex_; }

 private:
  friend class Voice;
  // Called with the mutex held.
  void Activate(Voice* voice);
  void Deactivate(Voice* voice);

  std::int32_t rate_;
  std::mutex mutex_;
  std::vector<Voice*> active_;
  std::vector<float> mix_;
};

}  // namespace platform
