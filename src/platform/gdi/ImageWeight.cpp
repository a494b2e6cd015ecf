#include "platform/gdi/ImageWeight.h"

#include "platform/gdi/ImageDecoder.h"
#include "platform/gdi/JpegScans.h"
#include "platform/gdi/PngChunks.h"

namespace platform {

std::optional<std::int64_t> DecodeWeight(const std::uint8_t* data, std::size_t size) {
  const std::optional<ImageInfo> info = ReadImageInfo(data, size);
  if (!info) return std::nullopt;
  const std::int64_t bytes = static_cast<std::int64_t>(size);
  const std::int64_t pixels = std::int64_t{info->width} * info->height * kPixelWeight;
  switch (info->format) {
    case ImageFormat::Png: {
      const std::optional<PngChunks> chunks = ReadPngChunks(data, size);
      if (!chunks) return std::nullopt;
      const std::int64_t perByte =
          chunks->interlaced ? kPngInterlacedDataByteWeight : kPngDataByteWeight;
      return pixels + chunks->imageBytes * perByte + bytes * kFileByteWeight;
    }
    case ImageFormat::Jpeg: {
      const std::optional<JpegScans> scans = WalkJpegScans(data, size);
      if (!scans || scans->width != info->width || scans->height != info->height)
        return std::nullopt;
      return pixels + bytes * kFileByteWeight + scans->dataBytes * kJpegDataByteWeight +
             scans->scans * kJpegScanWeight + scans->scanBlocks * kJpegScanBlockWeight +
             scans->frameBlocks * kJpegBlockWeight;
    }
    case ImageFormat::Bmp:
      return pixels + bytes * kFileByteWeight;
  }
  return std::nullopt;
}

}  // namespace platform
