#pragma once

// A source of decoded 16-bit sound that a music stream pulls piece by piece.

#include <cstdint>
#include <string>

#include "platform/audio/PcmFormat.h"

namespace platform {

class PCMDecoder {
 public:
  virtual ~PCMDecoder() = default;

  // Fills buffer with up to length bytes of sound; the rest of the buffer is
  // silence. written receives the bytes of sound, ended whether the data has
  // ended (never when looping, unless the data is broken or empty). False
  // when the decoder is not ready, or there is no buffer or it cannot hold
  // one frame (the data is then ended, so that no caller waits on it).
  virtual bool GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                          bool* ended) = 0;
  virtual void Rewind() = 0;
  virtual bool Open(const std::string& fileName) = 0;
  // Closes the data and forgets the format.
  virtual void Clear();

  bool IsReady() const { return ready_; }
  bool IsLooping() const { return loop_; }
  void SetLooping(bool loop) { loop_ = loop; }
  const std::string& FileName() const { return fileName_; }
  PcmFormat Format() const { return {channels_, samplesPerSecond_, bitsPerSample_}; }

 protected:
  bool loop_ = false;
  bool ready_ = false;
  std::string fileName_;
  std::int32_t channels_ = 0;
  std::int32_t samplesPerSecond_ = 0;
  std::int32_t bitsPerSample_ = 0;
};

}  // namespace platform
