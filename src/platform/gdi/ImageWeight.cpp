/*
 * Turns an image file's bytes into an estimate of decoding work and memory before any decoding.
 * The header's format and size choose one of three formulas, each a sum of counts times the
 * weights of ImageWeight.h. JPEG and PNG take their counts from the marker and chunk walkers, and
 * a PNG's stream is also inflated within what the caller's limit leaves. A refusal by any reader
 * becomes a cost that is not decodable but still carries the work spent.
 */
#include "platform/gdi/ImageWeight.h"

#include <algorithm>

#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/JpegScans.h"
#include "platform/gdi/PngChunks.h"

namespace platform {

namespace {

// The decoder's surface: rows of whole 4-byte words. The image library
// decodes a JPEG into 3 bytes a pixel (4 for CMYK), every other format
// into at most 4.
std::int64_t SurfaceBytes(const ImageInfo& info, std::int64_t bytesPerPixel) {
  // Adding 3 before dividing rounds a row up to whole words: 5 pixels of 3 bytes are 15, stored as
  // 16.
  return (std::int64_t{info.width} * bytesPerPixel + 3) / 4 * 4 * info.height;
}

DecodeCost Undecodable(std::int64_t weighed) {
  DecodeCost cost;
  cost.decodable = false;
  cost.weighed = weighed;
  return cost;
}

DecodeCost WeighPng(const std::uint8_t* data, std::size_t size, const ImageInfo& info,
                    std::int64_t most) {
  const std::int64_t bytes = static_cast<std::int64_t>(size) * kFileByteWeight;
  const std::optional<PngChunks> chunks = ReadPngChunks(data, size);
  if (!chunks) return Undecodable(bytes);
  const std::int64_t perByte =
      chunks->interlaced ? kPngInterlacedDataByteWeight : kPngDataByteWeight;
  const std::int64_t known =
      std::int64_t{info.width} * info.height * kPixelWeight + bytes + chunks->imageBytes * perByte;
  DecodeCost cost;
  cost.heldBytes = SurfaceBytes(info, 4);
  // The limit is passed before inflating, so the stream is left alone; this also keeps most -
  // known from going negative below.
  if (known > most) {
    cost.weight = known;
    cost.weighed = bytes;
    cost.complete = false;
    return cost;
  }
  const PngDataWalk walk = WalkPngData(data, size, *chunks, most - known);
  const std::int64_t weighed = bytes + walk.bytes * perByte + walk.blockWeight;
  // Only a walk that ran to its own end can refuse the file; one cut short is reported as
  // incomplete instead.
  if (walk.complete && !walk.within) return Undecodable(weighed);
  // What the stream gives past the rows is inflated too, within the spare.
  const std::int64_t spare = std::max<std::int64_t>(walk.bytes - chunks->imageBytes, 0) * perByte;
  // known already charges the expected rows, so only the excess is added: 1010 bytes for rows of
  // 1000 add 10 * perByte, and a short stream adds nothing.
  cost.weight = known + spare + walk.blockWeight;
  cost.weighed = weighed;
  cost.complete = walk.complete;
  return cost;
}

DecodeCost WeighJpeg(const std::uint8_t* data, std::size_t size, const ImageInfo& info) {
  const std::int64_t bytes = static_cast<std::int64_t>(size) * kFileByteWeight;
  const std::optional<JpegScans> scans = WalkJpegScans(data, size);
  // Both readers must agree on the size, or the sum would mix one picture's pixels with another's
  // blocks.
  if (!scans || scans->width != info.width || scans->height != info.height)
    return Undecodable(bytes);
  DecodeCost cost;
  cost.weight = std::int64_t{info.width} * info.height * kPixelWeight + bytes +
                scans->dataBytes * kJpegDataByteWeight + scans->scans * kJpegScanWeight +
                scans->tables * kJpegTableWeight + scans->tableSymbols * kJpegTableSymbolWeight +
                scans->scanBlocks * kJpegScanBlockWeight + scans->frameBlocks * kJpegBlockWeight;
  cost.weighed = bytes;
  cost.heldBytes = SurfaceBytes(info, scans->components == 4 ? 4 : 3) + scans->coefficientBytes;
  return cost;
}

}  // namespace

// Only a PNG is stopped by most; a JPEG or BMP comes back complete even when its weight exceeds
// it, so compare the weight too.
DecodeCost WeighDecode(const std::uint8_t* data, std::size_t size, std::int64_t most) {
  const std::optional<ImageInfo> info = ReadImageInfo(data, size);
  if (!info) return Undecodable(static_cast<std::int64_t>(size) * kFileByteWeight);
  switch (info->format) {
    case ImageFormat::Png:
      return WeighPng(data, size, *info, most);
    case ImageFormat::Jpeg:
      return WeighJpeg(data, size, *info);
    case ImageFormat::Bmp: {
      const std::int64_t bytes = static_cast<std::int64_t>(size) * kFileByteWeight;
      DecodeCost cost;
      // A 5 by 4 picture in 100 bytes weighs 20 * 8 + 100 * 4 + 100 * 4 = 960.
      cost.weight = std::int64_t{info->width} * info->height * kPixelWeight + bytes +
                    static_cast<std::int64_t>(size) * kBmpByteWeight;
      cost.weighed = bytes;
      cost.heldBytes = SurfaceBytes(*info, 4);
      return cost;
    }
  }
  return Undecodable(0);
}

std::optional<std::int64_t> DecodeWeight(const std::uint8_t* data, std::size_t size) {
  const DecodeCost cost = WeighDecode(data, size);
  if (!cost.decodable) return std::nullopt;
  return cost.weight;
}

}  // namespace platform
