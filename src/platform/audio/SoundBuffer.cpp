/*
 * Plays a block of samples held in memory as one voice of the mixer, resampling it to the mixer's
 * rate. The control methods and Mix share the position and the playing flags: the former take the
 * mixer's lock, while Mix takes none and counts on its caller holding it. Duplicates share the
 * sample data but have their own position.
 */
#include "platform/audio/SoundBuffer.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/Mixer.h"

namespace platform {

// step_ is how many source frames one output frame moves on: 0.5 for 22050 Hz sound in a 44100 Hz
// mixer. An incomplete frame at the end of the data is not counted.
SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format,
                         std::shared_ptr<std::vector<std::uint8_t>> data)
    : Voice(std::move(mixer)),
      format_(format),
      data_(std::move(data)),
      frameCount_(format.BlockAlign() > 0 ? data_->size() / format.BlockAlign() : 0),
      step_(static_cast<double>(format.samplesPerSecond) / GetMixer()->Rate()) {}

SoundBuffer::~SoundBuffer() {
  // Leave the mixer before the members go, so that no render sees them.
  auto lock = LockMixer();
  DeactivateLocked();
}

std::shared_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
  auto copy = std::make_shared<SoundBuffer>(GetMixer(), format_, data_);
  copy->SetVolume(GetVolume());
  return copy;
}

// Leaves the position alone, so playing goes on from where Stop or SetPlayPosition left it.
void SoundBuffer::Play(bool loop) {
  auto lock = LockMixer();
  looping_ = loop;
  playing_ = true;
  ActivateLocked();
}

void SoundBuffer::Stop() {
  auto lock = LockMixer();
  playing_ = false;
  DeactivateLocked();
}

bool SoundBuffer::IsPlaying() const {
  auto lock = LockMixer();
  return playing_;
}

bool SoundBuffer::IsLooping() const {
  auto lock = LockMixer();
  return looping_;
}

std::uint32_t SoundBuffer::GetPlayPosition() const {
  return GetCursor().position;
}

SoundBuffer::Cursor SoundBuffer::GetCursor() const {
  auto lock = LockMixer();
  return {static_cast<std::uint32_t>(static_cast<std::size_t>(position_) * format_.BlockAlign()),
          framesPlayed_};
}

void SoundBuffer::SetPlayPosition(std::uint32_t bytes) {
  auto lock = LockMixer();
  // Rounds down to a whole frame: byte 10 of 16-bit stereo is frame 2.
  const std::size_t frame = bytes / format_.BlockAlign();
  position_ = frame < frameCount_ ? static_cast<double>(frame) : 0.0;
}

void SoundBuffer::Write(std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t length) {
  auto lock = LockMixer();
  if (offset >= data_->size()) return;
  const std::size_t n = std::min<std::size_t>(length, data_->size() - offset);
  std::memcpy(data_->data() + offset, bytes, n);
}

float SoundBuffer::Sample(std::size_t frame, std::int32_t channel) const {
  const std::uint8_t* p = data_->data() + frame * format_.BlockAlign();
  // Unsigned 8-bit sound rests at 128; this brings it to the 16-bit range, 0 becoming -32768 and
  // 255 becoming 32512.
  if (format_.bitsPerSample == 8) return (static_cast<float>(p[channel]) - 128.0f) * 256.0f;
  const auto lo = p[channel * 2];
  const auto hi = p[channel * 2 + 1];
  return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8))));
}

bool SoundBuffer::Mix(float* stereo, std::size_t frames) {
  if (!playing_ || frameCount_ == 0) {
    playing_ = false;
    position_ = 0.0;
    return false;
  }
  const float gain = GainLocked();
  // Mono goes to both sides; channels past the second are not heard.
  const std::int32_t right = format_.channels > 1 ? 1 : 0;
  for (std::size_t f = 0; f < frames; ++f) {
    const std::size_t i = static_cast<std::size_t>(position_);
    const float frac = static_cast<float>(position_ - static_cast<double>(i));
    float l = Sample(i, 0);
    float r = Sample(i, right);
    if (frac > 0.0f) {
      // Linear interpolation towards the next frame (the first one again in
      // a loop; the last one held at the end).
      const std::size_t next = i + 1 < frameCount_ ? i + 1 : (looping_ ? 0 : i);
      l += (Sample(next, 0) - l) * frac;
      r += (Sample(next, right) - r) * frac;
    }
    stereo[2 * f] += l * gain;
    stereo[2 * f + 1] += r * gain;
    position_ += step_;
    // Counted before the loop wraps the position, as the difference would otherwise go negative.
    framesPlayed_ += static_cast<std::size_t>(position_) - i;
    if (position_ >= static_cast<double>(frameCount_)) {
      if (!looping_) {
        playing_ = false;
        position_ = 0.0;
        return false;
      }
      // Keeps the overshoot so that the loop stays in time: with 10 frames, 10.25 goes on at 0.25.
      position_ -= static_cast<double>(frameCount_);
    }
  }
  return true;
}

}  // namespace platform
