#pragma once

// A buffer of PCM sound that the mixer plays once or in a loop, from a play
// position that advances as the output is rendered. Duplicates share the
// sound data and play independently (the pools of sound effects); a
// streaming buffer is written while it plays (the music streams).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/PcmFormat.h"
#include "platform/audio/Voice.h"

namespace platform {

class SoundBuffer : public Voice {
 public:
  // format must be playable (PcmFormat::IsPlayable); data holds whole frames.
  SoundBuffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format,
              std::shared_ptr<std::vector<std::uint8_t>> data);
  ~SoundBuffer() override;

  // A new buffer over the same data, stopped at position 0, with this
  // buffer's volume.
  std::shared_ptr<SoundBuffer> Duplicate() const;

  const PcmFormat& Format() const { return format_; }
  std::uint32_t Size() const { return static_cast<std::uint32_t>(data_->size()); }

  // Starts playing from the current position. A buffer that is not looping
  // stops at its end and its position returns to 0.
  void Play(bool loop);
  void Stop();  // keeps the position
  bool IsPlaying() const;
  bool IsLooping() const;

  // Byte offset of the frame that plays next.
  std::uint32_t GetPlayPosition() const;
  // The play position together with the number of frames the buffer has
  // played since it was made (it only grows, across loops and stops).
  struct Cursor {
    std::uint32_t position = 0;
    std::uint64_t framesPlayed = 0;
  };
  Cursor GetCursor() const;
  void SetPlayPosition(std::uint32_t bytes);

  // Copies bytes into the buffer at offset; whatever would pass the end of
  // the buffer is left out.
  void Write(std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t length);

 protected:
  bool Mix(float* stereo, std::size_t frames) override;

 private:
  float Sample(std::size_t frame, std::int32_t channel) const;

  PcmFormat format_;
  std::shared_ptr<std::vector<std::uint8_t>> data_;
  std::size_t frameCount_;
  double position_ = 0.0;  // in frames; fractional when the rates differ
  double step_;            // source frames per output frame
  std::uint64_t framesPlayed_ = 0;
  bool playing_ = false;
  bool looping_ = false;
};

}  // namespace platform
