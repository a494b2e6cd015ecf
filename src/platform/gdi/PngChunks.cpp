#include "platform/gdi/PngChunks.h"

#include <array>
#include <climits>
#include <cstring>

#include "platform/gdi/DeflateBlocks.h"
#include "platform/gdi/ImageFileBytes.h"
#include "platform/gdi/ImageWeight.h"

namespace platform {

namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr std::size_t kChunkFrame = 12;  // length, type and checksum
// A valid file's signature and chunks before its data: the header (25
// bytes), a palette of 256 entries (780) and a transparency chunk (268).
constexpr std::size_t kMostHeadBytes = 2048;

bool TypeIs(const std::uint8_t* chunk, const char* type) {
  return std::memcmp(chunk + 4, type, 4) == 0;
}

// The channels of a colour type at a bit depth the library decodes; 0 for
// any other pair.
int Channels(int depth, int colourType) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0;
    case 2:
      return depth == 8 || depth == 16 ? 3 : 0;
    case 4:
      return depth == 8 || depth == 16 ? 2 : 0;
    case 6:
      return depth == 8 || depth == 16 ? 4 : 0;
    default:
      return 0;
  }
}

std::int64_t RowsBytes(std::int64_t width, std::int64_t height, std::int64_t bitsPerPixel) {
  if (width <= 0 || height <= 0) return 0;
  return height * (1 + (width * bitsPerPixel + 7) / 8);
}

// The image data's bytes decompressed for the header at p (the IHDR
// chunk's data); none for a header the library does not decode.
std::optional<std::int64_t> ImageBytes(const std::uint8_t* p, bool& interlaced) {
  const std::int64_t width = ReadBigEndian32(p);
  const std::int64_t height = ReadBigEndian32(p + 4);
  const int depth = p[8];
  const int channels = Channels(depth, p[9]);
  if (channels == 0 || p[10] != 0 || p[11] != 0 || p[12] > 1) return std::nullopt;
  const std::int64_t bits = std::int64_t{depth} * channels;
  interlaced = p[12] == 1;
  if (!interlaced) return RowsBytes(width, height, bits);
  // The seven passes, each a smaller picture of its own rows.
  struct Pass {
    int x, y, dx, dy;
  };
  constexpr std::array<Pass, 7> kPasses = {{{0, 0, 8, 8},
                                            {4, 0, 8, 8},
                                            {0, 4, 4, 8},
                                            {2, 0, 4, 4},
                                            {0, 2, 2, 4},
                                            {1, 0, 2, 2},
                                            {0, 1, 1, 2}}};
  std::int64_t bytes = 0;
  for (const Pass& pass : kPasses) {
    bytes += RowsBytes((width - pass.x + pass.dx - 1) / pass.dx,
                       (height - pass.y + pass.dy - 1) / pass.dy, bits);
  }
  return bytes;
}

}  // namespace

std::optional<PngChunks> ReadPngChunks(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t kSignature[kSignatureBytes] = {0x89, 'P',  'N',  'G',
                                                           0x0D, 0x0A, 0x1A, 0x0A};
  if (size < kSignatureBytes + kChunkFrame + 13 || std::memcmp(data, kSignature, 8) != 0)
    return std::nullopt;
  if (ReadBigEndian32(data + 8) != 13 || !TypeIs(data + 8, "IHDR")) return std::nullopt;
  PngChunks chunks;
  const std::optional<std::int64_t> imageBytes = ImageBytes(data + 16, chunks.interlaced);
  if (!imageBytes) return std::nullopt;
  chunks.imageBytes = *imageBytes;
  const bool palette = data[16 + 9] == 3;
  chunks.head.assign(data, data + kSignatureBytes + kChunkFrame + 13);
  bool transparency = false;
  bool ended = false;
  std::size_t pos = chunks.head.size();
  while (size - pos >= kChunkFrame) {
    const std::size_t length = ReadBigEndian32(data + pos);
    if (length > size - pos - kChunkFrame) return std::nullopt;
    const std::uint8_t* chunk = data + pos;
    const std::size_t whole = kChunkFrame + length;
    if (TypeIs(chunk, "IEND")) {
      ended = true;
      break;
    }
    if (chunks.dataStart == 0) {
      if (TypeIs(chunk, "IDAT")) {
        chunks.dataStart = pos;
      } else {
        // Bit 5 of the type's first letter marks a chunk the picture does
        // not need; of those, only the first transparency chunk is kept.
        const bool critical = (chunk[4] & 0x20) == 0;
        const bool keep = TypeIs(chunk, "PLTE")   ? palette
                          : TypeIs(chunk, "tRNS") ? !transparency
                                                  : critical;
        transparency = transparency || TypeIs(chunk, "tRNS");
        if (keep) {
          if (chunks.head.size() + whole > kMostHeadBytes) return std::nullopt;
          chunks.head.insert(chunks.head.end(), chunk, chunk + whole);
        }
      }
    }
    pos += whole;
  }
  if (!ended || chunks.dataStart == 0) return std::nullopt;
  return chunks;
}

PngDataWalk WalkPngData(const std::uint8_t* data, std::size_t size, const PngChunks& chunks,
                        std::int64_t mostBlockWeight) {
  PngDataWalk walk;
  DeflateBlocks stream(kDeflateTablesWeight, kDeflateBlockWeight);
  std::array<std::uint8_t, 1 << 16> scratch;
  const std::int64_t most = chunks.imageBytes + kMostSparePngDataBytes;
  std::size_t pos = chunks.dataStart;
  bool going = true;
  // The consecutive image data chunks from the first, as the library reads
  // them (ReadPngChunks found every one whole within the bytes).
  while (going && size - pos >= kChunkFrame && TypeIs(data + pos, "IDAT")) {
    const std::size_t length = ReadBigEndian32(data + pos);
    stream.Give(data + pos + 8, length);
    for (bool chunkLeft = true; going && chunkLeft;) {
      const InflateStop stop = stream.Inflate(scratch.data(), scratch.size(), mostBlockWeight);
      if (static_cast<std::int64_t>(stream.BytesOut()) > most) {
        walk.within = false;
        going = false;
      }
      switch (stop) {
        case InflateStop::OutputFull:
          break;
        case InflateStop::InputUsed:
          chunkLeft = false;
          break;
        case InflateStop::TooCostly:
        case InflateStop::CloseAsked:
          walk.complete = false;
          going = false;
          break;
        case InflateStop::Ended:
        case InflateStop::Damaged:
          going = false;
          break;
      }
    }
    pos += kChunkFrame + length;
  }
  walk.blockWeight = stream.Weight();
  walk.bytes = static_cast<std::int64_t>(stream.BytesOut());
  return walk;
}

}  // namespace platform
