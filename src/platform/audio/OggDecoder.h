#pragma once

// Ogg Vorbis music decoded to 16-bit little-endian samples. The Ogg pages
// are read and checked here (OggPageReader, OggPacketStream) and only whole,
// checked packets of one Vorbis stream reach the library's low-level
// decoder: a damaged file plays what is sound in it, or nothing.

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
  // Back to the start (time 0): the file is read again from its first page
  // with a fresh decoder.
  void Rewind() override;
  // Converts at most 4096 bytes of samples per step. At the end of the data
  // a looping decoder starts again from time 0 within the same call. A file
  // without any sound, one that cannot be read again, or damaged data (a
  // page missing, a packet that never ends) ends the data instead, so that
  // the caller never waits on a stream that cannot produce anything.
  bool GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                  bool* ended) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
