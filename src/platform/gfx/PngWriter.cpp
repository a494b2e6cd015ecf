/*
 * Assembles a whole PNG in memory and then writes it out in one go. FilteredRows lays out the raw
 * rows, zlib packs them into one stream, and PutChunk frames the header, that stream and the end
 * mark behind the signature. The target is opened only after compression has succeeded, so an
 * earlier failure leaves an existing file as it was.
 */
#include "platform/gfx/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

#include "platform/sys/CloseGuard.h"

namespace platform {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kFilterSub = 1;

// PNG stores integers with the highest byte first: 800 becomes 00 00 03 20.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: length, type, data and the checksum of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::uint8_t* data,
              std::size_t size) {
  // The length counts the data alone, while the checksum starts at the type, hence `start` is
  // taken after this.
  PutBig32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  const auto crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBig32(out, static_cast<std::uint32_t>(crc));
}

// The rows as PNG stores them before compression: a filter byte, then each
// byte less the same channel's byte one pixel to the left.
std::vector<std::uint8_t> FilteredRows(const std::uint32_t* argb, std::size_t width,
                                       std::size_t height) {
  const std::size_t rowBytes = 1 + 3 * width;
  std::vector<std::uint8_t> rows(rowBytes * height);
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* out = rows.data() + y * rowBytes;
    *out++ = kFilterSub;
    // Starts at 0 on each row because PNG counts the bytes before the first pixel as zero, so that
    // pixel is stored whole.
    std::uint32_t left = 0;
    for (std::size_t x = 0; x < width; ++x) {
      // Differences wrap modulo 256: red 10 after red 250 is stored as 16, and a reader gets 250 +
      // 16 = 266, that is 10, back.
      const std::uint32_t pixel = argb[y * width + x];
      *out++ = static_cast<std::uint8_t>((pixel >> 16) - (left >> 16));
      *out++ = static_cast<std::uint8_t>((pixel >> 8) - (left >> 8));
      *out++ = static_cast<std::uint8_t>(pixel - left);
      left = pixel;
    }
  }
  return rows;
}

}  // namespace

bool WritePngFile(const std::string& path, const std::uint32_t* argb, std::int32_t width,
                  std::int32_t height) {
  if (argb == nullptr || width <= 0 || height <= 0) return false;
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  if (w > (std::numeric_limits<uInt>::max() - 1) / 3 / h) return false;
  const std::vector<std::uint8_t> rows = FilteredRows(argb, w, h);
  // Worst-case size for the buffer; compress2 then overwrites packedSize with the bytes really
  // used, so the IDAT chunk must take packedSize, not packed.size().
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                Z_BEST_SPEED) != Z_OK)
    return false;

  std::vector<std::uint8_t> file(std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  // 8 bits a channel, RGB, deflate, adaptive filters, not interlaced.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", packed.data(), packedSize);
  PutChunk(file, "IEND", nullptr, 0);

  // The close guard does not end the process halfway through.
  const FileWriteScope writing;
  // Declared after `writing`, so the file is closed before that scope ends.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                            &std::fclose);
  if (out == nullptr) return false;
  // Buffered data may fail to reach the disk only at the flush, and the deleter discards the
  // result of fclose, so the flush is checked here.
  return std::fwrite(file.data(), 1, file.size(), out.get()) == file.size() &&
         std::fflush(out.get()) == 0;
}

}  // namespace platform
