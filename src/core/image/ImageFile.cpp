#include "core/image/ImageFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/WorkMeter.h"
#include "core/image/DibSurface.h"
#include "platform/gdi/ImageDecoder.h"
#include "platform/sys/Files.h"

bool IsMycgFile(const std::uint8_t* data, std::size_t size) {
  return size >= 4 && std::memcmp(data, "mycg", 4) == 0;
}

std::optional<std::vector<std::uint8_t>> ImageBytesFromFile(std::vector<std::uint8_t> contents) {
  if (!IsMycgFile(contents.data(), contents.size())) return contents;
  if (contents.size() < kMycgMinimumSize) return std::nullopt;
  const std::size_t tail = contents.size() - kMycgMovedBytes;
  std::vector<std::uint8_t> image;
  image.reserve(contents.size() - 4);
  image.insert(image.end(), contents.begin() + static_cast<std::ptrdiff_t>(tail), contents.end());
  image.insert(image.end(), contents.begin() + 4,
               contents.begin() + static_cast<std::ptrdiff_t>(tail));
  return image;
}

bool LoadImageFile(const std::string& path, DibSurface& surface, const ImageAdmit& admit) {
  surface.bitmap = BitmapDescription{};
  std::vector<std::uint8_t> contents;
  if (!platform::ReadFile(path, contents)) return false;
  WorkMeter::ChargeBytes(contents.size());
  const std::optional<std::vector<std::uint8_t>> image = ImageBytesFromFile(std::move(contents));
  if (!image) return false;
  if (const auto info = platform::ReadImageInfo(image->data(), image->size())) {
    const auto pixels = static_cast<std::uint64_t>(info->width) * info->height;
    if (admit) admit(info->width, info->height);
    WorkMeter::ChargeEach(pixels, kDecodeUnitsPerPixel);
  }
  const platform::BitmapPtr decoded = platform::DecodeImage(image->data(), image->size());
  if (!decoded) return false;

  std::uint32_t* pixels = decoded->Pixels();
  const std::size_t count = static_cast<std::size_t>(decoded->Width()) * decoded->Height();
  std::transform(pixels, pixels + count, pixels,
                 [](std::uint32_t pixel) { return (pixel >> 24) == 0 ? 0u : pixel; });
  CreateDibDCWith(surface, decoded);
  return true;
}
