#pragma once

// The packets of one logical Ogg stream, put together from its pages by the
// segment sizes. Each packet carries what the Vorbis decoder expects of it:
// its number in the stream, whether it opens or closes the stream, and the
// page's granule position on the packet that ends the page.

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
  bool first = false;  // the first packet of the stream's first page
  bool last = false;   // ends the stream's last page
};

class OggPacketStream {
 public:
  // No sound packet comes near this; a stream whose packet grows past it is
  // damaged (a packet that never ends, page after page).
  static constexpr std::size_t kMaxPacketBytes = 4u << 20;

  // Starts over for the stream with this serial number.
  void Reset(std::uint32_t serial);
  std::uint32_t Serial() const { return serial_; }
  // Takes a page of this stream (others are refused). False when the stream
  // is broken from here on: a page is missing or repeated, its segment sizes
  // reach past its body, or a packet grows too large. Packets complete before that are still given
  // out.
  bool Add(const OggPage& page);
  // The next complete packet; false when none is waiting.
  bool Take(OggPacket* packet);
  // The last page of the stream has been taken.
  bool HasEnded() const { return ended_; }
  bool IsBroken() const { return broken_; }

 private:
  void Complete(const OggPage& page, bool endsPage);

  std::uint32_t serial_ = 0;
  bool started_ = false;  // a page has been taken
  std::uint32_t nextSequence_ = 0;
  std::int64_t nextNumber_ = 0;
  std::vector<std::uint8_t> partial_;  // a packet that goes on past its page
  bool inPacket_ = false;
  bool partialIsFirst_ = false;
  std::deque<OggPacket> ready_;
  bool ended_ = false;
  bool broken_ = false;
};

}  // namespace platform
