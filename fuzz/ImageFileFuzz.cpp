// Feeds arbitrary bytes to the image loader's path from a file's contents to
// a bitmap: the "mycg" rearrangement, the header check and the decoders of
// PNG, JPEG and BMP.
//
// Seeds (fuzz/image_corpus): an icon of the default scenario as PNG, as JPEG
// and in the "mycg" layout, and two small BMPs (24-bit, and 8-bit with a
// palette) written by hand.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/image/ImageFile.h"
#include "platform/gdi/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto image = ImageBytesFromFile(std::vector<std::uint8_t>(data, data + size));
  if (!image) return 0;
  const platform::BitmapPtr bitmap = platform::DecodeImage(image->data(), image->size());
  if (bitmap) {
    // Touch every pixel so that a short buffer would show.
    volatile std::uint32_t sum = 0;
    for (std::int32_t y = 0; y < bitmap->Height(); ++y)
      for (std::int32_t x = 0; x < bitmap->Width(); ++x) sum = sum + bitmap->At(x, y);
  }
  return 0;
}
