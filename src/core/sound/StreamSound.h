#pragma once

// Streamed music: a one-second sound buffer that plays in a loop while a
// refill thread of the stream's own writes decoded sound into the half that
// the play position has just left. The piece either loops (the decoder
// starts again) or ends, and the stream then reports when the last sound
// written has been played.
//
// The refill thread shares with the main thread only atomics, the mixer's
// lock and the stream's fill lock, which keeps a refill and a prefill of the
// same buffer from running at once.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/PcmFormat.h"
#include "platform/sys/Thread.h"

namespace platform {
class AudioDevice;
class PCMDecoder;
class SoundBuffer;
}  // namespace platform

class StreamSound {
 public:
  // Playing states.
  static constexpr std::int32_t kIdle = 0;
  static constexpr std::int32_t kPlaying = 1;
  static constexpr std::int32_t kStopped = 3;
  // End states: the data has not ended; it ended in the second half of the
  // buffer; it ended in the first half.
  static constexpr std::int32_t kNotEnded = 0;
  static constexpr std::int32_t kLastHalf = 1;
  static constexpr std::int32_t kEndedInFirstHalf = 2;
  // How often the refill thread looks at the play position.
  static constexpr int kPollMilliseconds = 100;

  StreamSound();
  ~StreamSound();
  StreamSound(const StreamSound&) = delete;
  StreamSound& operator=(const StreamSound&) = delete;

  void SetDevice(platform::AudioDevice* device) { device_ = device; }

  // Takes the decoder, makes a buffer of its format, fills it and starts the
  // refill thread. The decoder loops when the stream's loop flag is set.
  // False (and not ready) without a device or a ready decoder, when the
  // decoder's data ends before any sound (a piece that has none is refused
  // as an unreadable one is, instead of being played, found finished and
  // started again by a play list), and when no thread can be had: the
  // piece is then not played, and the game goes on without it.
  bool Start(std::unique_ptr<platform::PCMDecoder> decoder);
  // Rewinds the decoder and fills the whole buffer from the start.
  bool Prefill();
  // The buffer plays in a loop and the refill thread follows it.
  void Play();
  // The buffer stops, and is filled again from the start.
  void Stop();
  // True once the buffer has played past the last byte of a piece that
  // ended, however long ago that was.
  bool IsFinished();
  void StopThread();
  // Ends the thread, forgets buffer, format and decoder.
  void Release();

  bool IsReady() const { return ready_; }
  std::int32_t State() const { return state_.load(); }
  std::int32_t EndState() const { return endState_.load(); }
  bool IsLooping() const { return loop_.load(); }
  // Sets the stream's and the decoder's loop flag.
  void SetLooping(bool loop);
  void SetVolume(std::int32_t hundredthsDb);
  const platform::PcmFormat& Format() const { return format_; }
  std::uint32_t BufferBytes() const { return bufferBytes_; }
  const std::shared_ptr<platform::SoundBuffer>& Buffer() const { return buffer_; }

  // Wakes the refill thread and waits until it has made one full pass that
  // began after this call (a pass runs the same code as the timed poll).
  // False when no thread runs. For a driver that pumps the mixer itself.
  bool RefillNow();

 private:
  bool SetFormat(const platform::PCMDecoder& decoder);
  // Prefill's work; *silent tells whether the data ended without any sound.
  bool FillFromStart(bool* silent);
  void ThreadMain();
  void RefillPass(bool& nextIsFirst);
  // Notes in which half the data ended (endPosition is a byte offset of the
  // buffer) and when the buffer will have played it; the first end counts.
  void MarkEnd(std::uint32_t endPosition, const platform::SoundBuffer& buffer);
  // Fills bytes of the buffer at offset from the decoder; with the fill lock.
  bool Fill(std::uint32_t offset, std::uint32_t bytes, std::uint32_t* written, bool* ended);

  platform::AudioDevice* device_ = nullptr;
  std::unique_ptr<platform::PCMDecoder> decoder_;
  std::shared_ptr<platform::SoundBuffer> buffer_;
  platform::PcmFormat format_;
  std::uint32_t bufferBytes_ = 0;
  std::uint32_t half_ = 0;

  platform::Thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> loop_{true};
  std::atomic<std::int32_t> state_{kIdle};
  std::atomic<std::int32_t> endState_{kNotEnded};
  std::atomic<std::uint64_t> endFrame_{0};  // in frames played by the buffer
  bool ready_ = false;

  std::mutex fillMutex_;  // decoder and buffer contents
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::uint64_t wakeRequests_ = 0;
  std::uint64_t served_ = 0;
};
