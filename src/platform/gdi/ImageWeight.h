#pragma once

// What decoding an image file costs, weighed from its bytes before it is
// decoded: each format by what its decoder's work grows with, in units of
// about a nanosecond of decoding at that format's costliest case on the
// development machine (bench/PictureBench.cpp measures each, BM_DecodeWorst).
//
// - Every format: its pixels (the decoder's surface written, then turned
//   into the bitmap) and its bytes (read, and for PNG checked and inflated).
// - PNG: its image data decompressed, every row of every pass with its
//   filter byte, at the file's own bit depth (a 16-bit RGBA pixel is 8
//   bytes); an interlaced picture's rows cost more, spread over seven passes.
// - JPEG: each scan, and each block each scan covers (a progressive
//   picture is decoded scan by scan over the whole picture, however few
//   bytes a scan takes), each byte of its scans' coded data (a progressive
//   picture's refinements cost the most a byte), and each block of the
//   frame turned into pixels.
// - BMP: its pixels and bytes (run-length codes come from its bytes).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

inline constexpr std::int64_t kPixelWeight = 8;
inline constexpr std::int64_t kFileByteWeight = 4;
inline constexpr std::int64_t kPngDataByteWeight = 8;
inline constexpr std::int64_t kPngInterlacedDataByteWeight = 12;
inline constexpr std::int64_t kJpegDataByteWeight = 20;
inline constexpr std::int64_t kJpegScanWeight = 512;
inline constexpr std::int64_t kJpegScanBlockWeight = 96;
inline constexpr std::int64_t kJpegBlockWeight = 64;

// The weight of decoding the image; none when it is not a picture the
// engine decodes (ReadImageInfo finds none), or its decoder is not to be
// asked for it (ReadPngChunks, WalkJpegScans: damaged, or of a kind the
// game does not need). DecodeImage refuses what this refuses.
std::optional<std::int64_t> DecodeWeight(const std::uint8_t* data, std::size_t size);

}  // namespace platform
