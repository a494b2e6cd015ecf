#pragma once

// Ogg Vorbis music decoded to 16-bit little-endian samples. The Ogg pages
// are read and checked here (OggPageReader, OggPacketStream) and only whole,
// checked packets of one Vorbis stream reach the library's low-level
// decoder: a damaged file plays what is sound in it, or nothing.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/PCMDecoder.h"
#include "platform/memory/MemoryShares.h"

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

  // A part's set-up is weighed from its headers before the library reads
  // its setup header (platform/audio/VorbisHeaders.h), and refused past
  // these: the memory the library holds for the parts the decoder has at
  // once (the first, and a later one of a chained file while it plays), so
  // that both channels' pieces at their bound stay within a half of the
  // music's share; the work of one part's set-up (some 40 ms at the
  // costliest, bench_SoundWeightBench); and the entries of one codebook, which
  // the library sorts on the stack of the thread that sets the part up (12
  // bytes an entry, within the refill thread's megabyte with room to
  // spare). Real encoders' books have some thousands of entries at most, and
  // their set-ups take well under a megabyte and a millisecond.
  static constexpr std::uint64_t kMostSetupBytes = memshare::kMusic / 4;
  static constexpr std::uint64_t kMostSetupSteps = 40'000'000;
  static constexpr std::uint64_t kMostBookEntries = 1u << 15;
  // Work counted as the decoder does it, in the same steps: each byte of
  // pages read (found and checked), and each sample decoded times its
  // part's weight a sample.
  static constexpr std::uint64_t kStepsPerPageByte = 2;

  // Why the last Open refused the file.
  enum class Refusal : std::uint8_t {
    kNone,
    kUnreadable,  // not a readable Ogg Vorbis stream
    kTooCostly,   // its set-up is past the bounds above
  };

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
  // A later part of a chained file is set up within a fill when it
  // begins; a fill sets up one part at most, and the rest of its buffer is
  // then silence (the next fill goes on with the part).
  bool GetSegment(std::uint8_t* buffer, std::uint32_t length, std::uint32_t* written,
                  bool* ended) override;

  Refusal LastRefusal() const { return refusal_; }
  // The work the decoder has done since it was opened, its set-ups'
  // weights included, in the steps above. Read while no fill runs (it is
  // written by the thread that fills).
  std::uint64_t WorkDone() const { return work_.load(std::memory_order_relaxed); }
  // The weight of decoding one second: the first part's samples a second
  // times its weight a sample. 0 when not open.
  std::uint64_t StepsPerSecond() const;

 private:
  Refusal refusal_ = Refusal::kNone;
  std::atomic<std::uint64_t> work_{0};
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
