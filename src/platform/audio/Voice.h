#pragma once

// The base of everything the mixer plays: sound buffers, MP3 and MIDI music.
// A voice is active while it contributes to the output; all its state is
// guarded by the mixer's mutex.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace platform {

class Mixer;

// A derived voice must leave the mixer in its own destructor (lock the mixer
// and DeactivateLocked) before its members are destroyed, because the output
// callback may be mixing it on another thread.
class Voice {
 public:
  virtual ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Hundredths of a decibel, -10000..0 (clamped).
  void SetVolume(std::int32_t hundredthsDb);
  std::int32_t GetVolume() const;
  // The linear gain now applied to the voice's samples.
  float GetGain() const;
  // True while the mixer adds this voice to its output.
  bool IsActive() const;

  const std::shared_ptr<Mixer>& GetMixer() const { return mixer_; }

 protected:
  explicit Voice(std::shared_ptr<Mixer> mixer);

  // Adds frames of stereo output (interleaved floats in 16-bit sample units)
  // times the gain. Returns false when the voice has nothing more to play and
  // leaves the mixer. Called with the mixer's mutex held.
  virtual bool Mix(float* stereo, std::size_t frames) = 0;

  std::unique_lock<std::mutex> LockMixer() const;
  // With the mixer's mutex held.
  void ActivateLocked();
  void DeactivateLocked();
  float GainLocked() const { return gain_; }

 private:
  friend class Mixer;
  std::shared_ptr<Mixer> mixer_;
  std::int32_t volume_ = 0;
  float gain_ = 1.0f;
  bool active_ = false;
};

}  // namespace platform
