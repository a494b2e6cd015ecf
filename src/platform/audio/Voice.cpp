/*
 * Keeps a voice's volume, gain and place in the mixer under the mixer's mutex. The public calls
 * here lock it themselves, while the Locked ones rely on a lock already held, as from LockMixer.
 * The mutex is not recursive, so a thread holding it must not make the public calls.
 */
#include "platform/audio/Voice.h"

#include <algorithm>

#include "platform/audio/Mixer.h"
#include "platform/audio/Volume.h"

namespace platform {

Voice::Voice(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

Voice::~Voice() {
  // Released at the end of this body, before mixer_ lets go of the mutex's owner.
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  mixer_->Deactivate(this);
}

void Voice::SetVolume(std::int32_t hundredthsDb) {
  const std::int32_t clamped = std::clamp(hundredthsDb, SilentVolume, 0);
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  volume_ = clamped;
  gain_ = GainFromVolume(clamped);
}

std::int32_t Voice::GetVolume() const {
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  return volume_;
}

float Voice::GetGain() const {
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  return gain_;
}

bool Voice::IsActive() const {
  std::lock_guard<std::mutex> lock(mixer_->Mutex());
  return active_;
}

std::unique_lock<std::mutex> Voice::LockMixer() const {
  return std::unique_lock<std::mutex>(mixer_->Mutex());
}

void Voice::ActivateLocked() {
  mixer_->Activate(this);
}

void Voice::DeactivateLocked() {
  mixer_->Deactivate(this);
}

}  // namespace platform
