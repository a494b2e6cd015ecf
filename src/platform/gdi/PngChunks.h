#pragma once

// A PNG file's chunks, read before the PNG library is given the file: what
// the library's work on it grows with, and the file as the library is to
// read it.
//
// The library decompresses its image data up to the end of the compressed
// stream, not up to the end of the image: a stream that goes on past the
// picture's rows is decompressed to its end (a 4 MB file can hold 4 GB).
// Before its image data it decompresses and keeps the texts and profiles
// of its ancillary chunks (some 1,000 chunks of up to 8 MB each), none of
// which the picture needs: the decoder is given the file without them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// The most bytes the image data may decompress to past the picture's rows
// (an encoder's padding); a stream that holds more is damaged.
inline constexpr std::int64_t kMostSparePngDataBytes = std::int64_t{1} << 20;

struct PngChunks {
  bool interlaced = false;
  // The image data decompressed: every row (of every pass when interlaced)
  // with its filter byte, in the file's own bit depth and channels.
  std::int64_t imageBytes = 0;
  // The file as the decoder reads it: the signature and the chunks before
  // the image data that the picture needs (the header, a palette image's
  // palette, the first transparency chunk, and any critical chunk the
  // library is to judge), then the file from its first image data chunk.
  std::vector<std::uint8_t> head;
  std::size_t dataStart = 0;
};

// The chunks of a PNG file; none when a chunk up to the end chunk does not
// lie whole within the bytes (the library reads a chunk cut short again and
// again for ever), when there is no image data, when its header is not one
// the library decodes, or when the chunks the picture needs before its data
// are more than a valid file holds.
std::optional<PngChunks> ReadPngChunks(const std::uint8_t* data, std::size_t size);

// The image data inflated once as the library will inflate it, into a
// small buffer, never further than the picture's rows and
// kMostSparePngDataBytes: whether it ends within them, and what inflating
// it cost: its deflate blocks, weighed as platform/gdi/ImageWeight.h
// weighs them (DeflateBlocks), and its bytes. A stream that is damaged or
// ends early is left to the library to judge.
struct PngDataWalk {
  bool within = true;
  // False when the walk stopped before the stream's end, before a block
  // that would take the blocks' weight past mostBlockWeight or at a
  // request to close: within then says nothing, the counts are those up
  // to there.
  bool complete = true;
  std::int64_t blockWeight = 0;
  std::int64_t bytes = 0;  // decompressed
};
PngDataWalk WalkPngData(const std::uint8_t* data, std::size_t size, const PngChunks& chunks,
                        std::int64_t mostBlockWeight = INT64_MAX);

}  // namespace platform
