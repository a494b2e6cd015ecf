#pragma once

// MP3 music decoded by mpg123 while it plays. Like a media graph it runs,
// stops, rewinds and reports the completion of the piece as an event.

#include <memory>
#include <string>

#include "platform/audio/Voice.h"

namespace platform {

class AudioDevice;

class Mp3Music : public Voice {
 public:
  explicit Mp3Music(const AudioDevice& device);
  ~Mp3Music() override;

  // Opens the file (stopped, at its start). False when mpg123 cannot read it;
  // a file that is not MP3 is given up after 64 KiB without a frame. Tags
  // are passed over unread.
  bool Open(const std::string& path);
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
};

}  // namespace platform
