#pragma once

// The packets of one logical Ogg stream, put together from its pages by the
// segment sizes. Each packet carries what the Vorbis decoder expects of it:
// its number in the stream, whether it opens or closes the stream, and the
// page's granule position on the last packet completed on that page.
//
// Lost data does not end the stream: a page missing or repeated drops the
// packet it would have continued and leaves a hole, taken in its place among
// the packets (and counted as one of them), after which the stream goes on
// with the next packet that begins on a page.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/audio/OggPageReader.h"

namespace platform {

struct OggPacket {
  std::vector<std::uint8_t> bytes;
  std::int64_t granulePosition = -1;
  std::int64_t number = 0;
  bool first = false;  // begun on the stream's first page
  bool last = false;   // ended on (or carried on through) the stream's last page
};

class OggPacketStream {
 public:
  // What Take found: nothing yet, a packet, or a hole in the data.
  enum class Taken { kNothing, kPacket, kHole };

  // A sound packet past this holds nothing the decoder reads: the rest of
  // its bytes are dropped (one that never ends, page after page, would
  // otherwise grow without bound).
  static constexpr std::size_t kMaxPacketBytes = 4u << 20;
  // The three header packets are handed over whole up to this bound: the
  // comment header can hold pictures (the decoder reads no more of a part's
  // headers than this either, OggDecoder::kMostHeaderBytes).
  static constexpr std::size_t kMaxHeaderPacketBytes = 16u << 20;
  static constexpr std::int64_t kHeaderPackets = 3;

  // Starts over for the stream with this serial number.
  void Reset(std::uint32_t serial);
  std::uint32_t Serial() const { return serial_; }
  // Takes a page of this stream. False, and the page is not taken, when it
  // belongs to another stream or its segment sizes reach past its body.
  bool Add(const OggPage& page);
  // The next complete packet, or the next hole; the packet's bytes are
  // swapped in, so that a packet taken again and again reuses its memory.
  Taken Take(OggPacket* packet);
  // A page marked as the stream's last has been taken.
  bool HasEnded() const { return ended_; }

 private:
  struct Entry {
    OggPacket packet;
    bool hole = false;
  };

  void Complete();
  void Hole();

  std::uint32_t serial_ = 0;
  std::int64_t nextSequence_ = -1;  // -1 until the first page
  std::int64_t nextNumber_ = 0;     // of the next packet or hole completed
  OggPacket partial_;               // a packet that goes on past its page
  bool inPacket_ = false;
  std::deque<Entry> ready_;
  std::vector<std::uint8_t> spare_;  // the memory of a packet taken, for the next one
  bool ended_ = false;
};

}  // namespace platform
