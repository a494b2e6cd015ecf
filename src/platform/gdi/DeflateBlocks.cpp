#include "platform/gdi/DeflateBlocks.h"

#include <climits>

#include "platform/sys/CloseRequest.h"

namespace platform {

namespace {

// inflate's data_type with Z_BLOCK: it stopped where a block may begin
// (after the stream's header or a block's end), with fewer than eight bits
// of the last byte it took left unused (data_type's low bits); and the
// block just ended was the stream's last.
constexpr int kAtBlockBoundary = 128;
constexpr int kLastBlockDone = 64;
constexpr int kUnusedBits = 7;
constexpr std::uint32_t kDynamicBlock = 2;  // a block header's type bits

}  // namespace

DeflateBlocks::DeflateBlocks(std::int64_t dynamicWeight, std::int64_t blockWeight)
    : dynamicWeight_(dynamicWeight), blockWeight_(blockWeight) {
  ready_ = inflateInit(&stream_) == Z_OK;
}

DeflateBlocks::~DeflateBlocks() {
  if (ready_) inflateEnd(&stream_);
}

void DeflateBlocks::Give(const std::uint8_t* in, std::size_t size) {
  stream_.next_in = const_cast<Bytef*>(in);
  stream_.avail_in = static_cast<uInt>(size > UINT_MAX ? UINT_MAX : size);
}

bool DeflateBlocks::WeighPendingBlock() {
  // The unused bits are the top ones of the last byte taken; the header's
  // first bit says whether the block is the last, the next two its kind.
  std::uint32_t header = static_cast<std::uint32_t>(last_) >> (8 - pendingBits_);
  if (pendingBits_ < 3) {
    if (stream_.avail_in == 0) return false;
    header |= static_cast<std::uint32_t>(stream_.next_in[0]) << pendingBits_;
  }
  if (((header >> 1) & 3) == kDynamicBlock) {
    ++dynamic_;
  } else {
    ++other_;
  }
  pendingBits_ = -1;
  return true;
}

InflateStop DeflateBlocks::Inflate(std::uint8_t* out, std::size_t room, std::int64_t most) {
  if (!ready_) return InflateStop::Damaged;
  stream_.next_out = out;
  stream_.avail_out = static_cast<uInt>(room > UINT_MAX ? UINT_MAX : room);
  for (;;) {
    if (pendingBits_ >= 0) {
      if (!WeighPendingBlock()) return InflateStop::InputUsed;
      if (Weight() > most) return InflateStop::TooCostly;
      if (CloseRequested()) return InflateStop::CloseAsked;
    }
    // Stops where each block begins, before its header is read. With no
    // room left it still takes what gives nothing (a block's end, the
    // stream's checksum).
    const Bytef* before = stream_.next_in;
    const int result = inflate(&stream_, Z_BLOCK);
    if (stream_.next_in != before) last_ = stream_.next_in[-1];
    if (result == Z_STREAM_END) return InflateStop::Ended;
    if (result != Z_OK && result != Z_BUF_ERROR) return InflateStop::Damaged;
    const int at = stream_.data_type;
    if ((at & kAtBlockBoundary) != 0) {
      if ((at & kLastBlockDone) == 0) pendingBits_ = at & kUnusedBits;
      continue;
    }
    if (stream_.avail_out == 0) return InflateStop::OutputFull;
    if (stream_.avail_in == 0) return InflateStop::InputUsed;
    // Input and room left, yet no progress: not a stream zlib goes on with.
    if (result == Z_BUF_ERROR) return InflateStop::Damaged;
  }
}

}  // namespace platform
