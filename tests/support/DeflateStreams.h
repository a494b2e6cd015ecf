#pragma once

// zlib streams written bit by bit for the tests and benchmarks: the data
// given, stored, after any number of empty deflate blocks of one kind. An
// empty block gives nothing, but inflating it costs what its kind costs:
// a block of Huffman codes of its own makes zlib build its code tables.

#include <cstdint>
#include <vector>

namespace testsupport {

enum class EmptyBlock {
  Dynamic,      // codes of its own, as few as a block may have: 92 bits
  DynamicFull,  // codes of its own for every symbol a block may have (286
                // lengths and 30 distances): some 87 bytes
  Fixed,        // the fixed codes: 10 bits
  Stored,       // no codes: 5 bytes after the bits are aligned
};

// A zlib stream of `blocks` empty blocks of the kind, then the data in
// stored blocks, the last of them the stream's final block, and the
// data's checksum. Compressed, the data is instead deflated by zlib after
// one more empty stored block (which brings the bits to a byte's end).
std::vector<std::uint8_t> ZlibWithEmptyBlocks(const std::vector<std::uint8_t>& data,
                                              EmptyBlock kind, std::int64_t blocks,
                                              bool compressed = false);

}  // namespace testsupport
