/*
 * Cuts a flag picture into its two halves and keeps them in a map under two keys. GetFlagBitmaps
 * answers from the map when both halves are there; otherwise it loads the file, has CutHalf copy
 * each half onto a counted bitmap, and stores the two together.
 */
#include "core/image/FlagBitmaps.h"

#include <map>
#include <utility>

#include "core/files/DataFile.h"
#include "core/image/AtlasChips.h"
#include "core/image/DibSurface.h"
#include "core/image/ImageFile.h"
#include "core/image/PictureBudget.h"

namespace {

std::map<std::string, platform::BitmapPtr>& Flags() {
  static std::map<std::string, platform::BitmapPtr> flags;
  return flags;
}

// Null when the picture budget has no room for it.
platform::BitmapPtr CutHalf(const platform::Bitmap* image, std::int32_t sourceX) {
  platform::BitmapPtr bitmap = NewCountedBitmap(kFlagSize, kFlagSize);
  if (!bitmap) return nullptr;
  DibSurface half;
  CreateDibDCWith(half, std::move(bitmap));
  // The key colour goes down first and black is left out of the copy, so black pixels of the flag
  // end up as the unit atlas's key colour.
  half.dc->FillRect(platform::Rect{0, 0, kFlagSize, kFlagSize}, AtlasColourKey(AtlasSet::Unit));
  half.dc->TransparentBlt(0, 0, kFlagSize, kFlagSize, image, sourceX, 0, kFlagSize, kFlagSize,
                          platform::MakeColour(0, 0, 0));
  return half.TakeBitmap();
}

}  // namespace

std::optional<FlagBitmaps> GetFlagBitmaps(const std::string& name) {
  // Windows ask for the flags they show at every redraw.
  if (name.size() > kLongestFileName) return std::nullopt;
  auto& flags = Flags();
  const auto a = flags.find(name + "a");
  const auto b = flags.find(name + "b");
  if (a != flags.end() && b != flags.end()) return FlagBitmaps{a->second, b->second};
  DibSurface image;
  if (!LoadImageFile(FindDataFile("flag/" + name), image, {}, ImageCharge::None))
    return std::nullopt;
  FlagBitmaps pair{CutHalf(image.SelectedBitmap().get(), 0),
                   CutHalf(image.SelectedBitmap().get(), kFlagSize)};
  // Nothing is stored unless both halves were made, so a refused flag is tried again at the next
  // request.
  if (!pair.left || !pair.right) return std::nullopt;
  // The map and the returned pair share the bitmaps; drawing into one changes the cached flag.
  flags[name + "a"] = pair.left;
  flags[name + "b"] = pair.right;
  return pair;
}

void ClearFlagBitmaps() {
  Flags().clear();
}
