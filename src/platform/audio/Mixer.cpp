/*
 * Voices add themselves into one float buffer, which is rounded and clipped to 16 bits only after
 * the last of them.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Voice.h"

namespace platform {

Mixer::Mixer(std::int32_t rate) : rate_(rate) {}

void Mixer::Render(std::int16_t* out, std::size_t frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  mix_.assign(frames * 2, 0.0f);
  // A voice that ends leaves the list; iterate over a copy.
  const std::vector<Voice*> voices = active_;
  for (Voice* voice : voices) {
    if (!voice->Mix(mix_.data(), frames)) Deactivate(voice);
  }
  for (std::size_t i = 0; i < frames * 2; ++i) {
    const float v = std::nearbyint(mix_[i]);
    // Clamped before the cast: two voices summing to 40000 give 32767, not an out-of-range
    // conversion.
    out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

void Mixer::Activate(Voice* voice) {
  // A voice listed twice would be mixed twice in each Render.
  if (voice->active_) return;
  voice->active_ = true;
  active_.push_back(voice);
}

void Mixer::Deactivate(Voice* voice) {
  if (!voice->active_) return;
  voice->active_ = false;
  active_.erase(std::remove(active_.begin(), active_.end(), voice), active_.end());
}

}  // namespace platform
