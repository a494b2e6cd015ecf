#include "platform/audio/OggPacketStream.h"

#include <algorithm>
#include <utility>

namespace platform {

void OggPacketStream::Reset(std::uint32_t serial) {
  *this = OggPacketStream{};
  serial_ = serial;
}

void OggPacketStream::Hole() {
  Entry entry;
  entry.hole = true;
  entry.packet.number = nextNumber_++;
  ready_.push_back(std::move(entry));
}

void OggPacketStream::Complete() {
  partial_.number = nextNumber_++;
  ready_.push_back(Entry{std::move(partial_), false});
  partial_ = OggPacket{};
  partial_.bytes.swap(spare_);
  partial_.bytes.clear();
  inPacket_ = false;
}

bool OggPacketStream::Add(const OggPage& page) {
  if (page.serial != serial_) return false;
  std::size_t bodyBytes = 0;
  for (std::uint8_t size : page.lacing) bodyBytes += size;
  if (bodyBytes > page.body.size()) return false;

  if (nextSequence_ >= 0 && page.sequence != nextSequence_) {
    // A page lost (or one repeated): the packet it would have gone on with
    // is dropped, and the hole is told in its place.
    partial_ = OggPacket{};
    inPacket_ = false;
    Hole();
  }
  nextSequence_ = static_cast<std::int64_t>(page.sequence) + 1;

  const std::size_t count = page.lacing.size();
  std::size_t segment = 0;
  std::size_t offset = 0;
  bool firstMark = page.IsFirst();
  if (page.IsContinued() && !inPacket_) {
    // The page goes on with a packet whose start is not here: its rest is
    // passed over.
    firstMark = false;
    while (segment < count) {
      const std::size_t size = page.lacing[segment++];
      offset += size;
      if (size < 255) break;
    }
  }
  // A page that is not marked as continued while a packet is open goes on
  // with it all the same, as the Ogg library reads such a stream.
  Entry* lastCompleted = nullptr;
  for (; segment < count; ++segment) {
    const std::size_t size = page.lacing[segment];
    if (!inPacket_) {
      inPacket_ = true;
      partial_.first = firstMark;
    }
    firstMark = false;
    const std::size_t bound =
        nextNumber_ < kHeaderPackets ? kMaxHeaderPacketBytes : kMaxPacketBytes;
    const std::size_t kept = std::min(size, bound - std::min(bound, partial_.bytes.size()));
    const auto* from = page.body.data() + offset;
    partial_.bytes.insert(partial_.bytes.end(), from, from + kept);
    offset += size;
    if (size < 255) {
      Complete();
      lastCompleted = &ready_.back();
    }
  }
  // The granule position belongs to the last packet completed on the page,
  // whether or not the page ends inside the next one.
  if (lastCompleted != nullptr) lastCompleted->packet.granulePosition = page.granulePosition;
  if (page.IsLast()) {
    // The mark goes with the last segment taken so far.
    ended_ = true;
    if (inPacket_) {
      partial_.last = true;
    } else if (!ready_.empty() && !ready_.back().hole) {
      ready_.back().packet.last = true;
    }
  }
  return true;
}

OggPacketStream::Taken OggPacketStream::Take(OggPacket* packet) {
  if (ready_.empty()) return Taken::kNothing;
  Entry& entry = ready_.front();
  const bool hole = entry.hole;
  packet->bytes.swap(entry.packet.bytes);
  packet->granulePosition = entry.packet.granulePosition;
  packet->number = entry.packet.number;
  packet->first = entry.packet.first;
  packet->last = entry.packet.last;
  if (hole) packet->bytes.clear();
  spare_.swap(entry.packet.bytes);
  ready_.pop_front();
  return hole ? Taken::kHole : Taken::kPacket;
}

}  // namespace platform
