#pragma once

// A Vorbis stream's comment and setup headers read by the engine before the
// library is given them. The library's work on the setup header grows with
// what the header describes, not with its bytes: a codebook's list of code
// lengths "ordered" by length describes 2^24 entries in a few bytes, and the
// library fills a table of every entry, keeps a decode table of every entry
// used and sorts them (on the stack: some 12 bytes an entry), unpacks every
// lookup table to entries × dimensions values, and builds every residue's
// map of partition words. So the header is weighed here first, from its
// bits, in the memory and the work the library will spend on it, and a part
// past its bounds is refused before the library sees a bit of it.
//
// The comments are of no use to the engine, and the library copies each of
// them into memory of its own (a 16 MiB header of empty comments makes four
// million copies): the comment header is checked here as the library checks
// it, and the library is given an empty one in its place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {

// What the library spends on a part's setup header, as weighed from its bits.
struct VorbisSetupWeight {
  // Memory the library holds for the part once it is set up, and at most
  // while it sets it up (the codebooks as read and as made for decoding).
  std::uint64_t bytes = 0;
  // Its work reading the header and setting up the decoder, in steps of
  // about a nanosecond at the costliest (bench_SoundWeightBench).
  std::uint64_t steps = 0;
  // The entries the largest codebook uses: the library sorts them on the
  // stack of the thread that sets the part up.
  std::uint64_t largestBookEntries = 0;
  // The work of one decoded sample of one channel, in the same steps: its
  // share of the transform and the window, its floor's curve (a floor of
  // type 0 computes its curve over its order at every sample) and the
  // residue's stages.
  std::uint64_t stepsPerSample = 0;
};

// The bounds a part's setup is weighed against.
struct VorbisSetupBounds {
  std::uint64_t mostBytes = 0;
  std::uint64_t mostSteps = 0;
  std::uint64_t mostBookEntries = 0;
};

// What the weighing found.
enum class VorbisSetupVerdict : std::uint8_t {
  kWeighed,     // within the bounds: the weight is filled in
  kUnreadable,  // the library would refuse the header as it stands
  kTooCostly,   // past one of the bounds (the weighing stops there)
};

// Weighs a setup header packet (type 5) of a stream of the given channels
// and block sizes (from its identification header). The work of the
// weighing itself stays within the bits of the packet and stops once a
// bound is passed.
VorbisSetupVerdict WeighVorbisSetup(std::span<const std::uint8_t> packet, int channels,
                                    int shortBlock, int longBlock, const VorbisSetupBounds& bounds,
                                    VorbisSetupWeight* weight);

// True when the library would take the comment header packet (type 3) as
// it stands. Nothing is copied: the work is one look at each comment's
// length.
bool IsReadableVorbisComment(std::span<const std::uint8_t> packet);

// A comment header that holds no vendor and no comment, for the library in
// place of the file's own.
const std::vector<std::uint8_t>& EmptyVorbisComment();

}  // namespace platform
