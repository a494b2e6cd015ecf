#pragma once

// A zlib stream inflated with its deflate blocks weighed as they begin.
// Inflating a block of Huffman codes of its own (a dynamic block) builds
// its code tables first, whatever the block then gives: a block of a dozen
// bytes that gives nothing costs zlib a microsecond, one of every code up
// to 15 bits some five. A stream's cost grows with its dynamic blocks as
// well as with its bytes; a block of the fixed codes or a stored one costs
// some tens of nanoseconds. The weighing stops the inflating before a
// block that would take the stream's weight past the most asked for, and
// before the next block once the program has been asked to close, so that
// no stream runs on for seconds unchecked.

#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace platform {

// Why Inflate returned.
enum class InflateStop {
  Ended,       // the stream's end (and its checksum) reached
  Damaged,     // the stream is not a zlib stream, or not one zlib inflates
  InputUsed,   // the input given is used up, the stream not ended
  OutputFull,  // the room given for output is full
  TooCostly,   // the next block would take the weight past the most asked for
  CloseAsked,  // the program was asked to close
};

class DeflateBlocks {
 public:
  // What a dynamic block weighs, and any other block.
  DeflateBlocks(std::int64_t dynamicWeight, std::int64_t blockWeight);
  ~DeflateBlocks();
  DeflateBlocks(const DeflateBlocks&) = delete;
  DeflateBlocks& operator=(const DeflateBlocks&) = delete;

  // The next input: the stream goes on from where it was, with these
  // bytes (what the last ones left unused is dropped).
  void Give(const std::uint8_t* in, std::size_t size);
  // Inflates the input given into out until one of the stops, never
  // beginning a block that takes Weight() past most.
  InflateStop Inflate(std::uint8_t* out, std::size_t room, std::int64_t most);

  // The blocks begun so far, by kind, their weight, and the bytes given out.
  std::int64_t DynamicBlocks() const { return dynamic_; }
  std::int64_t OtherBlocks() const { return other_; }
  std::int64_t Weight() const { return dynamic_ * dynamicWeight_ + other_ * blockWeight_; }
  std::uint64_t BytesOut() const { return stream_.total_out; }

 private:
  // The kind of the block whose header begins in the last byte taken (its
  // top unused bits) and, when they are fewer than its header's three, the
  // next: false while that byte has not been given.
  bool WeighPendingBlock();

  z_stream stream_{};
  bool ready_ = false;
  std::int64_t dynamicWeight_;
  std::int64_t blockWeight_;
  std::int64_t dynamic_ = 0;
  std::int64_t other_ = 0;
  std::uint8_t last_ = 0;  // the last byte inflate took
  int pendingBits_ = -1;   // a block's header begun in last_'s top bits
};

}  // namespace platform
