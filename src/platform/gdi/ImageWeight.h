#pragma once

// What decoding an image file costs, weighed from its bytes before it is
// decoded: each format by what its decoder's work grows with, in units of
// about a nanosecond of decoding at that format's costliest case on the
// development machine (bench/DecodeWeightBench.cpp measures each), and
// what the decoder holds while it decodes.
//
// - Every format: its pixels (the decoder's surface written, then turned
//   into the bitmap) and its bytes (read, and for PNG checked and inflated).
// - PNG: its image data decompressed, every row of every pass with its
//   filter byte, at the file's own bit depth (a 16-bit RGBA pixel is 8
//   bytes); an interlaced picture's rows cost more, spread over seven
//   passes; and each deflate block of its stream, a block of codes of its
//   own the most (its code tables are built whatever the block holds,
//   platform/gdi/DeflateBlocks.h). The stream is inflated twice: once
//   here, to weigh it and see that it ends with its rows, and once by the
//   decoder; the weights count both.
// - JPEG: each scan, and each block each scan covers (a progressive
//   picture is decoded scan by scan over the whole picture, however few
//   bytes a scan takes), each Huffman table a scan derives and its symbols,
//   each byte of its scans' coded data (a progressive picture's
//   refinements cost the most a byte), and each block of the frame turned
//   into pixels.
// - BMP: its pixels and bytes, each byte of a BMP more than another file's:
//   its reader takes run-length codes a byte a read, some 10 ns a code of
//   two bytes.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

inline constexpr std::int64_t kPixelWeight = 8;
inline constexpr std::int64_t kFileByteWeight = 4;
inline constexpr std::int64_t kBmpByteWeight = 4;  // besides kFileByteWeight
inline constexpr std::int64_t kPngDataByteWeight = 8;
inline constexpr std::int64_t kPngInterlacedDataByteWeight = 12;
inline constexpr std::int64_t kDeflateTablesWeight = 12288;
inline constexpr std::int64_t kDeflateBlockWeight = 64;
inline constexpr std::int64_t kJpegDataByteWeight = 20;
inline constexpr std::int64_t kJpegScanWeight = 256;
inline constexpr std::int64_t kJpegTableWeight = 128;
inline constexpr std::int64_t kJpegTableSymbolWeight = 3;
inline constexpr std::int64_t kJpegScanBlockWeight = 96;
inline constexpr std::int64_t kJpegBlockWeight = 64;

inline constexpr std::int64_t kNoMostWeight = INT64_MAX;

struct DecodeCost {
  // False when the image is not one the engine decodes (ReadImageInfo
  // finds none), or its decoder is not to be asked for it (ReadPngChunks,
  // WalkJpegScans, and a PNG whose image data goes on past its rows:
  // damaged, or of a kind the game does not need); only `weighed` then
  // says anything. DecodeImage refuses what this refuses.
  bool decodable = true;
  // The weight of weighing and decoding the image. When the weighing
  // stopped before it had weighed everything (complete false: past the
  // most it was asked to weigh, or at a request to close), the weight up
  // to there, which is all that is known.
  std::int64_t weight = 0;
  bool complete = true;
  // What of the weight the weighing has done itself (a PNG's stream
  // inflated, every format's bytes walked): what a weighing that stops or
  // is refused has cost.
  std::int64_t weighed = 0;
  // What the decoder holds while it decodes, besides the file and the
  // bitmap made: its surface and, for a JPEG of several scans, the whole
  // picture's coefficients.
  std::int64_t heldBytes = 0;
};

// The cost of decoding the image, weighing no further than most.
DecodeCost WeighDecode(const std::uint8_t* data, std::size_t size,
                       std::int64_t most = kNoMostWeight);

// The weight alone, weighed whole; none when it is not decodable.
std::optional<std::int64_t> DecodeWeight(const std::uint8_t* data, std::size_t size);

}  // namespace platform
