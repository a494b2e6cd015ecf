#pragma once

// PNG files for the tests and benchmarks, written by the PNG library itself
// (so that their image data is exactly what the library reads back) at any
// bit depth and colour type, plain or interlaced, of a flat pattern or of
// noise; and such files edited chunk by chunk: a chunk put in before the
// image data, the image data's stream made to go on past the rows.

#include <cstdint>
#include <string>
#include <vector>

#include "support/DeflateStreams.h"

namespace testsupport {

struct PngPlan {
  int width = 16;
  int height = 16;
  int depth = 8;
  int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;
  bool noise = false;  // random bytes (which do not compress), else a flat pattern
  bool paeth = false;  // every row filtered by the costliest filter to undo
};

std::vector<std::uint8_t> WritePngFile(const PngPlan& plan);

// The file with a chunk of the type (four letters) and data put in just
// before its first image data chunk.
std::vector<std::uint8_t> WithChunkBeforeData(const std::vector<std::uint8_t>& png,
                                              const std::string& type, const std::string& data);

// The file with its image data in chunks whose compressed stream holds
// extra zero bytes after the rows.
std::vector<std::uint8_t> WithDataPastRows(const std::vector<std::uint8_t>& png,
                                           std::int64_t extra);

// The file with its image data in chunks whose stream is `blocks`
// empty deflate blocks of the kind, then the rows stored.
std::vector<std::uint8_t> WithEmptyBlocksBeforeRows(const std::vector<std::uint8_t>& png,
                                                    EmptyBlock kind, std::int64_t blocks);

// The image data's stream decompressed: the bytes of every row (of every
// pass) with their filter bytes, and whatever the stream holds after them.
std::vector<std::uint8_t> InflatedImageData(const std::vector<std::uint8_t>& png);

// The chunk's bytes: length, type, data and checksum.
std::vector<std::uint8_t> PngChunk(const std::string& type, const std::string& data);

}  // namespace testsupport
