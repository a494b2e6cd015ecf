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
  // How far the first page of a file (and each page of a part's headers)
  // may lie behind the point where the search for it began: a file that is
  // not Ogg is refused after this much, not after all of it.
  static constexpr std::uint64_t kHeaderSearchBytes = 64u << 10;
  // The most bytes of pages a part's three headers may take together, from
  // its first page on (a comment header can hold pictures; a real one is a
  // few kilobytes to a few megabytes): a part whose headers go on past it
  // is refused, so that opening a file never reads much of it.
  static constexpr std::uint64_t kMostHeaderBytes = 16u << 20;
  // The most bytes of pages one fill reads (half a second of the richest
  // music is some 40 KB): past it the rest of the buffer is silence and the
  // next fill goes on where this one stopped, so that a fill of a file that
  // is damaged past its headers (a packet that never ends, gigabytes without
  // a page) never holds the stream for longer than this much takes.
  static constexpr std::uint64_t kMostBytesPerFill = 8u << 20;
  // A piece whose samples all fit in this many bytes is kept decoded after
  // its first round, and a loop plays it from memory: a tiny looping piece
  // would otherwise go back to the file for every few samples.
  static constexpr std::size_t kKeptPieceBytes = 64u << 10;

  OggDecoder();
  explicit OggDecoder(const std::string& fileName);  // opens the file
  ~OggDecoder() override;

  // True when the file is a readable Ogg Vorbis stream.
  bool Open(const std::string& fileName) override;
  void Clear() override;
  // Back to the start (time 0). The headers read when the file was opened
  // are kept: the decoder starts again from the first page of sound.
  void Rewind() override;
  // Fills the buffer with whole frames. At the end of the data a looping
  // decoder starts again from time 0 within the same call. A file without
  // any sound, or one that cannot be read again, ends the data instead, so
  // that the caller never waits on a stream that cannot produce anything.
  // Data lost inside the file (a page missing or damaged) is passed over
  // and the piece plays on from the next sound page; a fill that has read
  // kMostBytesPerFill leaves the rest of the buffer silent, not ended.
  // False, with nothing written and the data ended, when the buffer cannot
  // hold one frame.
  bool GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                  bool* ended) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
