#include "core/image/ChipBitmaps.h"

#include <map>

#include "core/image/AtlasChips.h"
#include "core/image/PictureBudget.h"
#include "platform/gdi/GdiTypes.h"

namespace {

std::map<std::string, platform::BitmapPtr>& Chips() {
  static std::map<std::string, platform::BitmapPtr> chips;
  return chips;
}

}  // namespace

platform::BitmapPtr GetChipBitmap(const std::string& name) {
  auto& chips = Chips();
  if (const auto it = chips.find(name); it != chips.end()) return it->second;
  const auto& rects = ChipRects();
  const auto found = rects.find(name);
  if (found == rects.end()) return nullptr;
  const ChipRect rect = found->second;

  // Sizes that no bitmap can have (reversed or huge rects from a damaged
  // index) fall to the 1 × 1 stand-in.
  auto side = [](std::int32_t from, std::int32_t to) {
    const std::int64_t length = std::int64_t{to} - from;
    return length > 0 && length <= platform::Bitmap::kMaxSide ? static_cast<std::int32_t>(length)
                                                              : 0;
  };
  const std::int32_t width = side(rect.left, rect.right);
  const std::int32_t height = side(rect.top, rect.bottom);
  const bool possible =
      width > 0 && height > 0 && std::int64_t{width} * height <= platform::Bitmap::kMaxPixels;
  // A chip counts against the picture budget (a damaged index can give many
  // chips of the largest bitmap's size); without room it is missing.
  platform::BitmapPtr bitmap = possible ? NewCountedBitmap(width, height) : NewCountedBitmap(1, 1);
  if (!bitmap) return nullptr;
  const platform::BitmapPtr& atlas = UnitAtlasBitmap();
  const std::uint32_t key = platform::ColourToPixel(AtlasColourKey(AtlasSet::Unit));
  for (std::int32_t y = 0; y < bitmap->Height(); ++y) {
    for (std::int32_t x = 0; x < bitmap->Width(); ++x) {
      // Rects from an index file may reach outside the atlas; such pixels
      // count as empty.
      const std::int64_t ax = std::int64_t{rect.left} + x;
      const std::int64_t ay = std::int64_t{rect.top} + y;
      std::uint32_t pixel = 0;
      if (atlas && ax >= 0 && ay >= 0 && ax < atlas->Width() && ay < atlas->Height())
        pixel = atlas->At(static_cast<std::int32_t>(ax), static_cast<std::int32_t>(ay));
      bitmap->At(x, y) = (pixel >> 24) != 0 ? pixel : key;
    }
  }
  chips[name] = bitmap;
  return bitmap;
}

void ClearChipBitmaps() {
  Chips().clear();
}
