#pragma once

// MP3 music decoded by mpg123 while it plays. Like a media graph it runs,
// stops, rewinds and reports the completion of the piece as an event.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/Voice.h"

namespace platform {

class AudioDevice;

class Mp3Music : public Voice {
 public:
  explicit Mp3Music(const AudioDevice& device);
  ~Mp3Music() override;

  // An MP3 file is decoded as it plays: its size costs nothing but its
  // time, and a file past this (some four hours at 320 kbps) is refused from
  // its size.
  static constexpr std::uint64_t kMostFileBytes = std::uint64_t{512} << 20;
  // The seeks one call into the decoder may make: it passes over an ID3v2
  // tag with one, wherever the tag lies (a real file has one or two tags at
  // its start; the decoder itself seeks a few times as it opens a file).
  static constexpr int kMostSeeksPerCall = 16;
  // The junk the decoder searches between frames before it ends the piece
  // (its own default).
  static constexpr long kResyncLimit = 1024;
  // The opening's work: a read asked of the file (the search for the first
  // frame reads byte by byte), in steps of about a nanosecond, besides each
  // byte read.
  static constexpr std::uint64_t kStepsPerRead = 32;
  // The decoder made and set up, whatever the file (some 35 µs).
  static constexpr std::uint64_t kStepsPerOpen = 40'000;

  // Why the last Open refused its file.
  enum class Refusal : std::uint8_t {
    kNone,
    kUnreadable,  // missing, not MP3
    kTooLarge,    // past kMostFileBytes
    kTooCostly,   // its opening seeks past kMostSeeksPerCall (tag after tag)
  };

  // Opens the file (stopped, at its start), away from the mixer's lock.
  // False when mpg123 cannot read it; a file that is not MP3 is given up
  // after 64 KiB without a frame. Tags are passed over unread, at most
  // kMostSeeksPerCall in one call.
  bool Open(const std::string& path);
  Refusal LastRefusal() const { return refusal_; }
  // The work of the last Open, in the steps above.
  std::uint64_t OpenSteps() const { return openSteps_; }
  void Run();
  void Stop();  // keeps the position
  void Rewind();
  bool IsRunning() const;
  // Reads one pending event: true when it is the completion of the piece
  // (the piece played to its end since the event was last read).
  bool TakeCompletionEvent();

 protected:
  bool Mix(float* stereo, std::size_t frames) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
  Refusal refusal_ = Refusal::kNone;
  std::uint64_t openSteps_ = 0;
};

}  // namespace platform
