#include "platform/audio/OggPacketStream.h"

#include <utility>

namespace platform {

void OggPacketStream::Reset(std::uint32_t serial) {
  *this = OggPacketStream{};
  serial_ = serial;
}

bool OggPacketStream::Add(const OggPage& page) {
  if (broken_) return false;
  // Other streams' pages and pages after the stream's end are not ours.
  if (page.serial != serial_ || ended_) return true;
  if (started_ && page.sequence != nextSequence_) {
    broken_ = true;
    return false;
  }
  started_ = true;
  nextSequence_ = page.sequence + 1;

  const std::size_t count = page.lacing.size();
  std::size_t segment = 0;
  std::size_t offset = 0;
  if (page.IsContinued() != inPacket_) {
    if (inPacket_) {
      // The packet in progress never ended: it is dropped.
      partial_.clear();
      inPacket_ = false;
    } else {
      // The page goes on with a packet whose start is not here: its rest is
      // skipped.
      while (segment < count) {
        const std::size_t size = page.lacing[segment++];
        offset += size;
        if (size < 255) break;
      }
      if (offset > page.body.size()) {
        broken_ = true;
        return false;
      }
    }
  }
  for (; segment < count; ++segment) {
    const std::size_t size = page.lacing[segment];
    if (!inPacket_) {
      inPacket_ = true;
      partialIsFirst_ = page.IsFirst() && segment == 0;
    }
    if (offset + size > page.body.size() || partial_.size() + size > kMaxPacketBytes) {
      broken_ = true;
      return false;
    }
    partial_.insert(partial_.end(), page.body.begin() + static_cast<std::ptrdiff_t>(offset),
                    page.body.begin() + static_cast<std::ptrdiff_t>(offset + size));
    offset += size;
    if (size < 255) Complete(page, segment + 1 == count);
  }
  if (page.IsLast()) {
    // A packet still open at the stream's end is never finished.
    ended_ = true;
    partial_.clear();
    inPacket_ = false;
  }
  return true;
}

void OggPacketStream::Complete(const OggPage& page, bool endsPage) {
  OggPacket packet;
  packet.bytes = std::move(partial_);
  partial_.clear();
  packet.granulePosition = endsPage ? page.granulePosition : -1;
  packet.number = nextNumber_++;
  packet.first = partialIsFirst_;
  packet.last = endsPage && page.IsLast();
  inPacket_ = false;
  partialIsFirst_ = false;
  ready_.push_back(std::move(packet));
}

bool OggPacketStream::Take(OggPacket* packet) {
  if (ready_.empty()) return false;
  *packet = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

}  // namespace platform
