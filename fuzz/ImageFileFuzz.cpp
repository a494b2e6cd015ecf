// Feeds arbitrary bytes to the image loader: from a file's contents to a
// bitmap (the "mycg" rearrangement, the header check and the decoders of
// PNG, JPEG and BMP), and from a file through the reader that weighs a
// picture from its first bytes before it reads the rest (LoadImageFile): a
// picture loaded is within the bound of one picture, and what it held of
// the picture budget is given back when it goes.
//
// Seeds (fuzz/image_corpus): an icon of the default scenario as PNG, as JPEG
// and in the "mycg" layout, and two small BMPs (24-bit, and 8-bit with a
// palette) written by hand.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/image/PictureBudget.h"
#include "platform/gdi/ImageDecoder.h"

namespace {

const std::string& ImagePath() {
  static const std::string path = (ScratchFolder("image_fuzz") / "input.png").string();
  return path;
}

void LoadFromFile(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(ImagePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::uint64_t held = PictureBytesHeld();
  {
    DibSurface surface;
    if (LoadImageFile(ImagePath(), surface, {}, ImageCharge::None)) {
      const BitmapDescription& d = surface.bitmap;
      if (d.bits == nullptr || std::int64_t{d.width} * d.height > kMostPicturePixels) std::abort();
      if (PictureBytesHeld() != held + PictureBytes(d.width, d.height)) std::abort();
    }
  }
  if (PictureBytesHeld() != held) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadFromFile(data, size);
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
