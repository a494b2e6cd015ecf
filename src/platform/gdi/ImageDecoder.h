#pragma once

// Image files in memory: PNG, JPEG and BMP. The size is read from the file's
// header without decoding; decoding gives a 32-bit bitmap of 0xAARRGGBB
// pixels. The bytes are untrusted: anything damaged, truncated, of another
// format or larger than a bitmap may be is refused, never read past its end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdi/Bitmap.h"

namespace platform {

enum class ImageFormat { Png, Jpeg, Bmp };

struct ImageInfo {
  ImageFormat format = ImageFormat::Png;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The format and size from the header; none when the bytes are not one of the
// three formats, the header is cut short or the size is out of range.
std::optional<ImageInfo> ReadImageInfo(const std::uint8_t* data, std::size_t size);

// Decodes the image, at the size ReadImageInfo gives or not at all: what
// the decoder finds of another size is refused as damaged. Pixels keep the
// colour and alpha of the file; an image without an alpha channel is opaque
// (alpha 255); a transparent palette entry gives alpha 0. Null on failure,
// with a short reason in *error when asked.
// Once the program has been asked to close, a decode gives up at the
// decoder's next read of the file and gives nothing.
BitmapPtr DecodeImage(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
// The same for bytes that WeighDecode (platform/gdi/ImageWeight.h) has
// weighed whole and let through: what the weighing found is not looked
// for again (a PNG's image data is not inflated a second time before the
// decoder inflates it).
BitmapPtr DecodeWeighedImage(const std::uint8_t* data, std::size_t size,
                             std::string* error = nullptr);

}  // namespace platform
