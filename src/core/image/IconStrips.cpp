/*
 * Composes small icons from layers and keeps the results in a map. GetIconStrip first looks the
 * key up, and only for an unknown key with names does it make a counted bitmap, paint it black and
 * lay the layers over it.
 */
#include "core/image/IconStrips.h"

#include <map>
#include <utility>

#include "core/files/DataFile.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/image/PictureBudget.h"
#include "platform/gdi/DrawContext.h"

namespace {

std::map<std::string, platform::BitmapPtr>& Icons() {
  static std::map<std::string, platform::BitmapPtr> icons;
  return icons;
}

}  // namespace

platform::BitmapPtr GetIconStrip(const std::string& key, const std::vector<std::string>* names,
                                 const std::vector<std::int32_t>* alphas) {
  auto& icons = Icons();
  // A known key is answered without looking at names or alphas, so one key must always stand for
  // the same layers.
  if (const auto it = icons.find(key); it != icons.end()) return it->second;
  if (!names) return nullptr;

  platform::BitmapPtr counted = NewCountedBitmap(kIconSize, kIconSize);
  if (!counted) return nullptr;
  DibSurface icon;
  CreateDibDCWith(icon, std::move(counted));
  platform::DrawContext& dc = *icon.dc;
  dc.FillRect(platform::Rect{0, 0, kIconSize, kIconSize}, platform::MakeColour(0, 0, 0));
  // The index is tested before it is lowered: three names are drawn as 2, 1, 0, and an empty list
  // draws none and leaves a black icon.
  for (std::size_t i = names->size(); i-- > 0;) {
    const std::string& name = (*names)[i];
    if (name.empty()) continue;
    DibSurface layer;
    if (!LoadImageFile(FindDataFile("icon/" + name), layer, {}, ImageCharge::None)) continue;
    const platform::Bitmap* source = layer.SelectedBitmap().get();
    // The alphas may be missing or shorter than the names; layers past their end take the
    // colour-key copy.
    const std::int32_t alpha = alphas && i < alphas->size() ? (*alphas)[i] : 0;
    if (alpha != 0) {
      dc.AlphaBlend(0, 0, kIconSize, kIconSize, source, 0, 0, kIconSize, kIconSize,
                    platform::BlendMode{static_cast<std::uint8_t>(alpha & 0xFF), true});
    } else {
      dc.TransparentBlt(0, 0, kIconSize, kIconSize, source, 0, 0, kIconSize, kIconSize,
                        platform::MakeColour(0, 0, 0));
    }
  }
  platform::BitmapPtr bitmap = icon.TakeBitmap();
  icons[key] = bitmap;
  return bitmap;
}

void ClearIconStrips() {
  Icons().clear();
}
