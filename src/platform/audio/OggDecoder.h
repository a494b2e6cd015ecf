#pragma once

// Ogg Vorbis through libvorbisfile, decoded to 16-bit little-endian samples.

#include <memory>
#include <string>

#include "platform/audio/PCMDecoder.h"

namespace platform {

class OggDecoder : public PCMDecoder {
 public:
  OggDecoder();
  explicit OggDecoder(const std::string& fileName);  // opens the file
  ~OggDecoder() override;

  // True when the file is a readable Ogg Vorbis stream.
  bool Open(const std::string& fileName) override;
  void Clear() override;
  // Back to the start (time 0).
  void Rewind() override;
  // Reads at most 4096 bytes per call into the Vorbis layer. At the end of
  // the data a looping decoder starts again from time 0 within the same
  // call. A file without any sound, a failed seek or a read error ends the
  // data instead, so that the caller never waits on a stream that cannot
  // produce anything.
  bool GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                  bool* ended) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
